/*
 * Tells Qt which accessibility interface to build for the main window and the controls in it.
 * ExposeMainWindow installs the factory; Qt then calls it with an object when it needs that
 * object's interface. A null answer leaves the choice to Qt, as for objects outside a
 * frmVudavaduZiviVI window. The window itself is tested before the control types.
 */
#include "ui/mainwindow/MainWindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPushButton>

#include "ui/mainwindow/AccessibleCommandButton.h"
#include "ui/mainwindow/DrawingNotice.h"
#include "ui/mainwindow/ModalityAnnouncer.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/textbox/AccessibleControl.h"
#include "ui/textbox/AccessibleTextBox.h"
#include "ui/textbox/TextBox.h"

namespace zoridozo {

namespace {

// Interfaces for the main window and its controls; every other object gets
// Qt's own.
QAccessibleInterface* MainWindowInterface(const QString& /*class_name*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || qobject_cast<frmVudavaduZiviVI*>(widget->window()) == nullptr) {
    return nullptr;
  }
  if (widget->isWindow()) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    return new AccessibleCommandButton(button);
  }
  if (auto* box = qobject_cast<TextBox*>(widget)) {
    return new AccessibleTextBox(box);
  }
  if (qobject_cast<PicArea*>(widget) != nullptr) {
    return new AccessibleControl(widget, QAccessible::Graphic);
  }
  if (qobject_cast<DrawingNotice*>(widget) != nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

void ExposeMainWindow(QWidget* main_window) noexcept {
  // The static initialiser runs once per process, so a second main window does not install the
  // factory again.
  static const bool installed = [] {
    QAccessible::installFactory(&MainWindowInterface);
    return true;
  }();
  (void)installed;
  new ModalityAnnouncer(main_window);
}

}  // namespace zoridozo
