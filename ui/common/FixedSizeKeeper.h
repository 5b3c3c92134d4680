#pragma once

#include <QObject>

class QEvent;
class QTimer;
class QWidget;

namespace zoridozo {

// Keeps a top-level window of fixed size (equal minimum and maximum size) at
// that size in logical pixels when the window system moves it to a screen of
// another scale. Qt 6.4 under X keeps the window's size in device pixels on
// such a move, so its logical size changes with the scale, fixed or not: a
// window moved from 1x to 2x shows the top-left quarter of itself, one moved
// from 2x to 1x shows itself in a quarter of a window twice its size. Once the
// change of screen is through, the keeper gives the window its fixed size
// back, in the new screen's device pixels, as it would have had if it had
// been shown there. A window of any other size is left alone.
//
// A child of `window`, which it watches while it lives. Never throws.
class FixedSizeKeeper final : public QObject {
 public:
  explicit FixedSizeKeeper(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GiveSizeBack();

  QWidget* window_;
  QTimer* give_back_;
  // From a change of screen until the size is given back: the platform's
  // new size may come in an event after the change itself.
  bool screen_changed_ = false;
};

}  // namespace zoridozo
