#include "ui/platform/XdgOpenService.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <algorithm>

namespace zoridozo {
namespace {

#if defined(__APPLE__)
constexpr char OpenerName[] = "open";
#else
constexpr char OpenerName[] = "xdg-open";
#endif

// Where the descriptor scan stops when the kernel cannot close a range at
// once; it keeps a huge RLIMIT_NOFILE from turning a click into seconds.
constexpr rlim_t DescriptorScanLimit = 65536;

bool MakeReportPipe(int (&ends)[2]) {
#if defined(__APPLE__)
  if (::pipe(ends) != 0) return false;
  for (const int end : ends)
    ::fcntl(end, F_SETFD, FD_CLOEXEC);
  return true;
#else
  return ::pipe2(ends, O_CLOEXEC) == 0;
#endif
}

// Everything below runs between fork and exec in a copy of a multithreaded
// process, so it uses async-signal-safe calls only and allocates nothing.

[[noreturn]] void ReportAndExit(int report, int code) {
  const int error = errno;
  ssize_t written;
  do {
    written = ::write(report, &error, sizeof error);
  } while (written < 0 && errno == EINTR);
  ::_exit(code);
}

void CloseInheritedDescriptors(int scan_end) {
#if defined(__linux__)
  // Marks every descriptor above stderr close-on-exec, the report pipe
  // included, which exec then closes anyway.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
  // Older kernels and other systems: each descriptor that can be open.
  for (int fd = 3; fd < scan_end; ++fd)
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Points stdin, stdout and stderr at /dev/null. The opener, and the browser
// it starts, would otherwise hold the program's streams, and a pipeline or
// a launcher reading the program's output would wait for the browser to
// quit. Returns false if /dev/null cannot be had.
bool DetachStreams() {
  const int null_device = ::open("/dev/null", O_RDWR);
  if (null_device < 0) return false;
  for (int stream = 0; stream <= 2; ++stream) {
    if (::dup2(null_device, stream) < 0) return false;
  }
  // One of the streams itself when the program had it closed.
  if (null_device > 2) ::close(null_device);
  return true;
}

[[noreturn]] void RunProgram(char* const argv[], int report, const sigset_t& mask, int scan_end) {
  // The streams are about to be replaced: the report pipe must not be one.
  if (report <= 2) {
    report = ::fcntl(report, F_DUPFD_CLOEXEC, 3);
    if (report < 0) ::_exit(127);
  }
  if (!DetachStreams()) ReportAndExit(report, 127);
  ::setsid();
  // Handlers of ours make no sense in the opener, and it should not inherit
  // an ignored SIGPIPE or the like either.
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  ::sigemptyset(&standard.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal)
    ::sigaction(signal, &standard, nullptr);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  CloseInheritedDescriptors(scan_end);
  ::execv(argv[0], argv);
  ReportAndExit(report, 127);
}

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
  // The children may only use what exists before the fork.
  char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(argument.c_str()),
                        nullptr};
  rlimit limit = {};
  int scan_end = 1024;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    scan_end = static_cast<int>(std::min(limit.rlim_cur, DescriptorScanLimit));
  }

  // The report pipe stays open in the program until exec succeeds, so an
  // empty read means "started" and four bytes carry the errno of a failure.
  int report[2];
  if (!MakeReportPipe(report)) return false;

  // No signal handler of ours may run in the children before they reset the
  // handlers: it could write to a pipe the parent listens on.
  sigset_t all;
  sigset_t previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t intermediate = ::fork();
  if (intermediate == 0) {
    ::close(report[0]);
    // The program is the intermediate's child; the intermediate ends at once,
    // so the program is reparented to init, which reaps it.
    const pid_t program = ::fork();
    if (program == 0) RunProgram(argv, report[1], previous, scan_end);
    if (program < 0) ReportAndExit(report[1], 1);
    ::_exit(0);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::close(report[1]);
  if (intermediate < 0) {
    ::close(report[0]);
    return false;
  }

  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(intermediate, &status, 0);
  } while (waited < 0 && errno == EINTR);

  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  return got == 0 && waited == intermediate && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zoridozo
