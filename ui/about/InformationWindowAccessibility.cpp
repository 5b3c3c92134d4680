/*
 * Chooses the accessible interface for information windows and the controls inside them. One
 * factory, installed once for the whole program, receives Qt's requests for objects of many kinds
 * and answers null for those it does not handle, which leaves them to Qt's other factories.
 */
#include "ui/about/InformationWindowAccessibility.h"

#include <QAccessible>

#include "ui/about/AccessibleClickable.h"
#include "ui/about/AccessibleInformationWindow.h"
#include "ui/about/ClickLabel.h"
#include "ui/about/ImageControl.h"
#include "ui/about/InformationWindow.h"
#include "ui/about/LineControl.h"

namespace zoridozo {

namespace {

// A rule is decoration: invisible to assistive technology even when asked
// for directly.
class HiddenDecoration final : public QAccessibleWidget {
 public:
  explicit HiddenDecoration(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Separator) {}
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    return state;
  }
};

QAccessibleInterface* InformationWindowInterface(const QString& /*class_name*/, QObject* object) {
  // The window itself is tested first, because it would also pass the test below for widgets
  // inside an information window.
  if (auto* window = qobject_cast<InformationWindow*>(object)) {
    return new AccessibleInformationWindow(window);
  }
  auto* widget = qobject_cast<QWidget*>(object);
  // The same control classes used in another kind of window keep Qt's standard interface.
  if (widget == nullptr || qobject_cast<InformationWindow*>(widget->window()) == nullptr) {
    return nullptr;
  }
  if (auto* label = qobject_cast<ClickLabel*>(widget)) {
    return new AccessibleClickable(label);
  }
  if (auto* picture = qobject_cast<ImageControl*>(widget)) {
    return new AccessibleClickable(picture);
  }
  if (qobject_cast<LineControl*>(widget) != nullptr) {
    return new HiddenDecoration(widget);
  }
  return nullptr;
}

}  // namespace

void ExposeInformationWindows() {
  // The static's initialiser runs on the first call only, so later windows add no second factory.
  static const bool installed = [] {
    QAccessible::installFactory(&InformationWindowInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace zoridozo
