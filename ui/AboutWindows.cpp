/*
 * Shows two modal about dialogs, each remembered in its own static QPointer.
 */
#include "ui/AboutWindows.h"

#include <QDialog>
#include <QPointer>

namespace zoridozo {

namespace {

void ShowModally(QPointer<QDialog>& window, const char* caption) {
  // WA_DeleteOnClose destroys the dialog once it closes and the QPointer then reads null, so the
  // next call builds a new one.
  if (window == nullptr) {
    window = new QDialog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromLatin1(caption));
  }
  window->exec();
}

}  // namespace

void ShowAboutProduct(QWidget* /*mainWindow*/) {
  static QPointer<QDialog> window;
  ShowModally(window, "About Vudavadu Zivi VI");
}

void ShowAboutProgrammer() {
  static QPointer<QDialog> window;
  ShowModally(window, "About Programmer");
}

}  // namespace zoridozo
