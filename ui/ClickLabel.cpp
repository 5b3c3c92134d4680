#include "ui/ClickLabel.h"

#include <QMouseEvent>

namespace zoridozo {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
  // Captions come from build settings too: markup in them must show as typed.
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::NoFocus);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  clicks_.Press(*event, rect());
  event->accept();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  clicks_.DoublePress();
  event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (clicks_.Release(*event, rect())) {
    emit clicked();
  }
}

}  // namespace zoridozo
