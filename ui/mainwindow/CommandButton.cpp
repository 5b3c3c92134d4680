#include "ui/mainwindow/CommandButton.h"

#include <QKeyEvent>

namespace zoridozo {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
  setAutoDefault(false);
  setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
  // QPushButton clicks on Enter only as a default or auto-default button,
  // which would also let Enter in a text box press it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace zoridozo
