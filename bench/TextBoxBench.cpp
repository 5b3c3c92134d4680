// text_box_bench: how long the main window's AF box keeps the event loop busy
// with long texts, and what it holds in memory after replacing them.
//
// For a 1 KiB, a 1 MiB and a 4 MiB text of digits and for 1 MiB (as UTF-8) of
// Hebrew, CJK, bidi controls and combining marks it prints, in milliseconds,
// the slowest of a few repetitions of:
//   paste   Ctrl+A, Ctrl+V of the text over "50", up to the repainted box
//   key     a digit typed at the end of the text, up to the repainted box
//   arrow   Left and Right, keys the percentage box's guard looks at
//   blink   the longest pause of the event loop (a 1 ms timer's late
//           arrival) over three cursor blinks with the text in the box
//   focus   Tab away from the box and Shift+Tab back, each up to the repaint
// and the resident memory in KiB before the first paste, after each of six
// cycles (paste the text, then paste "50" over it) and the growth from the
// first cycle to the last. Targets: 16 ms with 1 MiB of digits, 50 ms with
// 4 MiB or the mixed text; memory after the cycles within 2 MiB of the first.
//
//   text_box_bench [--box AF|RF|PercT] [--line-edit]
//
// --box picks the box (AF by default; PercT adds its key guard, which reads
// the whole text at every key); --line-edit measures a Qt line edit of the
// same font and size in the box's place instead, for comparison. It runs on the offscreen platform
// unless QT_QPA_PLATFORM names another (xcb under Xvfb, where each repaint also reaches the X
// server).

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/RecordingOpenService.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/textbox/TextBox.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool WaitUntilExposed(QWidget& window) {
  QElapsedTimer timer;
  timer.start();
  while (!(window.windowHandle() != nullptr && window.windowHandle()->isExposed())) {
    if (timer.elapsed() > 5000) {
      return false;
    }
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QApplication::processEvents();
  return true;
}

// Runs `action`, then everything it posted (the repaint above all).
double Milliseconds(const std::function<void()>& action) {
  QElapsedTimer timer;
  timer.start();
  action();
  QApplication::processEvents();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The longest the event loop stays away from a 1 ms timer, over `ms`.
double LongestPause(int ms) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.nsecsElapsed();
  qint64 longest = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  tick.start();
  while (clock.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return static_cast<double>(longest) / 1e6 - 1.0;
}

QString Digits(qsizetype bytes) {
  return QString::number(1234567890).repeated(bytes / 10 + 1).left(bytes);
}

// Hebrew, CJK, bidi embeddings and isolates, marks and digits, as a student
// pasting a multilingual log might; `bytes` of UTF-8.
QString Mixed(qsizetype bytes) {
  const QString unit = QString::fromUtf8(
      "\u05E9\u05DC\u05D5\u05DD 50 \u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8 "
      "\u202B\u05E2\u05D5\u05DC\u05DD 400\u202C e\u0301\u0302x \u2067\u05D0\u05D1 80\u2069 "
      "\u200F\u0627\u0644\u0639\u0631\u0628\u064A\u0629\u064B \u4E2D\u6587 ");
  const qsizetype unit_bytes = unit.toUtf8().size();
  return unit.repeated(bytes / unit_bytes + 1);
}

struct Box {
  QWidget* widget = nullptr;
  QWidget* next = nullptr;  // the next control in tab order
};

void Report(const char* name, const QString& text, Box box) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  double paste = 0;
  double key = 0;
  double focus = 0;
  double arrow = 0;
  for (int n = 0; n < 3; ++n) {
    clipboard->setText(text);
    box.widget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    paste = std::max(paste, Milliseconds([&] {
                       QTest::keyClick(box.widget, Qt::Key_A, Qt::ControlModifier);
                       QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier);
                     }));
    for (int k = 0; k < 3; ++k) {
      key = std::max(key, Milliseconds([&] { QTest::keyClick(box.widget, Qt::Key_7); }));
    }
    for (const Qt::Key direction : {Qt::Key_Left, Qt::Key_Right}) {
      arrow = std::max(arrow, Milliseconds([&] { QTest::keyClick(box.widget, direction); }));
    }
    focus = std::max(focus, Milliseconds([&] { QTest::keyClick(box.widget, Qt::Key_Tab); }));
    focus = std::max(focus, Milliseconds([&] {
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                     }));
  }
  box.widget->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(box.widget, Qt::Key_End);
  QApplication::processEvents();
  const double blink = LongestPause(1600);

  const long before = ResidentKiB();
  std::string cycles;
  long first = 0;
  long last = 0;
  for (int cycle = 0; cycle < 6; ++cycle) {
    clipboard->setText(text);
    QTest::keyClick(box.widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    clipboard->setText(QStringLiteral("50"));
    QTest::keyClick(box.widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    last = ResidentKiB();
    first = cycle == 0 ? last : first;
    cycles += ' ';
    cycles += std::to_string(last);
  }
  std::printf(
      "%-13s paste %6.2f  key %5.2f  arrow %5.2f  blink %5.2f  focus %5.2f  ms | KiB before %ld, "
      "after each \"50\":%s, growth %+ld\n",
      name, paste, key, arrow, blink, focus, before, cycles.c_str(), last - first);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // Nothing here closes the window, but if anything did, it must neither
  // open a web page nor end the benchmark.
  const zoridozo::RecordingOpenService recording;
  const QStringList arguments = QApplication::arguments();
  const bool line_edit = arguments.contains(QStringLiteral("--line-edit"));
  const qsizetype box_at = arguments.indexOf(QStringLiteral("--box"));
  const QString name =
      box_at > 0 && box_at + 1 < arguments.size() ? arguments.at(box_at + 1) : QStringLiteral("AF");

  zoridozo::frmVudavaduZiviVI window;
  Box box{window.findChild<QWidget*>(name), nullptr};
  if (qobject_cast<zoridozo::TextBox*>(box.widget) == nullptr) {
    std::fprintf(stderr, "no box named %s\n", qPrintable(name));
    return 2;
  }
  box.next = box.widget->nextInFocusChain();
  if (line_edit) {
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(box.widget->geometry());
    edit->setFont(box.widget->font());
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(QStringLiteral("50"));
    box.widget->hide();
    QWidget::setTabOrder(edit, box.next);
    box.widget = edit;
  }
  window.show();
  window.activateWindow();
  if (!WaitUntilExposed(window)) {
    std::fprintf(stderr, "the window was never exposed\n");
    return 1;
  }
  std::printf("%s on %s\n", line_edit ? "QLineEdit" : qPrintable(name),
              qPrintable(QGuiApplication::platformName()));
  Report("1 KiB digits", Digits(1024), box);
  Report("1 MiB digits", Digits(1 << 20), box);
  Report("4 MiB digits", Digits(4 << 20), box);
  Report("1 MiB mixed", Mixed(1 << 20), box);
  return 0;
}
