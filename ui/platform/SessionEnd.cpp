#include "ui/platform/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QBasicTimer>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "ui/platform/WebPageLauncher.h"
#endif

namespace zoridozo {

namespace {

#if defined(Q_OS_UNIX)

// How long a session signal waits for the event loop to answer before the
// program is ended without it: the loop answers in milliseconds when it
// runs, and a session end gives a program some seconds before SIGKILL.
constexpr int AnswerWaitMs = 1500;

// The signal handler writes a byte to each pipe's [0] end: one wakes the
// event loop, the other the watchdog thread. The loop writes to the
// watchdog's too when it has answered.
int loop_pipe[2] = {-1, -1};
int watch_pipe[2] = {-1, -1};

// The signals received and not yet answered by the loop (SIGTERM 1, SIGHUP
// 2), a signal that came again before the loop answered, and the loop's
// answers so far.
std::atomic<unsigned> pending{0};
std::atomic<int> repeated{0};
std::atomic<unsigned> answers{0};

// Who makes the one web-page request of the end: the window's close or the
// watchdog.
enum Claim : int { Unclaimed, ByClose, ByWatchdog };
std::atomic<int> claim{Unclaimed};
// The window's native handle, for the watchdog's request.
std::atomic<std::uintptr_t> owner{0};

static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler may only use lock-free atomics");

unsigned Bit(int signal) noexcept {
  return signal == SIGTERM ? 1U : 2U;
}

void Notify(int fd) noexcept {
  const char byte = 1;
  // A full pipe already holds a note.
  [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}

void Drain(int fd) noexcept {
  char bytes[64];
  while (::read(fd, bytes, sizeof bytes) > 0) {
  }
}

extern "C" void NoteSessionSignal(int signal) {
  // Only async-signal-safe calls and lock-free atomics here.
  const int saved = errno;
  const unsigned bit = Bit(signal);
  if ((pending.fetch_or(bit) & bit) != 0) {
    repeated.store(signal);
  }
  Notify(loop_pipe[0]);
  Notify(watch_pipe[0]);
  errno = saved;
}

// Makes the one request unless the window's close has made or is making it
// (the close then ends the program; it is given the time it may need), and
// ends the program with `signal`'s default action.
[[noreturn]] void EndBySignal(int signal) noexcept {
  int expected = Unclaimed;
  if (claim.compare_exchange_strong(expected, ByWatchdog)) {
    OpenProductWebPageFor(owner.load());
  } else {
    ::poll(nullptr, 0, AnswerWaitMs);
  }
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

// The watchdog: ends the program when a signal comes again before the loop
// has answered, or when the loop leaves one unanswered for AnswerWaitMs.
extern "C" void* Watch(void* /*unused*/) {
  bool waiting = false;
  unsigned waited_answers = 0;
  timespec deadline = {};
  for (;;) {
    int timeout = -1;
    if (waiting) {
      timespec now = {};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      const long long left =
          (deadline.tv_sec - now.tv_sec) * 1000LL + (deadline.tv_nsec - now.tv_nsec) / 1000000LL;
      timeout = static_cast<int>(std::clamp(left, 0LL, static_cast<long long>(AnswerWaitMs)));
    }
    pollfd watched = {watch_pipe[1], POLLIN, 0};
    const int ready = ::poll(&watched, 1, timeout);
    if (ready > 0) {
      Drain(watch_pipe[1]);
    }
    if (const int signal = repeated.load(); signal != 0) {
      EndBySignal(signal);
    }
    const unsigned unanswered = pending.load();
    const unsigned answered = answers.load();
    if (unanswered == 0) {
      waiting = false;
    } else if (!waiting || answered != waited_answers) {
      waiting = true;
      waited_answers = answered;
      ::clock_gettime(CLOCK_MONOTONIC, &deadline);
      deadline.tv_sec += AnswerWaitMs / 1000;
      deadline.tv_nsec += (AnswerWaitMs % 1000) * 1000000L;
      if (deadline.tv_nsec >= 1000000000L) {
        ++deadline.tv_sec;
        deadline.tv_nsec -= 1000000000L;
      }
    } else if (ready == 0) {
      EndBySignal((unanswered & Bit(SIGTERM)) != 0 ? SIGTERM : SIGHUP);
    }
  }
}

// Keeps the window's handle for the watchdog, and lets the window's close and
// the watchdog make one request between them.
class CloseClaim final : public QObject {
 public:
  explicit CloseClaim(QWidget* window) : QObject(window), window_(window) {
    owner.store(static_cast<std::uintptr_t>(window->internalWinId()));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) {
      return false;
    }
    if (event->type() == QEvent::WinIdChange) {
      owner.store(static_cast<std::uintptr_t>(window_->internalWinId()));
    } else if (event->type() == QEvent::Close) {
      int expected = Unclaimed;
      if (!claim.compare_exchange_strong(expected, ByClose) && expected == ByWatchdog) {
        // The watchdog has made the request and is ending the program.
        event->ignore();
        return true;
      }
      // A close whose end returns (a test's) leaves the next to claim again,
      // once the loop runs again.
      release_.start(0, this);
    }
    return false;
  }

  void timerEvent(QTimerEvent* event) override {
    if (event->timerId() == release_.timerId()) {
      release_.stop();
      claim.store(Unclaimed);
    }
  }

 private:
  QWidget* window_;
  QBasicTimer release_;
};

bool MakePipe(int (&ends)[2]) noexcept {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    return false;
  }
  for (const int end : ends) {
    ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  return true;
}

bool StartWatchdog() noexcept {
  // The thread takes no signal: they are the loop's, and its own end raises
  // the one it unblocks.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  pthread_attr_t attributes;
  ::pthread_attr_init(&attributes);
  ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const bool started = ::pthread_create(&thread, &attributes, Watch, nullptr) == 0;
  ::pthread_attr_destroy(&attributes);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}

void CloseOnSignals(QWidget* window) {
  if (!MakePipe(loop_pipe) || !MakePipe(watch_pipe) || !StartWatchdog()) {
    return;
  }
  new CloseClaim(window);
  auto* notifier = new QSocketNotifier(loop_pipe[1], QSocketNotifier::Read, window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
    Drain(loop_pipe[1]);
    if (pending.exchange(0) == 0) {
      return;
    }
    answers.fetch_add(1);
    Notify(watch_pipe[0]);
    window->close();
  });
  struct sigaction action = {};
  action.sa_handler = NoteSessionSignal;
  sigemptyset(&action.sa_mask);
  // One handler at a time, so that the two signals of a session end see each
  // other's bit.
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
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
}

}  // namespace zoridozo
