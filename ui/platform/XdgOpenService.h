#pragma once

#include <string>

#include "ui/platform/WebPageLauncher.h"

namespace zoridozo {

// The open service of Linux and other Unix systems: it starts the desktop's
// opener (xdg-open; open on macOS) with the address as its one argument,
// never through a shell.
//
// The opener is looked up on PATH at the first request, and the path found
// serves every later request of the run. While it cannot be found, a request
// does nothing (no message, nothing on stderr) and the next one looks again.
//
// It starts the opener with posix_spawn rather than QProcess::startDetached():
// Qt 6.4 hands the started program every descriptor the process holds without
// close-on-exec (closing them arrived with QProcess::UnixProcessParameters in
// Qt 6.6), and the opener and what it starts must not keep our files, sockets
// and pipes open.
class XdgOpenService final : public OpenService {
 public:
  XdgOpenService() = default;

  // Starts the opener on request.file and returns once it has started or
  // failed to start; it neither waits for the opener nor reports its fate.
  // The owner, operation, parameters, directory and show command have no
  // counterpart for the opener and are not passed on. Never throws.
  void Open(const OpenRequest& request) noexcept override;

  // Whether the opener has been found, and the path it was found at (empty
  // before).
  bool IsBound() const { return !path_.empty(); }
  const std::string& BoundPath() const { return path_; }

  // Runs the program at `path` with `argument` as its only argument (argv[0]
  // is `path`), detached: in a session of its own, with stdin, stdout and
  // stderr on /dev/null and no other descriptor of ours, so that nothing
  // reading the program's streams waits for it, with default signal
  // handling, and reparented to init so that it never becomes a zombie of
  // ours. Returns whether it was started, i.e. whether exec succeeded; it is
  // not started when /dev/null cannot be opened. It does not wait for the
  // program. Never throws.
  static bool Start(const std::string& path, const std::string& argument) noexcept;

 private:
  std::string path_;
};

}  // namespace zoridozo
