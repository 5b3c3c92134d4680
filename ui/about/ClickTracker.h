#pragma once

#include <QObject>
#include <functional>

class QEvent;
class QWidget;

namespace zoridozo {

// A click on `element` does something only while it takes clicks: it is
// shown and no modal window other than its own blocks it. A hidden window's
// elements stay where a screen reader reads them, and events may still be
// on their way to them. Never throws.
[[nodiscard]] bool TakesClicks(const QWidget* element) noexcept;

// Tells a click from other mouse traffic on one element: a left-button press
// inside it followed by the left-button release inside it. The press of a
// double click starts no new click, so a double click counts once.
//
// The tracker takes every press, double click and release over its element,
// so none of them reaches the window behind, whether or not the element does
// anything with its clicks; it counts no click while the element does not
// take clicks (see TakesClicks). It belongs to the element and goes with it.
// Never throws.
class ClickTracker final : public QObject {
 public:
  // Watches `element`, calling `clicked` once for each click on it.
  ClickTracker(QWidget* element, std::function<void()> clicked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* element_;
  std::function<void()> clicked_;
  bool armed_ = false;
};

}  // namespace zoridozo
