// Without winsvc.h, whose OpenService macro would rename the project's
// OpenService class in this file alone.
#define NOSERVICE
#include <windows.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ProductInfo.h"
#include "tests/support/WhenModal.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/BlockedWindowRequests.h"
#include "ui/platform/ProgramEnd.h"
#include "ui/platform/ShellExecuteService.h"
#include "ui/platform/WebPageLauncher.h"

// The Windows open service behind the real windows on Qt's windows platform:
// the service is the program's own, its ShellExecuteA a stand-in that keeps
// what it was handed, so that no browser starts.
class ShellExecuteServiceTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void eachWayToThePageHandsItsOwner_data();
  void eachWayToThePageHandsItsOwner();
  void blockedMainWindowIsDisabled_data();
  void blockedMainWindowIsDisabled();
};

using zoridozo::WhenModal;

namespace {

// One call of the stand-in, with the program ends seen before it.
struct Call {
  HWND owner = nullptr;
  std::string operation;
  std::string file;
  std::optional<std::string> parameters;
  std::string directory;
  int show_command = 0;
  int ends_before = 0;
};

std::vector<Call> calls;
int ends = 0;

HINSTANCE WINAPI StandInShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                      LPCSTR directory, INT show_command) {
  Call call;
  call.owner = owner;
  call.operation = operation != nullptr ? operation : "(null)";
  call.file = file != nullptr ? file : "(null)";
  if (parameters != nullptr) call.parameters = parameters;
  call.directory = directory != nullptr ? directory : "(null)";
  call.show_command = show_command;
  call.ends_before = ends;
  calls.push_back(call);
  // Above 32: success, as ShellExecuteA reports it.
  return reinterpret_cast<HINSTANCE>(std::intptr_t{42});
}

zoridozo::ShellExecuteService service(&StandInShellExecuteA);

template <class T = QWidget>
T* Find(const QWidget& window, const QString& name) {
  return window.findChild<T*>(name, Qt::FindDirectChildrenOnly);
}

HWND Handle(const QWidget& window) {
  return reinterpret_cast<HWND>(window.winId());
}

// Waits for the window system's messages to reach the window, as the close
// box's and the keys' do.
bool WaitForCall() {
  return QTest::qWaitFor([] { return !calls.empty(); }, 10000);
}

void PressAltF4() {
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, keys, sizeof(INPUT));
}

}  // namespace

void ShellExecuteServiceTest::init() {
  calls.clear();
  ends = 0;
  zoridozo::SetOpenService(&service);
  zoridozo::SetProgramEnd([] { ++ends; });
}

void ShellExecuteServiceTest::cleanup() {
  zoridozo::SetOpenService(nullptr);
  zoridozo::SetProgramEnd({});
}

void ShellExecuteServiceTest::eachWayToThePageHandsItsOwner_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("ends_program");
  QTest::newRow("the product window's link, owned by that window") << "link" << false;
  QTest::newRow("Exit, owned by the main window") << "Exit" << true;
  QTest::newRow("the close box (SC_CLOSE), owned by the main window") << "close box" << true;
  QTest::newRow("Alt+F4 typed, owned by the main window") << "Alt+F4" << true;
}

// Each way makes exactly one ShellExecuteA call, with the handle of the
// window it came from and the fixed values; a way out of the program makes
// it before the end.
void ShellExecuteServiceTest::eachWayToThePageHandsItsOwner() {
  QFETCH(QString, how);
  QFETCH(bool, ends_program);
  zoridozo::frmVudavaduZiviVI window;
  zoridozo::TakeBlockedWindowRequests(&window);
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  HWND owner = Handle(window);

  if (how == "link") {
    WhenModal(window, [&owner](QWidget* product) {
      owner = Handle(*product);
      auto* link = Find(*product, QStringLiteral("lblLink"));
      QVERIFY(link != nullptr);
      const QPoint centre = link->geometry().center();
      QTest::mouseClick(product->windowHandle(), Qt::LeftButton, {}, centre);
    });
    QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("cmdAboutProduct")), Qt::LeftButton);
  } else if (how == "Exit") {
    QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("cmdExit")), Qt::LeftButton);
  } else if (how == "close box") {
    // What the system does with a click on the close box.
    QVERIFY(PostMessageW(owner, WM_SYSCOMMAND, SC_CLOSE, 0));
    QVERIFY(WaitForCall());
  } else {
    PressAltF4();
    QVERIFY(WaitForCall());
  }
  QCoreApplication::processEvents();

  QCOMPARE(calls.size(), std::size_t{1});
  const Call& call = calls.front();
  QVERIFY(owner != Handle(window) || how != "link");
  QCOMPARE(call.owner, owner);
  QCOMPARE(call.operation, std::string("open"));
  QCOMPARE(call.file, std::string(zoridozo::ProductWebAddress));
  QVERIFY(!call.parameters.has_value());
  QCOMPARE(call.directory, std::string("C:\\"));
  QCOMPARE(call.show_command, SW_SHOWNORMAL);
  QCOMPARE(call.ends_before, 0);
  QCOMPARE(ends, ends_program ? 1 : 0);
}

void ShellExecuteServiceTest::blockedMainWindowIsDisabled_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("product window") << "cmdAboutProduct";
  QTest::newRow("author window") << "Command1";
}

// Qt's windows platform disables a window that a modal window blocks, and
// the system sends a disabled window no close request: on Windows the main
// window cannot be closed while an information window is shown, as with the
// system's own modal windows. The information window is owned by the main
// window, and the main window is enabled again once it goes.
void ShellExecuteServiceTest::blockedMainWindowIsDisabled() {
  QFETCH(QString, button);
  zoridozo::frmVudavaduZiviVI window;
  zoridozo::TakeBlockedWindowRequests(&window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  bool enabled_while_shown = true;
  HWND owner_while_shown = nullptr;
  WhenModal(window, [&](QWidget* modal) {
    enabled_while_shown = IsWindowEnabled(Handle(window)) != FALSE;
    owner_while_shown = GetWindow(Handle(*modal), GW_OWNER);
  });
  QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  QVERIFY(!enabled_while_shown);
  QCOMPARE(owner_while_shown, Handle(window));
  QVERIFY(IsWindowEnabled(Handle(window)));
  QVERIFY(calls.empty());
  QCOMPARE(ends, 0);
}

QTEST_MAIN(ShellExecuteServiceTest)

#include "ShellExecuteServiceTest.moc"
