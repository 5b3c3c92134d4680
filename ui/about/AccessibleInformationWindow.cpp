/*
 * Presents an information window to a screen reader as a dialog with a filtered list of children.
 * Counting, fetching and finding a child each rebuild that list through Children(), so their
 * indexes agree as long as no child is added or removed between calls.
 */
#include "ui/about/AccessibleInformationWindow.h"

#include <QDialog>

#include "ui/about/LineControl.h"

namespace zoridozo {

AccessibleInformationWindow::AccessibleInformationWindow(QDialog* window)
    : QAccessibleWidget(window, QAccessible::Dialog) {}

QAccessible::State AccessibleInformationWindow::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // A hidden window can still have its modal flag set, so visibility is checked too.
  state.modal = widget()->isModal() && widget()->isVisible();
  return state;
}

QWidgetList AccessibleInformationWindow::Children() const {
  QWidgetList children;
  for (QObject* object : widget()->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // Child dialogs are windows of their own and are not part of this one's content.
    if (child != nullptr && !child->isWindow() && qobject_cast<LineControl*>(child) == nullptr) {
      children.append(child);
    }
  }
  return children;
}

int AccessibleInformationWindow::childCount() const {
  return static_cast<int>(Children().size());
}

QAccessibleInterface* AccessibleInformationWindow::child(int index) const {
  const QWidgetList children = Children();
  if (index < 0 || index >= children.size()) {
    return nullptr;
  }
  return QAccessible::queryAccessibleInterface(children.at(index));
}

int AccessibleInformationWindow::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr) {
    return -1;
  }
  // A child that is not listed, such as a rule, gives -1.
  return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
}

}  // namespace zoridozo
