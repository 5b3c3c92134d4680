#include "ui/platform/XdgOpenService.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <QString>

extern char** environ;

namespace zoridozo {
namespace {

#if defined(__APPLE__)
constexpr char OpenerName[] = "open";
#else
constexpr char OpenerName[] = "xdg-open";
#endif

// How the opener is started: in a session of its own, with default signal
// handling and the caller's signal mask, its streams on /dev/null (the opener,
// and the browser it starts, would otherwise hold the program's streams, and a
// pipeline or a launcher reading the program's output would wait for the
// browser to quit) and no other descriptor of ours.
class SpawnSettings {
 public:
  explicit SpawnSettings(const sigset_t& mask) {
    ok_ = ::posix_spawnattr_init(&attributes_) == 0;
    if (!ok_) return;
    ok_ = ::posix_spawn_file_actions_init(&actions_) == 0;
    if (!ok_) {
      ::posix_spawnattr_destroy(&attributes_);
      return;
    }
    short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
#if defined(__APPLE__)
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
#endif
    sigset_t every_signal;
    ::sigfillset(&every_signal);
    ok_ = ::posix_spawnattr_setflags(&attributes_, flags) == 0 &&
          ::posix_spawnattr_setsigdefault(&attributes_, &every_signal) == 0 &&
          ::posix_spawnattr_setsigmask(&attributes_, &mask) == 0 &&
          ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDWR, 0) == 0 &&
          ::posix_spawn_file_actions_adddup2(&actions_, 0, 1) == 0 &&
          ::posix_spawn_file_actions_adddup2(&actions_, 0, 2) == 0;
#if !defined(__APPLE__)
    ok_ = ok_ && ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
#endif
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  ~SpawnSettings() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }

  [[nodiscard]] bool Ok() const {
    return ok_;
  }
  const posix_spawnattr_t* Attributes() const {
    return &attributes_;
  }
  const posix_spawn_file_actions_t* Actions() const {
    return &actions_;
  }

 private:
  posix_spawnattr_t attributes_ = {};
  posix_spawn_file_actions_t actions_ = {};
  bool ok_ = false;
};

}  // namespace

void XdgOpenService::Open(const OpenRequest& request) noexcept {
  if (path_.empty()) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(OpenerName));
    if (found.isEmpty()) return;
    path_ = QFile::encodeName(found).toStdString();
  }
  Start(path_, request.file);
}

bool XdgOpenService::Start(const std::string& path, const std::string& argument) noexcept {
  // The intermediate below may only use what exists before the fork.
  char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(argument.c_str()),
                        nullptr};
  // No signal handler of ours may run in the intermediate: it could write to
  // a pipe the parent listens on. The opener gets the mask we had.
  sigset_t all;
  sigset_t previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const SpawnSettings settings(previous);
  pid_t intermediate = -1;
  if (settings.Ok()) intermediate = ::fork();
  if (intermediate == 0) {
    // The opener is the intermediate's child, and the intermediate ends as
    // soon as posix_spawn has told whether exec succeeded, so the opener is
    // reparented to init, which reaps it. Between fork and _exit only the
    // spawn runs (glibc's clones with the memory shared and allocates
    // nothing), as a copy of a multithreaded process may do little else.
    pid_t program = -1;
    const int failed =
        ::posix_spawn(&program, argv[0], settings.Actions(), settings.Attributes(), argv, environ);
    ::_exit(failed == 0 ? 0 : 1);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (intermediate < 0) return false;

  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(intermediate, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == intermediate && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zoridozo
