// end_program_helper [timer|close]
//
// Shows a main window and a window that was shown and hidden again, all of
// which report their events, their destruction, static destruction and the
// atexit handlers on stdout. Then it says "ending" and asks for the product
// web page and ends the program, either from a timer or from the main
// window's close event. Whatever it prints after "ending" is a fault; if
// EndProgram() returns, it says so and exits with status 3.
#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/platform/ProgramEnd.h"
#include "ui/platform/WebPageLauncher.h"

namespace {

void Say(const std::string& text) {
  std::printf("%s\n", text.c_str());
}

void OpenAndEnd(QWidget* owner) {
  Say("ending");
  zoridozo::OpenProductWebPage(owner);
  zoridozo::EndProgram();
  Say("EndProgram returned");
  QCoreApplication::exit(3);
}

class LoudWindow final : public QWidget {
 public:
  LoudWindow(std::string name, bool end_on_close)
      : name_(std::move(name)), end_on_close_(end_on_close) {}
  ~LoudWindow() override { Say(name_ + " destroyed"); }
  LoudWindow(const LoudWindow&) = delete;
  LoudWindow& operator=(const LoudWindow&) = delete;

 protected:
  void closeEvent(QCloseEvent* event) override {
    Say(name_ + " close event");
    if (end_on_close_) OpenAndEnd(this);
    QWidget::closeEvent(event);
  }
  void hideEvent(QHideEvent* event) override {
    Say(name_ + " hide event");
    QWidget::hideEvent(event);
  }

 private:
  std::string name_;
  bool end_on_close_;
};

struct LoudStatic {
  LoudStatic() = default;
  LoudStatic(const LoudStatic&) = delete;
  LoudStatic& operator=(const LoudStatic&) = delete;
  ~LoudStatic() { Say("static destroyed"); }
} loud_static;

}  // namespace

int main(int argc, char** argv) {
  // Unbuffered, so that nothing said is lost however the program ends.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::atexit([] { Say("atexit handler"); });
  QApplication application(argc, argv);
  const bool from_close = argc > 1 && std::strcmp(argv[1], "close") == 0;

  LoudWindow used_information("information", false);
  used_information.show();
  used_information.hide();
  LoudWindow main_window("main", from_close);
  main_window.show();
  QTimer start;
  start.setSingleShot(true);
  QObject::connect(&start, &QTimer::timeout, &main_window, [&main_window, from_close] {
    if (from_close) {
      main_window.close();
    } else {
      OpenAndEnd(&main_window);
    }
  });
  start.start(0);
  return QApplication::exec();
}
