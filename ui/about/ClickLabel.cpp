#include "ui/about/ClickLabel.h"

#include <QMetaMethod>

#include "ui/about/ClickTracker.h"

namespace zoridozo {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
  // Captions come from build settings too: markup in them must show as typed.
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::NoFocus);
  new ClickTracker(this, [this] { emit clicked(); });
}

bool ClickLabel::Clickable() const {
  return isSignalConnected(QMetaMethod::fromSignal(&ClickLabel::clicked));
}

}  // namespace zoridozo
