// Drives a text box and a Qt line edit with the same steps, read from the
// input one byte a choice (SideBySide::StepsFromBytes: keys, typed texts with
// right-to-left letters, combining marks and surrogate pairs, clicks, drags,
// compositions, commits, menu entries), and aborts when they disagree
// outside the differences SideBySide lists. The sanitizers catch what the box
// does wrong on its own. Offscreen unless another platform is asked for:
// no display is needed.

#include <QApplication>
#include <QClipboard>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/textbox/SideBySide.h"

namespace {

// At most this many steps an input, so that one input stays well within the
// time limit.
constexpr std::size_t MaxSteps = 300;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A platform asked for (xcb under Xvfb, say) is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Never destroyed: at exit Qt's own clean-up must find it alive, and a
  // static one would go before that.
  new QApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QStringList steps = zoridozo::SideBySide::StepsFromBytes(data, size);
  if (static_cast<std::size_t>(steps.size()) > MaxSteps) {
    steps.resize(MaxSteps);
  }
  QGuiApplication::clipboard()->setText(QStringLiteral("42 x"));
  const QString difference = [&] {
    zoridozo::SideBySide pair(QStringLiteral("80"));
    return pair.Run(steps);
  }();
  if (!difference.isEmpty()) {
    std::fprintf(stderr, "text box and line edit differ %s\n", qPrintable(difference));
    std::abort();
  }
  return 0;
}
