#include "ui/common/FixedSizeKeeper.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zoridozo {

FixedSizeKeeper::FixedSizeKeeper(QWidget* window)
    : QObject(window), window_(window), give_back_(new QTimer(this)) {
  // After the events at hand: the platform's resize that goes with the change
  // of screen comes with it, and a size given back before it would be lost.
  give_back_->setSingleShot(true);
  give_back_->setInterval(0);
  connect(give_back_, &QTimer::timeout, this, &FixedSizeKeeper::GiveSizeBack);
  window->installEventFilter(this);
}

bool FixedSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::ScreenChangeInternal) {
      screen_changed_ = true;
      give_back_->start();
    } else if (event->type() == QEvent::Resize && screen_changed_) {
      give_back_->start();
    }
  }
  return QObject::eventFilter(watched, event);
}

void FixedSizeKeeper::GiveSizeBack() {
  const QSize fixed = window_->minimumSize();
  if (fixed != window_->maximumSize() || window_->size() == fixed) {
    return;
  }
  screen_changed_ = false;
  window_->resize(fixed);
}

}  // namespace zoridozo
