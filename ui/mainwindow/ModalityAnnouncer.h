#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zoridozo {

// Tells assistive technology when a window is blocked by a modal window and
// when it is free again, so that a screen reader that keeps the states it was
// told need not ask again: every widget in the window that reports itself
// disabled while blocked (see IsBlockedByModalWindow) tells of the change,
// and tells again when the window is free. The modal window itself needs no
// word: a screen reader reads its states when it appears. It watches the
// window it is made for and goes with it. Never throws.
class ModalityAnnouncer final : public QObject {
 public:
  explicit ModalityAnnouncer(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QList<QPointer<QWidget>> disabled_;  // told disabled while the window is blocked
};

}  // namespace zoridozo
