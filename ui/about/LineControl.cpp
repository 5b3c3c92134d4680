/*
 * Paints a solid rule and accepts the mouse events over it so that they do not pass on to its
 * parent.
 */
#include "ui/about/LineControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zoridozo {

LineControl::LineControl(int left, int right, int top, int thickness, QColor colour,
                         QWidget* parent)
    : QWidget(parent), colour_(colour) {
  setFocusPolicy(Qt::NoFocus);
  // Qt skips the background, so paintEvent must fill the whole dirty area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_StaticContents);
  // Left 10 and right 110 give columns 10 to 109.
  setGeometry(left, top, std::max(0, right - left), std::max(0, thickness));
}

void LineControl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), colour_);
}

void LineControl::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void LineControl::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

void LineControl::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}

}  // namespace zoridozo
