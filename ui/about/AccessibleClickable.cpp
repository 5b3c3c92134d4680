/*
 * Lets a screen reader read and press a label or a picture. The constructor used sets exactly one
 * of the two element pointers, and the methods branch on label_ to find which. A press emits the
 * element's own clicked(), so it runs the same connected code as the mouse.
 */
#include "ui/about/AccessibleClickable.h"

#include "ui/about/ClickLabel.h"
#include "ui/about/ClickTracker.h"
#include "ui/about/ImageControl.h"

namespace zoridozo {

AccessibleClickable::AccessibleClickable(ClickLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText), label_(label) {}

AccessibleClickable::AccessibleClickable(ImageControl* picture)
    : QAccessibleWidget(picture, QAccessible::Graphic), picture_(picture) {}

QAccessible::Role AccessibleClickable::role() const {
  // Asked each time: the label may be made a link after its interface.
  return label_ != nullptr && label_->IsLink() ? QAccessible::Link : QAccessibleWidget::role();
}

QString AccessibleClickable::text(QAccessible::Text t) const {
  QString text = QAccessibleWidget::text(t);
  // The base class answers first, so an accessible name set on the label wins over its caption.
  if (t == QAccessible::Name && text.isEmpty() && label_ != nullptr) {
    text = label_->text().simplified();
  }
  return text;
}

QStringList AccessibleClickable::actionNames() const {
  const bool clickable = label_ != nullptr ? label_->Clickable() : picture_->Clickable();
  return clickable ? QStringList{pressAction()} : QStringList{};
}

void AccessibleClickable::doAction(const QString& action_name) {
  // The window may have been hidden or blocked since the reader listed the action.
  if (action_name != pressAction() || !TakesClicks(widget())) {
    return;
  }
  if (label_ != nullptr) {
    emit label_->clicked();
  } else {
    emit picture_->clicked();
  }
}

}  // namespace zoridozo
