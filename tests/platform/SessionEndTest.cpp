#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "tests/support/RecordingOpenService.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/SessionEnd.h"

class SessionEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void signalClosesTheWindow_data();
  void signalClosesTheWindow();
  void signalEndsTheProgram_data();
  void signalEndsTheProgram();

 private:
  zoridozo::frmVudavaduZiviVI window_;
};

Q_DECLARE_METATYPE(QList<int>)

namespace {

// The lines the recording opener has written.
QStringList Recorded(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

void SessionEndTest::initTestCase() {
  zoridozo::CloseOnSessionEnd(&window_);
}

// The two signals of a session end, one after the other or the same one
// alone, on a loop that answers: one orderly close.
void SessionEndTest::signalClosesTheWindow_data() {
  QTest::addColumn<QList<int>>("sent");
  QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
  QTest::newRow("SIGHUP") << QList<int>{SIGHUP};
  QTest::newRow("SIGTERM then SIGHUP") << QList<int>{SIGTERM, SIGHUP};
  QTest::newRow("SIGHUP then SIGTERM") << QList<int>{SIGHUP, SIGTERM};
}

void SessionEndTest::signalClosesTheWindow() {
  QFETCH(QList<int>, sent);
  zoridozo::RecordingOpenService launcher;
  window_.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window_));
  // Closing destroys the native window, so its handle is read before.
  const auto owner = static_cast<quintptr>(window_.winId());
  for (const int signal : sent) {
    QCOMPARE(::raise(signal), 0);
  }
  QTRY_VERIFY(!window_.isVisible());
  QTest::qWait(20);
  QCOMPARE(launcher.requests.size(), std::size_t{1});
  QCOMPARE(launcher.requests.front().owner, owner);
  QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
}

// The program with a loop that answers, or one that is blocked, signalled as
// a session end does, by a user sending SIGTERM again, or both: it ends,
// orderly (exit status 0) when its loop answers and by the signal's default
// action otherwise, and either way after exactly one request to the opener.
void SessionEndTest::signalEndsTheProgram_data() {
  QTest::addColumn<bool>("blocked");
  QTest::addColumn<QList<int>>("sent");
  QTest::addColumn<int>("ended_by");  // 0: exit status 0
  QTest::newRow("SIGTERM, loop answers") << false << QList<int>{SIGTERM} << 0;
  QTest::newRow("SIGTERM and SIGHUP, loop answers") << false << QList<int>{SIGTERM, SIGHUP} << 0;
  QTest::newRow("SIGTERM, loop blocked") << true << QList<int>{SIGTERM} << SIGTERM;
  QTest::newRow("SIGHUP, loop blocked") << true << QList<int>{SIGHUP} << SIGHUP;
  QTest::newRow("SIGTERM twice, loop blocked") << true << QList<int>{SIGTERM, SIGTERM} << SIGTERM;
  QTest::newRow("SIGHUP then SIGTERM twice, loop blocked")
      << true << QList<int>{SIGHUP, SIGTERM, SIGTERM} << SIGTERM;
}

void SessionEndTest::signalEndsTheProgram() {
  QFETCH(bool, blocked);
  QFETCH(QList<int>, sent);
  QFETCH(int, ended_by);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString record = folder.filePath(QStringLiteral("requests"));
  const QString opener = folder.filePath(QStringLiteral("xdg-open"));
  {
    QFile script(opener);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$1\" >> \"$ZORIDOZO_RECORD\"\n");
  }
  QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PATH"),
                     folder.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
  environment.insert(QStringLiteral("ZORIDOZO_RECORD"), record);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(QStringLiteral(SESSION_END_HELPER),
                blocked ? QStringList{QStringLiteral("blocked")} : QStringList{});
  QVERIFY(program.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT((program.waitForReadyRead(10), program.canReadLine()), 30000);
  QCOMPARE(program.readLine(), QByteArray("ready\n"));
  for (const int signal : sent) {
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
  }
  if (!program.waitForFinished(15000)) {
    program.kill();
    program.waitForFinished();
    QFAIL("the program did not end");
  }
  if (ended_by == 0) {
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  } else {
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(program.exitCode(), ended_by);
  }
  // The opener runs on its own after the program has started it.
  QTRY_COMPARE_WITH_TIMEOUT(Recorded(record).size(), 1, 15000);
  QTest::qWait(300);
  QCOMPARE(Recorded(record), QStringList{QStringLiteral("http://www.example.com")});
}

QTEST_MAIN(SessionEndTest)

#include "SessionEndTest.moc"
