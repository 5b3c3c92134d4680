/*
 * Sorts the program's arguments into run, help, version or refusal before Qt sees them, and prints
 * the reply where there is one. The constructor walks the arguments once and stores an action with
 * its finished text; Answer() later writes that text and hands back the exit status. Qt options
 * are only stepped over, never stored or removed, so argv reaches Qt as it came. The walk stops at
 * the first argument that decides, so in "--version --bad" the second is never looked at.
 */
#include "ui/platform/CommandLine.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "ProductInfo.h"

namespace zoridozo {

namespace {

// The options QGuiApplication, QApplication and the xcb plugin take, with a
// single dash (Qt also takes them with two), and whether a value follows.
struct QtOption {
  std::string_view name;
  bool takes_value;
};
// Names are compared whole and with one dash. The array's size must grow with the list: too small
// a size does not compile, too large a one leaves entries with empty names.
constexpr std::array<QtOption, 21> QtOptions = {{
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-geometry", true},
    {"-qwindowtitle", true},
    {"-title", true},
    {"-qwindowicon", true},
    {"-icon", true},
    {"-session", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-display", true},
    {"-name", true},
    {"-visual", true},
    {"-reverse", false},
    {"-widgetcount", false},
    {"-testability", false},
    {"-nograb", false},
    {"-dograb", false},
}};

// Qt also takes these two as -style=NAME and -stylesheet=FILE.
bool IsJoinedQtOption(std::string_view option) {
  return option.starts_with("-style=") || option.starts_with("-stylesheet=");
}

std::string HelpText() {
  return std::string(
             "Usage: zoridozo [--help | --version] [Qt option]...\n"
             "Draws an audio sine wave, a radio-frequency carrier and the amplitude-modulated\n"
             "signal from three values typed into its window. On leaving it opens the\n"
             "product web page, ") +
         ProductWebAddress +
         ".\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n"
         "\n"
         "Qt's own options, such as -platform xcb|wayland, -display DISPLAY or\n"
         "-style NAME, are passed to Qt. See zoridozo(1).\n";
}

std::string VersionText() {
  return std::string("zoridozo (Zoridozo Dovu Devivived Erevavuzid) ") + ProductVersion +
         "\n"
         "Copyright (c) 2026-2027 The Zoridozo Dovu Devivived Erevavuzid developers\n"
         "License MIT: free to use, change and give away, with NO WARRANTY.\n";
}

std::string Refusal(std::string_view problem) {
  return std::string("zoridozo: ") + std::string(problem) +
         "\nTry 'zoridozo --help' for more information.\n";
}

}  // namespace

CommandLine::CommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // A string_view made from a null pointer is undefined behaviour, so this test has to come
    // first.
    if (argv[i] == nullptr) continue;
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      action_ = Action::Help;
      text_ = HelpText();
      return;
    }
    if (argument == "--version") {
      action_ = Action::Version;
      text_ = VersionText();
      return;
    }
    // Catches an empty argument and a lone "-" too, so argument[1] below exists.
    if (argument.size() < 2 || argument[0] != '-') {
      action_ = Action::Refuse;
      text_ = Refusal("unexpected argument '" + std::string(argument) +
                      "': the program opens no files and takes no values");
      return;
    }
    // Qt reads "--platform" as "-platform".
    const std::string_view option = argument[1] == '-' ? argument.substr(1) : argument;
    // Tested before the table, where "-style=fusion" would match no name.
    if (IsJoinedQtOption(option)) continue;
    bool known = false;
    for (const QtOption& qt_option : QtOptions) {
      if (option != qt_option.name) continue;
      known = true;
      if (qt_option.takes_value) {
        // A value may not be missing, but its content is not checked.
        if (i + 1 >= argc || argv[i + 1] == nullptr) {
          action_ = Action::Refuse;
          text_ = Refusal("option '" + std::string(argument) + "' needs a value");
          return;
        }
        // Steps over the value so that it is not judged as an argument: "-title --help" sets a
        // title and prints no help.
        ++i;
      }
      break;
    }
    // A bare "--" ends here as well, since it is cut to "-", which is no entry's name.
    if (!known) {
      action_ = Action::Refuse;
      text_ = Refusal("unrecognised option '" + std::string(argument) + "'");
      return;
    }
  }
}

int CommandLine::Answer() const {
  if (action_ != Action::Run) {
    std::FILE* stream = action_ == Action::Refuse ? stderr : stdout;
    std::fputs(text_.c_str(), stream);
    std::fflush(stream);
  }
  return ExitStatus();
}

}  // namespace zoridozo
