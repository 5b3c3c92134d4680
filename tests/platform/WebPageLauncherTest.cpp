#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QObject>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "ProductInfo.h"
#include "tests/support/RecordingOpenService.h"
#include "ui/platform/WebPageLauncher.h"
#include "ui/platform/XdgOpenService.h"

class WebPageLauncherTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void platformServiceIsBoundAtFirstRequestAndKept();
  void requestCarriesTheFixedValues_data();
  void requestCarriesTheFixedValues();
  void ownerIsReadAtEachRequest();
  void everyCallMakesOneRequest();
  void openerGetsTheTextAsItsOnlyArgument_data();
  void openerGetsTheTextAsItsOnlyArgument();
  void failedStartLeavesNothing_data();
  void failedStartLeavesNothing();
  void startWithClosedStreams();
  void missingOpenerIsSilentUntilFound();
  void pipelineEndsWithTheProgram_data();
  void pipelineEndsWithTheProgram();
  void endProgramEndsAtOnce_data();
  void endProgramEndsAtOnce();
  void commandLineAnswersWithoutWindowOrPage_data();
  void commandLineAnswersWithoutWindowOrPage();

 private:
  // Holds the opener's copy, and stands first in PATH for the length of the tests.
  QTemporaryDir opener_dir_;
  // Stays empty: as the whole of PATH it makes a search for an opener fail.
  QTemporaryDir empty_dir_;
  // PATH as it was before the tests. A test that narrows PATH builds the usual value again from
  // this and opener_dir_.
  QByteArray original_path_;
};

using namespace zoridozo;

