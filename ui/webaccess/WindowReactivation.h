#pragma once

#include <QObject>

class QTimer;

namespace zoridozo {

// Gives the activation back when a window goes, or the window system takes
// it away, and no window is left active, as a desktop's window manager
// does: to the modal window still shown, or else to the first shown window
// (the main window). Qt 6.4's WebAssembly platform leaves no window active
// once the frequency warning or an information window goes, so the keys of
// the keyboard and the page's focus would reach nothing until the next
// click. Watches the application from its construction on and goes with
// `parent`. Never throws.
class WindowReactivation final : public QObject {
 public:
  explicit WindowReactivation(QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Reactivate();
  QTimer* next_turn_;
};

}  // namespace zoridozo
