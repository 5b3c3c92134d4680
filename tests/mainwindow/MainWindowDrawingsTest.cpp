/*
 * Compares what the main window's three drawing buttons produce, pixel by pixel, with drawings
 * made by ReferenceWindow, and tests the warning that replaces a drawing. For each row of texts
 * the picture area's stored image, what it shows and the values left in PlotX, PlotY and Angle
 * must all match the reference. The remaining tests hide and show the window to see that the
 * pictures last, and make sure that a refused drawing leaves the earlier picture alone.
 */
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/mainwindow/MainWindowProbes.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/surface/ImageSurface.h"
#include "ui/textbox/TextBox.h"

class MainWindowDrawingsTest : public QObject {
  Q_OBJECT

 private slots:
  void drawButtons_data();
  void drawButtons();
  void drawingsSurviveExposure();
  void frequencyWarningKeepsThePicture_data();
  void frequencyWarningKeepsThePicture();
};

namespace {

using zoridozo::Blank;
using zoridozo::Find;
using zoridozo::ReferenceWindow;
using zoridozo::Rgb32;
using zoridozo::Shown;

// Tells that a click has led to a repaint. The filter returns false, so the watched widget still
// gets its events and paints as usual.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    paints += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

// Answers the next message box with OK and tells what it showed.
struct MessageBoxAnswer {
  bool seen = false;
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  qsizetype buttons = 0;
  QMessageBox::StandardButtons standard;

  // Has to be called before the click that opens the box, since that click does not return until
  // the box is closed. The timer polls every 10 ms and fires inside the box's own event loop. The
  // callback writes through this, so the answer must outlive the timer, which goes on polling
  // until a box appears.
  void Arm() {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        return;
      }
      seen = true;
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      buttons = box->buttons().size();
      standard = box->standardButtons();
      // A box without an OK button is rejected instead, so that a wrong box ends in failed
      // comparisons and does not hold up the test.
      box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click()
                                              : box->reject();
      // The timer's own callback is still running here, so its deletion is left to the event loop.
      timer->deleteLater();
    });
    timer->start();
  }
};

}  // namespace

void MainWindowDrawingsTest::drawButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("area");
  QTest::addColumn<QString>("af");
  QTest::addColumn<QString>("rf");
  QTest::addColumn<QString>("percT");
  const struct {
    const char* name;
    const char* button;
    const char* area;
    const char* af;
    const char* rf;
    const char* perc_t;
  } rows[] = {
      {"audio, defaults", "AFBtn", "AFPic", "50", "400", "80"},
      {"audio, typed 33", "AFBtn", "AFPic", "33", "400", "80"},
      {"carrier, defaults", "RFBtn", "RFPic", "50", "400", "80"},
      {"carrier, typed 123.5", "RFBtn", "RFPic", "50", "123.5", "80"},
      {"modulated, defaults", "AMBtn", "AMPic", "50", "400", "80"},
      {"modulated, 20 percent", "AMBtn", "AMPic", "50", "400", "20"},
      {"modulated, percentage 0", "AMBtn", "AMPic", "50", "400", ""},
      {"modulated, other texts", "AMBtn", "AMPic", "70", "1 000", "100"},
  };
  for (const auto& [name, button, area, af, rf, perc_t] : rows) {
    QTest::newRow(name) << button << area << af << rf << perc_t;
  }
}

void MainWindowDrawingsTest::drawButtons() {
  QFETCH(QString, button);
  QFETCH(QString, area);
  QFETCH(QString, af);
  QFETCH(QString, rf);
  QFETCH(QString, percT);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Find<zoridozo::TextBox>(window, "AF")->SetText(af);
  Find<zoridozo::TextBox>(window, "RF")->SetText(rf);
  Find<zoridozo::TextBox>(window, "PercT")->SetText(percT);

  ReferenceWindow reference(window);
  auto* target = Find<QPushButton>(window, button);
  // Delivers the paints still pending from showing the window and setting the texts, so that they
  // are not counted as the clicks' doing.
  QCoreApplication::processEvents();
  PaintCounter painted(Find(window, area));
  // Each click draws from scratch, so two show what one drawing does.
  QTest::mouseClick(target, Qt::LeftButton);
  QTest::mouseClick(target, Qt::LeftButton);
  QTRY_VERIFY(painted.paints > 0);
  button == "AFBtn"   ? reference.DrawAudioFrequency()
  : button == "RFBtn" ? reference.DrawRadioFrequency()
                      : reference.DrawModulatedSignal();

  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    auto* pic = Find<zoridozo::PicArea>(window, name);
    if (name != area) {
      QVERIFY2(Blank(pic->Image()), name);
      continue;
    }
    const zoridozo::ImageSurface& expected = reference.Surface(name);
    // Without this check two blank images would pass as equal.
    QVERIFY(!Blank(expected));
    QCOMPARE(pic->Image().Image(), expected.Image());
    QCOMPARE(Shown(*pic), Rgb32(expected.Image()));
  }
  QCOMPARE(window.PlotX, reference.PlotX);
  QCOMPARE(window.PlotY, reference.PlotY);
  QCOMPARE(window.Angle, reference.Angle);
}