namespace {

// The descriptor the test leaves open without close-on-exec; the recording
// opener reports it if it came along.
constexpr int LeakedDescriptor = 77;

// A folder the recording opener writes to, named to it through the
// environment, which the opener inherits.
class Record {
 public:
  // Only openers started after this see the folder, and a second Record would draw later openers
  // to its own, so a test holds one at a time.
  Record() { qputenv("ZORIDOZO_TEST_RECORD", dir_.path().toLocal8Bit()); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  // Lets every opener still waiting finish before the folder goes.
  ~Record() {
    Release();
    // A call's record begins with an "argc " line and ends with "released", so equal counts mean
    // that the calls recorded so far have ended. With no call at all both counts are 0 and the
    // wait ends at once.
    QTRY_VERIFY_WITH_TIMEOUT(Calls().count("argc ") == Calls().count("released"), 15000);
  }

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  // Gives an empty text while no opener has written yet. The openers write from their own
  // processes, so tests poll this rather than read it once.
  QByteArray Calls() const {
    QFile file(Path("calls"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The file stays empty; that it exists is the signal. Called before a start, it lets the opener
  // run through without waiting.
  void Release() const {
    QFile file(Path("release"));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }

 private:
  QTemporaryDir dir_;
};

// One finished call as the opener records it. Two calls are expected as two such texts in a row.
// An inherited LeakedDescriptor would add to the record, so comparing the whole text also shows
// that it was not passed on.
QByteArray ExpectedCall(const std::string& argument) {
  return "argc 1\narg " + QByteArray::fromStdString(argument) +
         "\nstreams /dev/null /dev/null /dev/null\nreleased\n";
}

// No child of this process is left, neither running nor a zombie.
bool NoChildLeft() {
  errno = 0;
  // waitpid gives 0 for a child still running and the pid of a zombie; only -1 with ECHILD means
  // that there is no child at all. WNOHANG keeps the check from blocking on a running one.
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// What the code under test writes to stderr meanwhile.
class StderrCapture {
 public:
  // Redirects descriptor 2 itself, so it catches what a child process or plain C code writes there
  // as well as Qt's messages.
  StderrCapture() : file_(std::make_unique<QTemporaryFile>()) {
    file_->open();
    saved_ = ::dup(2);
    ::dup2(file_->handle(), 2);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // Covers a test that leaves early, before it calls Finish.
  ~StderrCapture() { Restore(); }

  // Restores first, so that later failure messages reach the real stderr. The writes left the
  // file's position at its end, hence the seek before reading.
  QByteArray Finish() {
    Restore();
    file_->seek(0);
    return file_->readAll();
  }

 private:
  void Restore() {
    // A negative saved_ means that stderr is already back. Finish and then the destructor both
    // come here, and a second close could hit a descriptor opened since under the same number.
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }

  std::unique_ptr<QTemporaryFile> file_;
  int saved_ = -1;
};

// Whether a process runs the program at `path` (the recording opener, a
// shell script: its path is the shell's first argument).
bool ProcessRuns(const QString& path) {
  const QByteArray wanted = path.toLocal8Bit();
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  for (const QString& entry : entries) {
    QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) continue;
    if (cmdline.readAll().split('\0').contains(wanted)) return true;
  }
  return false;
}

}  // namespace

void WebPageLauncherTest::initTestCase() {
#if !defined(__linux__)
  // A skip in initTestCase skips every test of the class.
  QSKIP("the recording opener needs Linux's /proc");
#endif
  QVERIFY(QFile::copy(QStringLiteral(RECORDING_OPENER), opener_dir_.filePath("xdg-open")));
  QVERIFY(
      QFile::setPermissions(opener_dir_.filePath("xdg-open"), QFile::ReadOwner | QFile::ExeOwner));
  original_path_ = qgetenv("PATH");
  // The old PATH stays behind the opener's folder, so that other programs, such as cat below, are
  // still found.
  qputenv("PATH", opener_dir_.path().toLocal8Bit() + ':' + original_path_);

  const int null_device = ::open("/dev/null", O_RDONLY);
  QVERIFY(null_device >= 0);
  // dup2 gives a copy without close-on-exec, so the descriptor reaches any program whose start
  // does not close it.
  QCOMPARE(::dup2(null_device, LeakedDescriptor), LeakedDescriptor);
  ::close(null_device);
}

void WebPageLauncherTest::cleanupTestCase() {
  ::close(LeakedDescriptor);
  qputenv("PATH", original_path_);
}

// Must run first: nothing before it may have made a request.
void WebPageLauncherTest::platformServiceIsBoundAtFirstRequestAndKept() {
  auto* service = dynamic_cast<XdgOpenService*>(&PlatformOpenService());
  QVERIFY(service != nullptr);
  // Getting the service must not search for an opener yet; the search belongs to the first
  // request.
  QVERIFY(!service->IsBound());
  QCOMPARE(&PlatformOpenService(), service);

  Record record;
  record.Release();
  QWidget window;
  window.show();
  OpenProductWebPage(&window);
  QVERIFY(service->IsBound());
  // The first match on PATH wins, so the recording opener goes before an xdg-open installed on the
  // system.
  QCOMPARE(QString::fromStdString(service->BoundPath()), opener_dir_.filePath("xdg-open"));
  QTRY_COMPARE(record.Calls(), ExpectedCall(ProductWebAddress));

  // The opener found first serves on even when PATH no longer leads to it.
  qputenv("PATH", empty_dir_.path().toLocal8Bit());
  OpenProductWebPage(&window);
  // PATH is put back before the comparison, because a failing comparison leaves the test at once
  // and would pass the narrowed PATH on to the next one.
  qputenv("PATH", opener_dir_.path().toLocal8Bit() + ':' + original_path_);
  QTRY_COMPARE(record.Calls(), ExpectedCall(ProductWebAddress) + ExpectedCall(ProductWebAddress));
}

void WebPageLauncherTest::requestCarriesTheFixedValues_data() {
  QTest::addColumn<bool>("from_child");
  QTest::newRow("owner is the window itself") << false;
  QTest::newRow("owner is a child widget of the window") << true;
}

void WebPageLauncherTest::requestCarriesTheFixedValues() {
  QFETCH(bool, from_child);
  QWidget window;
  auto* child = new QWidget(&window);
  (new QVBoxLayout(&window))->addWidget(child);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Constructing it is enough to have the following requests recorded in it; nothing else here
  // connects the two.
  RecordingOpenService recording;

  OpenProductWebPage(from_child ? child : &window);

  QCOMPARE(recording.requests.size(), std::size_t{1});
  const OpenRequest& request = recording.requests.front();
  // Checked on its own, since two zero handles would also compare equal.
  QVERIFY(request.owner != 0);
  QCOMPARE(request.owner, static_cast<quintptr>(window.winId()));
  QCOMPARE(request.operation, std::string("open"));
  QCOMPARE(request.file, std::string(ProductWebAddress));
  // The parameters are absent, which is not the same as an empty text.
  QVERIFY(!request.parameters.has_value());
  QCOMPARE(request.directory, std::string("C:\\"));
  QCOMPARE(request.show_command, 1);
  // Asking for the window's handle must not make the child a native window.
  QVERIFY(!child->testAttribute(Qt::WA_NativeWindow));
}

void WebPageLauncherTest::ownerIsReadAtEachRequest() {
  QWidget first;
  QWidget second;
  auto* owner = new QWidget(&first);
  first.show();
  second.show();
  RecordingOpenService recording;
  OpenProductWebPage(owner);
  // The widget moves to the other window between the calls, so an owner remembered from the first
  // call would show up as the first window's handle twice.
  owner->setParent(&second);
  OpenProductWebPage(owner);

  QCOMPARE(recording.requests.size(), std::size_t{2});
  QCOMPARE(recording.requests[0].owner, static_cast<quintptr>(first.winId()));
  QCOMPARE(recording.requests[1].owner, static_cast<quintptr>(second.winId()));
  // Without this the two comparisons above could pass with one and the same handle.
  QVERIFY(first.winId() != second.winId());
}

void WebPageLauncherTest::everyCallMakesOneRequest() {
  QWidget window;
  window.show();
  RecordingOpenService recording;
  for (std::size_t calls = 1; calls <= 5; ++calls) {
    OpenProductWebPage(&window);
    QCOMPARE(recording.requests.size(), calls);
    // With one request the front and the back are the same; from the second call on this shows
    // that later requests equal the first.
    QCOMPARE(recording.requests.back(), recording.requests.front());
  }
}

void WebPageLauncherTest::openerGetsTheTextAsItsOnlyArgument_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("the product address") << QByteArray(ProductWebAddress);
  // MARK becomes the path of a marker file. A shell reading this text would create that file, so
  // its absence shows that no shell came between.
  QTest::newRow("command substitution, separators and redirection")
      << QByteArray("http://x.com/$(touch MARK);touch MARK|touch MARK&touch MARK`touch MARK`>MARK");
  // A shell would split this at the blanks, strip the quotes and expand the rest. The end is a
  // backslash and the letter n, not a line break.
  QTest::newRow("quotes, blanks, globs, variables and a backslash")
      << QByteArray("http://a b.com/'q' \"d\" * ?  ~ $HOME \\n");
}

// The recording opener waits for the test's release, so a start that waited
// for the opener to finish would find it never released.
void WebPageLauncherTest::openerGetsTheTextAsItsOnlyArgument() {
  QFETCH(QByteArray, text);
  Record record;
  text.replace("MARK", record.Path("marker").toLocal8Bit());
  const std::string argument = text.toStdString();

  QVERIFY(XdgOpenService::Start(QFile::encodeName(opener_dir_.filePath("xdg-open")).toStdString(),
                                argument));
  // The opener has not been released and still waits, so having no child here means that it runs
  // detached from this process, not that it has ended.
  QVERIFY(NoChildLeft());
  record.Release();

  QTRY_COMPARE(record.Calls(), ExpectedCall(argument));
  QVERIFY(!QFile::exists(record.Path("marker")));
}

void WebPageLauncherTest::failedStartLeavesNothing_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("make_file");
  QTest::newRow("no such file") << "absent" << false;
  QTest::newRow("file without execute permission") << "plain" << true;
  // The name "." gives the folder itself, which exists and has its execute bits set, yet cannot be
  // run as a program.
  QTest::newRow("a folder") << "." << false;
}

void WebPageLauncherTest::failedStartLeavesNothing() {
  QFETCH(QString, name);
  QFETCH(bool, make_file);
  QTemporaryDir dir;
  if (make_file) {
    // A file created this way gets no execute permission, so it exists but cannot be started.
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch \"$0.ran\"\n");
  }
  StderrCapture stderr_capture;
  const bool started =
      XdgOpenService::Start(QFile::encodeName(dir.filePath(name)).toStdString(), ProductWebAddress);
  QCOMPARE(stderr_capture.Finish(), QByteArray());
  QVERIFY(!started);
  // A child that could not become the opener must have been reaped before Start returned.
  QVERIFY(NoChildLeft());
}

// A program started with its standard streams closed: the report pipe gets
// the lowest free descriptors, the very ones the opener's streams replace.
// A failed start must still be told from a good one.
void WebPageLauncherTest::startWithClosedStreams() {
  Record record;
  record.Release();
  const std::string opener = QFile::encodeName(opener_dir_.filePath("xdg-open")).toStdString();
  int saved[3];
  for (int stream = 0; stream <= 2; ++stream) {
    // The copies go to 10 or above to leave 0 to 2 free once the streams are closed, and have
    // close-on-exec set so that the opener does not get them.
    saved[stream] = ::fcntl(stream, F_DUPFD_CLOEXEC, 10);
  }
  for (int stream = 0; stream <= 2; ++stream) {
    ::close(stream);
  }
  // Both results are only kept here and checked once the streams are back, since a failing check
  // would have nowhere to print.
  const bool missing_started = XdgOpenService::Start(opener + ".absent", ProductWebAddress);
  const bool started = XdgOpenService::Start(opener, ProductWebAddress);
  for (int stream = 0; stream <= 2; ++stream) {
    ::dup2(saved[stream], stream);
    ::close(saved[stream]);
  }
  QVERIFY(!missing_started);
  QVERIFY(started);
  QVERIFY(NoChildLeft());
  QTRY_COMPARE(record.Calls(), ExpectedCall(ProductWebAddress));
}

void WebPageLauncherTest::missingOpenerIsSilentUntilFound() {
  Record record;
  record.Release();
  // A service of its own, because the platform's one is already bound from the first test and
  // would not search again.
  XdgOpenService service;
  OpenRequest request;
  request.file = ProductWebAddress;

  qputenv("PATH", empty_dir_.path().toLocal8Bit());
  StderrCapture stderr_capture;
  service.Open(request);
  // The second failure and the later success show that a search that found nothing is not
  // remembered; each request searches until one succeeds.
  service.Open(request);
  QCOMPARE(stderr_capture.Finish(), QByteArray());
  QVERIFY(!service.IsBound());
  // The user is told nothing by way of a message window either.
  QVERIFY(QApplication::topLevelWidgets().isEmpty());

  qputenv("PATH", opener_dir_.path().toLocal8Bit() + ':' + original_path_);
  service.Open(request);
  QVERIFY(service.IsBound());
  QTRY_COMPARE(record.Calls(), ExpectedCall(ProductWebAddress));
}

void WebPageLauncherTest::pipelineEndsWithTheProgram_data() {
  QTest::addColumn<bool>("merged");
  QTest::newRow("zoridozo | cat") << false;
  QTest::newRow("zoridozo 2>&1 | cat") << true;
}

// The real program in a pipeline, ended as a session end ends it (SIGTERM:
// one request, then the end). The opener it starts stays until the test
// releases it, as a browser would; the pipeline must end with the program,
// not with the opener.
void WebPageLauncherTest::pipelineEndsWithTheProgram() {
  QFETCH(bool, merged);
  Record record;
  QProcess program;
  QProcess cat;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtime_dir;
  environment.insert("XDG_RUNTIME_DIR", runtime_dir.path());
  environment.insert("PATH", opener_dir_.path());
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(merged ? QProcess::MergedChannels : QProcess::SeparateChannels);
  // cat ends when the last write end of this pipe is closed. An opener that inherited the
  // program's output would keep cat running; in the merged row the same goes for stderr.
  program.setStandardOutputProcess(&cat);
  cat.start(QStringLiteral("cat"), {});
  program.start(QStringLiteral(ZORIDOZO_PROGRAM), {});
  QVERIFY(cat.waitForStarted());
  QVERIFY(program.waitForStarted());

  // The session-end handlers are in place once the program catches SIGTERM.
  const auto catches_sigterm = [&program] {
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("SigCgt:")) {
        // SigCgt is a hexadecimal mask in which bit n - 1 stands for signal n. SIGTERM is 15 on
        // Linux, so a mask of 0000000000004000 has its bit set.
        return (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1))) != 0;
      }
    }
    return false;
  };
  QTRY_VERIFY_WITH_TIMEOUT(catches_sigterm(), 10000);
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  QVERIFY(program.waitForFinished(10000));
  // Had the signal killed the program outright, this would be CrashExit.
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);

  QVERIFY2(cat.waitForFinished(8000), "the pipeline still runs after the program ended");
  // The opener, started just before the end, was asked once and still waits
  // to be let go: the pipeline ended while it held whatever it was given.
  QTRY_VERIFY_WITH_TIMEOUT(record.Calls().contains("streams"), 5000);
  const QByteArray calls = record.Calls();
  // Only the start of the record is compared here, as its last line must still be missing; the
  // whole follows after the release.
  QVERIFY2(calls.startsWith("argc 1\narg " + QByteArray(ProductWebAddress) + '\n'), calls);
  QVERIFY2(!calls.contains("released"), calls);
  QCOMPARE(cat.readAllStandardOutput(), QByteArray());
  record.Release();
  QTRY_COMPARE_WITH_TIMEOUT(record.Calls(), ExpectedCall(ProductWebAddress), 15000);
}

