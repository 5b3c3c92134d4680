#include "ui/platform/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "ui/platform/WindowManagerClose.h"
#endif
#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#endif

namespace zoridozo {

namespace {

#if defined(Q_OS_UNIX)

int signal_pipe[2] = {-1, -1};

extern "C" void NoteSessionSignal(int /*signal*/) {
  const char byte = 1;
  // Only async-signal-safe calls here; a full pipe already holds a note.
  const int saved = errno;
  [[maybe_unused]] const ssize_t written = ::write(signal_pipe[0], &byte, 1);
  errno = saved;
}

void CloseOnSignals(QWidget* window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0) {
    return;
  }
  for (const int end : signal_pipe) {
    ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  auto* notifier = new QSocketNotifier(signal_pipe[1], QSocketNotifier::Read, window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
    char bytes[64];
    while (::read(signal_pipe[1], bytes, sizeof bytes) > 0) {
    }
    window->close();
  });
  struct sigaction action = {};
  action.sa_handler = NoteSessionSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP}) {
    ::sigaction(signal, &action, nullptr);
  }
}

#endif

}  // namespace

void CloseOnSessionEnd(QWidget* window) noexcept {
#if QT_CONFIG(sessionmanager)
  QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, window,
                   [window](QSessionManager& /*manager*/) { window->close(); });
#endif
#if defined(Q_OS_UNIX)
  CloseOnSignals(window);
#endif
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  WindowManagerClose::Install(window);
#endif
}

}  // namespace zoridozo
