/*
 * Checks how a command line is turned into a decision: run, help, version or refuse, with the text
 * to print and the exit status. A table of cases feeds one parameterised test, which builds an
 * argv from each case, constructs a CommandLine and compares its answers with the row. The table
 * also fixes precedence: the first argument that decides wins, and an option's value is not read
 * as an option. A separate test looks inside the help text, of which the table checks just the
 * first line.
 */
#include "ui/platform/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProductInfo.h"

namespace zoridozo {
namespace {

using Action = CommandLine::Action;

struct Case {
  std::string name;
  std::vector<std::string> arguments;  // after the program's name
  Action action;
  std::string first_line;  // of Text(); empty for Run
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, DecidesAndSays) {
  const Case& c = GetParam();
  // The pointers borrow from the strings in the case, which outlives the test body. The program's
  // name takes index 0, so a case with no arguments gives a count of 1.
  std::vector<const char*> argv = {"zoridozo"};
  for (const std::string& argument : c.arguments)
    argv.push_back(argument.c_str());
  const CommandLine command_line(static_cast<int>(argv.size()), argv.data());

  EXPECT_EQ(command_line.Requested(), c.action);
  EXPECT_EQ(command_line.ExitStatus(), c.action == Action::Refuse ? 2 : 0);
  const std::string& text = command_line.Text();
  // With no newline, find gives npos and substr takes the whole text, so the empty text of a Run
  // case compares equal to "".
  EXPECT_EQ(text.substr(0, text.find('\n')), c.first_line);
  EXPECT_EQ(text.empty(), c.action == Action::Run);
  EXPECT_TRUE(text.empty() || text.ends_with('\n'));
}

const std::string UsageLine = "Usage: zoridozo [--help | --version] [Qt option]...";
const std::string VersionLine =
    std::string("zoridozo (Zoridozo Dovu Devivived Erevavuzid) ") + ProductVersion;

// The lambda makes each case's name part of the test's name, so names must be unique and hold no
// blanks or dashes.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        Case{"NoArgumentsRun", {}, Action::Run, ""},
        Case{"HelpLong", {"--help"}, Action::Help, UsageLine},
        Case{"HelpShort", {"-h"}, Action::Help, UsageLine},
        Case{"Version", {"--version"}, Action::Version, VersionLine},
        Case{"FirstOfHelpAndVersionDecides", {"--version", "--help"}, Action::Version, VersionLine},
        // A session manager restarts a Qt program with "-session ID".
        Case{"QtOptionsWithValuesRun",
             {"-platform", "wayland", "--display", ":1", "-session", "1a2b_3c", "-style=Fusion"},
             Action::Run,
             ""},
        Case{"QtFlagsRun", {"-reverse", "--nograb"}, Action::Run, ""},
        Case{"HelpAfterQtOptionsAnswers", {"-platform", "xcb", "--help"}, Action::Help, UsageLine},
        // "--help" here is the style's name, as Qt reads it.
        Case{"QtValueIsNotAnOption", {"-style", "--help"}, Action::Run, ""},
        Case{"UnknownLongOptionRefused",
             {"--helpme"},
             Action::Refuse,
             "zoridozo: unrecognised option '--helpme'"},
        Case{"UnknownShortOptionRefused",
             {"-x"},
             Action::Refuse,
             "zoridozo: unrecognised option '-x'"},
        Case{"QtOptionWithoutValueRefused",
             {"-platform"},
             Action::Refuse,
             "zoridozo: option '-platform' needs a value"},
        Case{"FileNameRefused",
             {"drawing.txt"},
             Action::Refuse,
             "zoridozo: unexpected argument 'drawing.txt': the program opens no files and takes "
             "no values"},
        Case{"LoneDashRefused",
             {"-"},
             Action::Refuse,
             "zoridozo: unexpected argument '-': the program opens no files and takes no values"},
        Case{"RefusalBeforeHelpDecides",
             {"--bogus", "--help"},
             Action::Refuse,
             "zoridozo: unrecognised option '--bogus'"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(CommandLineHelp, NamesEveryOptionAndThePage) {
  const char* argv[] = {"zoridozo", "--help"};
  // Text() is copied into a string here because the CommandLine is a temporary, gone at the end of
  // this statement.
  const std::string text = CommandLine(2, argv).Text();
  for (const char* needed : {"--help", "--version", "-platform", "zoridozo(1)"}) {
    // EXPECT lets the loop go on after a miss, and the streamed word tells which one was absent.
    EXPECT_NE(text.find(needed), std::string::npos) << needed;
  }
  EXPECT_NE(text.find(ProductWebAddress), std::string::npos);
}

}  // namespace
}  // namespace zoridozo
