#pragma once

#include <QObject>

class QWidget;

namespace zoridozo {

// True while a modal window other than `widget`'s own window is shown: then
// the window system refuses `widget` every click and key, and assistive
// technology must be refused the same. Never throws.
[[nodiscard]] bool IsBlockedByModalWindow(const QWidget* widget);

// Tells assistive technology when a window's modality changes, so that a
// screen reader that keeps the states it was told need not ask again:
//  - when the watched window is blocked by a modal window, and when it is
//    free again, every widget in it reports a change of its disabled state
//    (see IsBlockedByModalWindow);
//  - when the watched window is shown or hidden while modal, it reports a
//    change of its modal state.
// It watches the window it is made for and goes with it. Never throws.
class ModalityAnnouncer final : public QObject {
 public:
  explicit ModalityAnnouncer(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
};

}  // namespace zoridozo
