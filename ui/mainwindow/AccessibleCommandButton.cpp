/*
 * Presents a QPushButton to assistive technology and turns the press action into an animated
 * click. The accelerator text, the key binding and the fallback name are read from the caption at
 * each call, so they follow a change of caption.
 */
#include "ui/mainwindow/AccessibleCommandButton.h"

#include <QKeySequence>
#include <QPushButton>

namespace zoridozo {

AccessibleCommandButton::AccessibleCommandButton(QPushButton* button)
    : AccessibleControl(button, QAccessible::Button) {}

QPushButton* AccessibleCommandButton::Button() const {
  return static_cast<QPushButton*>(widget());
}

QString AccessibleCommandButton::text(QAccessible::Text t) const {
  if (t == QAccessible::Accelerator) {
    return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText);
  }
  QString text = AccessibleControl::text(t);
  if (t == QAccessible::Name && text.isEmpty()) {
    // Without an accessible name the caption serves, less its access key mark: "&Save" reads
    // "Save".
    text = QString(Button()->text()).remove(QLatin1Char('&'));
  }
  return text;
}

QAccessible::State AccessibleCommandButton::state() const {
  QAccessible::State state = AccessibleControl::state();
  state.pressed = Button()->isDown();
  return state;
}

QStringList AccessibleCommandButton::actionNames() const {
  return QStringList{pressAction()} + AccessibleControl::actionNames();
}

void AccessibleCommandButton::doAction(const QString& action_name) {
  // The base class checks this only for actions forwarded to it, so the press needs its own check.
  if (!Actionable()) {
    return;
  }
  if (action_name == pressAction()) {
    Button()->animateClick();
  } else {
    AccessibleControl::doAction(action_name);
  }
}

QStringList AccessibleCommandButton::keyBindingsForAction(const QString& action_name) const {
  const QKeySequence key = QKeySequence::mnemonic(Button()->text());
  // A caption without an access key yields an empty sequence, and so no binding.
  if (action_name == pressAction() && !key.isEmpty()) {
    return {key.toString(QKeySequence::NativeText)};
  }
  return {};
}

}  // namespace zoridozo
