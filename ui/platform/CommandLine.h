#pragma once

#include <string>

namespace zoridozo {

// The program's command line, read before Qt starts, so that asking for help
// or the version needs no display and shows no window: the program takes no
// arguments of its own but --help (-h) and --version.
//
// Qt's own options (-platform NAME, -display NAME, -style NAME, -session ID
// as a session manager restarts the program, ...) and their values are left
// for QApplication, with one dash or two as Qt takes them. Anything else, an
// unknown option or an argument such as a file name, is refused.
class CommandLine {
 public:
  enum class Action {
    Run,      // start the program's windows
    Help,     // print Text() on standard output and exit 0
    Version,  // print Text() on standard output and exit 0
    Refuse,   // print Text() on standard error and exit 2
  };

  // Reads argv[1] to argv[argc - 1]; the first of --help, --version or a
  // refused argument decides. Never throws but for allocation failure.
  CommandLine(int argc, const char* const* argv);

  Action Requested() const { return action_; }
  // The help, the version or what was refused, one or more lines ending in
  // a line break; empty for Action::Run.
  const std::string& Text() const { return text_; }
  // 0 for Run, Help and Version, 2 for Refuse.
  int ExitStatus() const { return action_ == Action::Refuse ? 2 : 0; }

  // Prints Text() where Requested() says and returns ExitStatus(); prints
  // nothing for Action::Run.
  int Answer() const;

 private:
  Action action_ = Action::Run;
  std::string text_;
};

}  // namespace zoridozo