void MainWindowDrawingsTest::drawingsSurviveExposure() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  for (const char* button : {"AFBtn", "RFBtn", "AMBtn"}) {
    QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  }
  // The audio wave of 50 Hz reaches y = 1 at x = 18: the top row there.
  const QImage& audio = Find<zoridozo::PicArea>(window, "AFPic")->Image().Image();
  bool top = false;
  // One foreground pixel in the columns 15 to 20 is enough, so the test does not depend on the
  // exact column of the peak.
  for (int x = 15; x <= 20; ++x) {
    top =
        top || audio.pixel(x, 0) == Find<zoridozo::PicArea>(window, "AFPic")->Image().Foreground();
  }
  QVERIFY(top);

  QList<QImage> before;
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    before << Shown(*Find<zoridozo::PicArea>(window, name));
  }
  window.hide();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Paints at once, without waiting for the event loop, so a picture lost while the window was
  // hidden shows up as a difference below.
  window.repaint();
  int n = 0;
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    QCOMPARE(Shown(*Find<zoridozo::PicArea>(window, name)), before[n++]);
  }
}

void MainWindowDrawingsTest::frequencyWarningKeepsThePicture_data() {
  QTest::addColumn<QString>("af");
  QTest::addColumn<QString>("rf");
  QTest::newRow("equal frequencies") << "400"
                                     << "400";
  QTest::newRow("audio above radio") << "500"
                                     << "400";
  // Two equal texts again: with nothing typed, the carrier is not above the audio frequency
  // either.
  QTest::newRow("both empty") << ""
                              << "";
  // 1e999 is beyond the largest double, about 1.8e308. The overflow has to end in the same
  // warning, with the earlier picture kept.
  QTest::newRow("radio overflows") << "50"
                                   << "1e999";
}

void MainWindowDrawingsTest::frequencyWarningKeepsThePicture() {
  QFETCH(QString, af);
  QFETCH(QString, rf);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* am_btn = Find<QPushButton>(window, "AMBtn");
  auto* am_pic = Find<zoridozo::PicArea>(window, "AMPic");
  QTest::mouseClick(am_btn, Qt::LeftButton);
  // A QImage copy shares its pixels only until one side is written to, so this stays the first
  // drawing even if the area is drawn on again.
  const QImage drawn = am_pic->Image().Image();
  QVERIFY(!Blank(am_pic->Image()));
  const float plot_x = window.PlotX;

  Find<zoridozo::TextBox>(window, "AF")->SetText(af);
  Find<zoridozo::TextBox>(window, "RF")->SetText(rf);
  // Declared in the test itself, so it is still alive when the timer's callback fills it in during
  // the click.
  MessageBoxAnswer answer;
  answer.Arm();
  QTest::mouseClick(am_btn, Qt::LeftButton);

  QVERIFY(answer.seen);
  QCOMPARE(answer.text, QString("Radio Frequency must be high than the Audio Frequency"));
  QCOMPARE(answer.title, QString("Error!"));
  QCOMPARE(answer.icon, QMessageBox::Warning);
  QCOMPARE(answer.buttons, 1);
  QCOMPARE(answer.standard, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(am_pic->Image().Image(), drawn);
  QCOMPARE(window.PlotX, plot_x);
}

QTEST_MAIN(MainWindowDrawingsTest)

#include "MainWindowDrawingsTest.moc"
