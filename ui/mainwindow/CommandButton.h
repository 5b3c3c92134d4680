#pragma once

#include <QPushButton>

class QKeyEvent;

namespace zoridozo {

// A push button of the main window: Space clicks it as it does any Qt
// button, and Enter (Return or the keypad's Enter) clicks it too while it has
// the focus, as on Windows and in GTK. It never becomes the window's default
// button: Enter elsewhere in the window does nothing. Never throws.
class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  CommandButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zoridozo
