#include "ui/platform/OutsideDestroy.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#if defined(ZORIDOZO_HAVE_XCB)
#include <xcb/xproto.h>
#endif

namespace zoridozo {
namespace {

#if defined(ZORIDOZO_HAVE_XCB)

class DestroyFilter final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit DestroyFilter(QWidget* window) : QObject(window), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  DestroyFilter(const DestroyFilter&) = delete;
  DestroyFilter& operator=(const DestroyFilter&) = delete;
  ~DestroyFilter() override {
    if (QCoreApplication* application = QCoreApplication::instance()) {
      application->removeNativeEventFilter(this);
    }
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
    if (type != QByteArrayLiteral("xcb_generic_event_t") || window_ == nullptr) {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent; the server's own
    // report of a destruction is the one that counts.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) {
      return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // internalWinId() is 0 once Qt has discarded the native window itself,
    // and a recreated one has another id.
    const WId current = window_->internalWinId();
    if (current == 0 || destroyed->window != current || (event->response_type & 0x80) != 0) {
      return false;
    }
    // After Qt's own handling of the event, outside the filter: the close
    // may end the program, and Qt's X11 plugin may still be inside its
    // event loop's dispatch.
    // (By name: the analyzer takes the slot object of a functor call for a
    // leak.)
    QMetaObject::invokeMethod(window_.data(), "close", Qt::QueuedConnection);
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

#endif

}  // namespace

void CloseOnOutsideDestroy(QWidget* window) noexcept {
#if defined(ZORIDOZO_HAVE_XCB)
  new DestroyFilter(window);
#else
  (void)window;
#endif
}

}  // namespace zoridozo
