#pragma once

#include <QRect>

class QMouseEvent;

namespace zoridozo {

// Tells a click from other mouse traffic: a left-button press inside an
// element followed by the left-button release inside the same element. The
// press of a double click starts no new click, so a double click counts once.
// Never throws.
class ClickTracker {
 public:
  // Call from mousePressEvent.
  void Press(const QMouseEvent& event, const QRect& area) noexcept;
  // Call from mouseDoubleClickEvent: forgets any pending press.
  void DoublePress() noexcept { armed_ = false; }
  // Call from mouseReleaseEvent; true when this release completes a click.
  [[nodiscard]] bool Release(const QMouseEvent& event, const QRect& area) noexcept;

 private:
  bool armed_ = false;
};

}  // namespace zoridozo
