/*
 * Arms on a left press inside the area and reports a click on a left release there.
 */
#include "ui/ClickTracker.h"

#include <QMouseEvent>

namespace zoridozo {

void ClickTracker::Press(const QMouseEvent& event, const QRect& area) noexcept {
  if (event.button() == Qt::LeftButton) {
    armed_ = area.contains(event.position().toPoint());
  }
}

bool ClickTracker::Release(const QMouseEvent& event, const QRect& area) noexcept {
  if (event.button() != Qt::LeftButton) {
    return false;
  }
  const bool clicked = armed_ && area.contains(event.position().toPoint());
  // Disarmed even by a release outside, so one press gives at most one click.
  armed_ = false;
  return clicked;
}

}  // namespace zoridozo
