/*
 * Turns the raw mouse events of one element into single clicks through an event filter. A left
 * press inside arms the tracker, and the next left release fires only if it is still armed and
 * also inside.
 */
#include "ui/about/ClickTracker.h"

#include <QMouseEvent>
#include <QWidget>
#include <utility>

#include "ui/common/Modality.h"

namespace zoridozo {

bool TakesClicks(const QWidget* element) noexcept {
  return element->isVisible() && !IsBlockedByModalWindow(element);
}

ClickTracker::ClickTracker(QWidget* element, std::function<void()> clicked)
    : QObject(element), element_(element), clicked_(std::move(clicked)) {
  element->installEventFilter(this);
}

bool ClickTracker::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched != element_ ||
      (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
       type != QEvent::MouseButtonRelease)) {
    return false;
  }
  const auto& mouse = static_cast<const QMouseEvent&>(*event);
  const bool inside = element_->rect().contains(mouse.position().toPoint());
  event->accept();
  if (mouse.button() != Qt::LeftButton) {
    return true;
  }
  // Disarming here keeps a press made before the window was blocked from completing afterwards.
  if (!TakesClicks(element_)) {
    armed_ = false;
    return true;
  }
  if (type == QEvent::MouseButtonPress) {
    armed_ = inside;
  } else if (type == QEvent::MouseButtonDblClick) {
    // A double click arrives as press, release, double click, release: the first release fires,
    // the second finds the tracker disarmed.
    armed_ = false;
  } else if (std::exchange(armed_, false) && inside) {
    clicked_();
  }
  return true;
}

}  // namespace zoridozo
