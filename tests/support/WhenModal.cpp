#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace zoridozo {

void WhenModal(QWidget& window, std::function<void(QWidget*)> action) {
  auto* timer = new QTimer(&window);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [&window, timer, action = std::move(action)] {
    QWidget* modal = QApplication::activeModalWidget();
    // The action wants the window on screen, not only on the modal stack.
    if (modal == nullptr || modal == &window || !modal->isVisible()) {
      return;
    }
    timer->stop();
    timer->deleteLater();
    const QPointer<QWidget> shown(modal);
    action(modal);
    if (shown != nullptr) {
      shown->hide();
    }
  });
  timer->start();
}

}  // namespace zoridozo
