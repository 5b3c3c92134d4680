#include "ui/mainwindow/PercentBox.h"

#include <QKeyEvent>

#include "signal/Numeric.h"

namespace zoridozo {

namespace {

bool PrintableText(const QString& text) {
  if (text.isEmpty()) {
    return false;
  }
  // Delete comes with the text U+007F and Enter with U+000D: not printable.
  for (const QChar c : text) {
    if (!c.isPrint()) {
      return false;
    }
  }
  return true;
}

bool ArrivesAsCharacter(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Backspace) {
    return true;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // AltGr may be reported as Ctrl+Alt; what it types is a character.
  const bool control =
      modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
  if (!control) {
    return PrintableText(event.text());
  }
  // The control characters a Windows edit box acts on.
  switch (key) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_H:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
      return true;
    default:
      return false;
  }
}

bool AboveHundred(const QString& text) {
  const Outcome<double> value = TextToNumber(text.toStdString());
  return value.Ok() && value.value > 100;
}

}  // namespace

PercentBox::PercentBox(QWidget* parent) : TextBox(parent) {}

void PercentBox::keyPressEvent(QKeyEvent* event) {
  if (!ArrivesAsCharacter(*event) && AboveHundred(Text())) {
    event->accept();
    return;
  }
  TextBox::keyPressEvent(event);
}

}  // namespace zoridozo
