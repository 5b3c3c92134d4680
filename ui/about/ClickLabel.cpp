#include "ui/about/ClickLabel.h"

#include "ui/about/ClickTracker.h"

namespace zoridozo {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
  // Captions come from build settings too: markup in them must show as typed.
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::NoFocus);
  new ClickTracker(this, [this] { emit clicked(); });
}

}  // namespace zoridozo