void WebPageLauncherTest::endProgramEndsAtOnce_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<bool>("with_opener");
  // All that the helper may print. The full output is compared, so a line printed after "ending"
  // would fail the test.
  QTest::addColumn<QByteArray>("before");
  QTest::newRow("from a timer, with an opener")
      << "timer" << true << QByteArray("information hide event\nending\n");
  QTest::newRow("from the close event, without an opener")
      << "close" << false << QByteArray("information hide event\nmain close event\nending\n");
}

void WebPageLauncherTest::endProgramEndsAtOnce() {
  QFETCH(QString, mode);
  QFETCH(bool, with_opener);
  QFETCH(QByteArray, before);
  Record record;
  record.Release();

  QProcess helper;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // Without one, Qt itself would warn on stderr.
  QTemporaryDir runtime_dir;
  environment.insert("XDG_RUNTIME_DIR", runtime_dir.path());
  environment.insert("PATH", with_opener ? opener_dir_.path() : empty_dir_.path());
  helper.setProcessEnvironment(environment);
  helper.start(QStringLiteral(END_PROGRAM_HELPER), {mode});
  QVERIFY(helper.waitForFinished(30000));

  QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
  QCOMPARE(helper.exitCode(), 0);
  QCOMPARE(helper.readAllStandardOutput(), before);
  QCOMPARE(helper.readAllStandardError(), QByteArray());
  // The page was asked for before the end, and only once.
  QTRY_COMPARE(record.Calls(), with_opener ? ExpectedCall(ProductWebAddress) : QByteArray());
}

