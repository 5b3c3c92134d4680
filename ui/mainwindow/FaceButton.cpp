#include "ui/mainwindow/FaceButton.h"

#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>

#include "ui/mainwindow/DevicePixels.h"

namespace {

// The pressed face: 100 / 115 of the colour's value, a step darker that
// every face colour still shows with its caption.
constexpr int PressedShade = 115;
// The focus mark lies this far inside the button's edge.
constexpr int FocusInset = 3;

}  // namespace

namespace zoridozo {

FaceButton::FaceButton(const QString& caption, QWidget* parent) : CommandButton(caption, parent) {}

void FaceButton::paintEvent(QPaintEvent* /*event*/) {
  QStyleOptionButton option;
  initStyleOption(&option);
  const bool pressed = (option.state & (QStyle::State_Sunken | QStyle::State_On)) != 0;
  const QColor face = palette().color(QPalette::Button);
  const QColor caption = palette().color(QPalette::ButtonText);

  QPainter painter(this);
  // The face and its border in device pixels, so that the border is the
  // outermost device pixel on every side at any ratio, with no strip of face
  // outside it.
  painter.save();
  const QSize outer = PaintInDevicePixels(painter, *this, WindowPixelRatio(*this));
  painter.fillRect(QRect(QPoint(0, 0), outer), pressed ? face.darker(PressedShade) : face);
  PaintDeviceBorder(painter, outer, caption);
  painter.restore();
  // Shown the way the styles show it: after the keyboard has moved the focus.
  if ((option.state & QStyle::State_HasFocus) != 0 &&
      (option.state & QStyle::State_KeyboardFocusChange) != 0) {
    painter.setPen(QPen(caption, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(FocusInset, FocusInset, -FocusInset - 1, -FocusInset - 1));
  }

  // The label alone, where the style puts it on its own buttons; the shift of
  // a pressed button is made here, so the style must not add its own.
  option.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  if (pressed) {
    option.rect.translate(1, 1);
  }
  option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus);
  style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
}

}  // namespace zoridozo