void WebPageLauncherTest::commandLineAnswersWithoutWindowOrPage_data() {
  QTest::addColumn<QString>("argument");
  QTest::addColumn<int>("exit_code");
  QTest::addColumn<QByteArray>("out_start");
  QTest::addColumn<QByteArray>("err_start");
  QTest::newRow("--help") << QStringLiteral("--help") << 0
                          << QByteArray("Usage: zoridozo [--help | --version]") << QByteArray();
  QTest::newRow("--version") << QStringLiteral("--version") << 0
                             << QByteArray("zoridozo (Zoridozo Dovu Devivived Erevavuzid) ")
                             << QByteArray();
  QTest::newRow("unknown option") << QStringLiteral("--bogus") << 2 << QByteArray()
                                  << QByteArray("zoridozo: unrecognised option '--bogus'\n");
}

// The real program, with no display to connect to and no platform named: a
// window or the web page would need one, or start the recording opener,
// which then waits to be released and so is still there after the program
// ended.
void WebPageLauncherTest::commandLineAnswersWithoutWindowOrPage() {
  QFETCH(QString, argument);
  QFETCH(int, exit_code);
  QFETCH(QByteArray, out_start);
  QFETCH(QByteArray, err_start);
  Record record;
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert("PATH", opener_dir_.path() + ':' + QString::fromLocal8Bit(original_path_));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(ZORIDOZO_PROGRAM), {argument});
  QVERIFY(program.waitForFinished(10000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), exit_code);
  const QByteArray out = program.readAllStandardOutput();
  const QByteArray err = program.readAllStandardError();
  QVERIFY2(out.startsWith(out_start) && out.isEmpty() == out_start.isEmpty(), out);
  QVERIFY2(err.startsWith(err_start) && err.isEmpty() == err_start.isEmpty(), err);
  QVERIFY(!ProcessRuns(opener_dir_.filePath("xdg-open")));
  QCOMPARE(record.Calls(), QByteArray());
}

// Makes a main function with a QApplication, which the widgets here need. The .moc include after
// it is needed because a Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(WebPageLauncherTest)

#include "WebPageLauncherTest.moc"
