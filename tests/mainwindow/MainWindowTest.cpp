/*
 * Drives the main window through Qt's test and window-system interfaces and checks its look,
 * keyboard, drawings, modal windows and ways of ending. Each test builds and shows a window of its
 * own and finds controls by object name. Expected pictures come from a reference that runs the
 * same drawing on blank surfaces. A click that opens a modal window does not return until that
 * window is gone, so timers are armed before the click and do their work from inside the modal
 * event loop. Tests about requests and ending build a recording service before the window and read
 * its records afterwards.
 */
#include <qpa/qwindowsysteminterface.h>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "signal/Numeric.h"
#include "signal/StandInWindow.h"
#include "tests/support/RecordingOpenService.h"
#include "ui/about/AboutWindows.h"
#include "ui/mainwindow/PercentBox.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/platform/BlockedWindowRequests.h"
#include "ui/surface/ImageSurface.h"
#include "ui/textbox/TextBox.h"

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it runs ahead of the slot it is named after and fills the table from which that
// slot fetches one row per run, by column name.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowFrame();
  void controls_data();
  void controls();
  void textsFitTheirSentences_data();
  void textsFitTheirSentences();
  void stacking_data();
  void stacking();
  void tabOrderRoundTrip();
  void pictureAreaShowsNoFocusMark();
  void keysThatDoNothing_data();
  void keysThatDoNothing();
  void enterClicksTheFocusedButton_data();
  void enterClicksTheFocusedButton();
  void resizeRule_data();
  void resizeRule();
  void drawButtons_data();
  void drawButtons();
  void drawingsSurviveExposure();
  void accessKeyRDrawsTheRadioFrequency();
  void frequencyWarningKeepsThePicture_data();
  void frequencyWarningKeepsThePicture();
  void informationWindowsLeaveTheWindowAlone_data();
  void informationWindowsLeaveTheWindowAlone();
  void idleTimeDoesTheInformationWindowsFontWork();
  void clickAfterAModalWindowOpensDoesNothing_data();
  void clickAfterAModalWindowOpensDoesNothing();
  void pressOnAHiddenWindowDoesNothing_data();
  void pressOnAHiddenWindowDoesNothing();
  void modalWindowsBelongToTheMainWindow_data();
  void modalWindowsBelongToTheMainWindow();
  void closeWhileModalEndsOnce_data();
  void closeWhileModalEndsOnce();
#if defined(Q_OS_UNIX)
  // On Windows an information window has no minimise box and goes with the
  // window that owns it, and a blocked main window is disabled: no press or
  // activation of it reaches the program.
  void blockedWindowBringsModalBack_data();
  void blockedWindowBringsModalBack();
#endif
  void blockedCloseTakesOnlyTheMainWindow_data();
  void blockedCloseTakesOnlyTheMainWindow();
  void leavingOpensThePageOnceThenEnds_data();
  void leavingOpensThePageOnceThenEnds();
  void leavingWithoutAServiceStillEnds();
};

namespace {

// Searches direct children only. A wrong name or a control of another type gives nullptr, so
// callers that dereference the result at once depend on the control being there under that type.
template <class T = QWidget>
T* Find(const QWidget& window, const QString& name) {
  return window.findChild<T*>(name, Qt::FindDirectChildrenOnly);
}

// A surface made like the picture area's, blank.
zoridozo::ImageSurface Twin(const zoridozo::PicArea& pic) {
  // The size goes in device-independent units with the ratio beside it, so that the twin can match
  // the area's image pixel for pixel on a scaled screen too.
  const zoridozo::ImageSurface& surface = pic.Image();
  zoridozo::ImageSurface twin(surface.Image().deviceIndependentSize().toSize(),
                              surface.Image().devicePixelRatio(), surface.Background(),
                              surface.Foreground());
  // The constructor is given the image's size only; the width the surface reports is a separate
  // value and has to be carried over by hand.
  twin.SetWidth(surface.Width());
  return twin;
}

// Blank surfaces made like a window's picture areas.
struct ReferenceAreas {
  // The twins take the sizes the areas have at this moment. The areas are 665 wide until the
  // window is first displayed and 664 after it, so a reference is built after the show; one built
  // earlier would differ from the drawn picture in size.
  explicit ReferenceAreas(const QWidget& window)
      : af_pic(Twin(*Find<zoridozo::PicArea>(window, "AFPic"))),
        rf_pic(Twin(*Find<zoridozo::PicArea>(window, "RFPic"))),
        am_pic(Twin(*Find<zoridozo::PicArea>(window, "AMPic"))) {}

  zoridozo::ImageSurface af_pic;
  zoridozo::ImageSurface rf_pic;
  zoridozo::ImageSurface am_pic;
};

std::string Text(const QWidget& window, const QString& box) {
  return Find<zoridozo::TextBox>(window, box)->Text().toStdString();
}

// The drawings run on surfaces of their own, with the texts of a window.
class ReferenceWindow final : private ReferenceAreas, public zoridozo::StandInWindow {
 public:
  // ReferenceAreas stands first in the base list and is therefore constructed before
  // StandInWindow, which is handed its surfaces. The three box texts are read here, once: a test
  // that changes a box has to do so before it builds the reference.
  explicit ReferenceWindow(const QWidget& window)
      : ReferenceAreas(window),
        StandInWindow(af_pic, rf_pic, am_pic, Text(window, "AF"), Text(window, "RF"),
                      Text(window, "PercT")) {}

  // Any name other than the first two gives am_pic; there is no answer for an unknown name.
  zoridozo::ImageSurface& Surface(const QString& name) {
    return name == "AFPic" ? af_pic : name == "RFPic" ? rf_pic : am_pic;
  }
};

// Stops at the first pixel that differs and compares whole QRgb values, alpha included. An image
// without pixels counts as blank, and so does one drawn on in the background colour alone, which
// is why tests that compare pictures also check that the expected one is not blank.
bool Blank(const zoridozo::ImageSurface& surface) {
  const QImage& image = surface.Image();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != surface.Background()) {
        return false;
      }
    }
  }
  return true;
}

// The parameter is a copy, so resetting its ratio leaves the caller's image as it was. The common
// format matters because QImage's comparison does not treat images of different formats as a plain
// match of their pixels.
QImage Rgb32(QImage image) {
  image.setDevicePixelRatio(1);
  return image.convertToFormat(QImage::Format_RGB32);
}

// What the area shows inside its border.
QImage Shown(zoridozo::PicArea& pic) {
  // grab() runs the widget's own painting, so this tests what is painted and not just what the
  // surface holds. Cutting 1 pixel from each side turns 664 by 89 into 662 by 87, which is the
  // size of the area's image, so the two can be compared directly.
  return Rgb32(pic.grab(pic.rect().adjusted(1, 1, -1, -1)).toImage());
}

// Counts the paint events sent to one widget from the moment it is built. Paints still pending
// from an earlier show would be counted as well, so the event queue is emptied before a counter is
// made.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    paints += event->type() == QEvent::Paint ? 1 : 0;
    // Returning false passes the event on, so the watched widget still paints as usual.
    return false;
  }
};

// Answers the next message box with OK and tells what it showed.
struct MessageBoxAnswer {
  // These fields keep their defaults until a box has been answered, so `seen` has to be checked
  // before the others mean anything.
  bool seen = false;
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  qsizetype buttons = 0;
  QMessageBox::StandardButtons standard;

  // Call this before the click that opens the box, because that click does not return until the
  // box is closed. The timer has no parent, writes through `this` and keeps polling until it has
  // met a message box, so the object has to live at least until then.
  void Arm() {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Also taken when a modal window of another kind is up: that one is left alone and the
      // polling goes on.
      if (box == nullptr) {
        return;
      }
      // Everything is read before the box is closed, since its owner may destroy it as soon as its
      // show returns.
      seen = true;
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      buttons = box->buttons().size();
      standard = box->standardButtons();
      // Clicking OK ends the box's event loop and lets the blocked click return. A box without an
      // OK button is rejected instead, so that the test goes on to a failed comparison and does
      // not hang.
      box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click()
                                              : box->reject();
      timer->deleteLater();
    });
    timer->start();
  }
};

// Runs `action` once on the first modal window other than `window` that
// shows up, from inside its modal show, then hides that window so that the
// show returns.
void WhenModal(QWidget& window, std::function<void(QWidget*)> action) {
  // The window is the timer's parent, so a timer that never meets a modal window goes away with
  // the window. The action is copied into the lambda because it runs after this function has
  // returned; what the action itself refers to has to outlive the modal show.
  auto* timer = new QTimer(&window);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [&window, timer, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == &window) {
      return;
    }
    // Stopped before the action runs: some actions wait in an event loop of their own, and another
    // timeout in there would start the same action a second time.
    timer->stop();
    timer->deleteLater();
    action(modal);
    // The action may have closed the modal window already, and hiding it again then changes
    // nothing; but the object still has to exist at this point.
    modal->hide();
  });
  timer->start();
}

// Starts a click of `target` by `route`: its access key or the screen
// reader's press action, which both click 100 ms later, or a click queued
// for the next turn of the event loop.
void StartClick(QWidget& window, QPushButton* target, const QString& route) {
  // The key is taken from the caption: "&Exit" gives Alt+E and "Draw &Radio Frequency" gives
  // Alt+R. It suits only buttons whose key is their own. Alt+A is shared by four buttons, and Qt
  // reports a shared key as ambiguous, so the rows with this route use RFBtn and cmdExit.
  if (route == "access key") {
    QTest::keySequence(&window, QKeySequence::mnemonic(target->text()));
  } else if (route == "AT press") {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(target);
    // A failed check returns from this helper only. The calling test goes on, with the failure
    // already recorded.
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  } else {
    // The call is posted, not made here, so it runs in whichever event loop turns next. When a
    // modal window opens first, that is the modal window's loop.
    QMetaObject::invokeMethod(target, "click", Qt::QueuedConnection);
  }
}

// Watches for modal windows other than `window` while it lives: it records
// each one as it shows and hides it again, a window shown over another at
// once, the first only after `target` has been released by the click under
// test (or after a few seconds, so that a fault fails instead of hanging).
class ModalWatch final {
 public:
  // Build the watch before the click under test starts, or its release could be missed. `released`
  // is emitted just ahead of `clicked` within the same click, so `landed` is already set when the
  // button's handler runs. The timer is the context of both connections, so they end with the
  // watch.
  ModalWatch(QWidget& window, QPushButton* target) {
    QObject::connect(target, &QAbstractButton::released, &timer_, [this] { landed = true; });
    // The 5 second limit counts from here, from the building of the watch, and not from the
    // showing of the first window.
    since_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, &window] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal == &window) {
        return;
      }
      // A window seen at several polls is listed once. The entries are QPointers, so a destroyed
      // window turns to null in the list and is not mistaken for a later one made at the same
      // address.
      if (!seen_.contains(modal)) {
        seen_.append(modal);
        shown.append(QString::fromLatin1(modal->metaObject()->className()));
      }
      // The first window stays up until the click has landed, so that the click really arrives
      // while a modal window is open. A second one is hidden at the first poll that meets it; it
      // has been listed by then, which is enough for the test to fail.
      if (modal != seen_.front() || landed || since_.elapsed() > 5000) {
        modal->hide();
      }
    });
    timer_.start();
  }

  QStringList shown;    // the class of each modal window, in the order they showed
  bool landed = false;  // the click under test has come

 private:
  QTimer timer_;
  QElapsedTimer since_;
  // The list has at least one entry whenever front() is read, because the current window is
  // appended just before.
  QList<QPointer<QWidget>> seen_;
};

// The three modal windows and the buttons that show them (the warning with
// the audio frequency above the radio frequency).
constexpr std::pair<const char*, const char*> ModalWindows[] = {
    {"product window", "cmdAboutProduct"},
    {"author window", "Command1"},
    {"frequency warning", "AMBtn"},
};

}  // namespace

// Checks the window's starting state first and its frame and size after the show, since the size
// is only settled once the window has been exposed.
void MainWindowTest::windowFrame() {
  zoridozo::frmVudavaduZiviVI window;
  QCOMPARE(window.objectName(), QString("frmVudavaduZiviVI"));
  QCOMPARE(window.windowTitle(), QString("Zoridozo Dovu Devivived Erevavuzid"));
  // Compared as bits, because QCOMPARE on two floats accepts values that are merely close. A
  // constant one step away in the last place fails here.
  QCOMPARE(std::bit_cast<std::uint32_t>(window.Pi), 0x40490FDBU);
  QCOMPARE(window.Angle, 0.0F);
  QCOMPARE(window.PlotX, 0.0F);
  QCOMPARE(window.PlotY, 0.0F);

  const Qt::WindowFlags flags = window.windowFlags();
  QVERIFY(flags.testFlag(Qt::Window));
  // This hint turns off the default title bar set, so the title, system menu and close hints have
  // to be present on their own, and the two absent boxes below are absent by choice.
  QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
  QVERIFY(flags.testFlag(Qt::WindowTitleHint));
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(window.size(), QSize(679, 486));
  // An equal minimum and maximum fix the client size. A test that wants another width has to move
  // both limits, as setFixedSize() does.
  QCOMPARE(window.minimumSize(), QSize(679, 486));
  QCOMPARE(window.maximumSize(), QSize(679, 486));

  // Read from the application's palette at run time, so the check holds under whatever colours the
  // platform supplies.
  const QColor face = QApplication::palette().color(QPalette::Button);
  QCOMPARE(window.backgroundRole(), QPalette::Button);
  QVERIFY(window.autoFillBackground());
  QCOMPARE(window.palette().color(QPalette::Button), face);
  // A spot where no control lies.
  QCOMPARE(window.grab().toImage().pixelColor(4, 480), face);

  QVERIFY(!window.windowIcon().isNull());
  QVERIFY(window.windowIcon().availableSizes().contains(QSize(32, 32)));
}

// Each row's name is the control's object name, and the test looks the control up by it. A renamed
// control therefore needs its row renamed as well.
void MainWindowTest::controls_data() {
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<QColor>("foreground");
  QTest::addColumn<int>("pixelSize");  // 0: the control shows no text
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QKeySequence>("accessKey");
  QTest::addColumn<QString>("accessibleName");

  // These colours are the system's and may differ between machines; the ones written as numbers in
  // the rows are fixed and must not follow the system.
  const QPalette system = QApplication::palette();
  const QColor window_text = system.color(QPalette::WindowText);
  const QColor face = system.color(QPalette::Button);
  const QColor button_text = system.color(QPalette::ButtonText);
  const QColor box_back = system.color(QPalette::Base);
  const QColor box_text = system.color(QPalette::Text);
  // The runs of blanks make room inside a label for the edit box that lies over it. Their lengths
  // count: one blank more or fewer moves the unit behind the box.
  const QString blanks15(15, ' '), blanks14(14, ' '), blanks10(10, ' ');
  const auto alt = [](Qt::Key key) { return QKeySequence(Qt::ALT | key); };

  // Picture areas as they are after start-up: 664 wide.
  QTest::newRow("AFPic") << QRect(8, 8, 664, 89) << QColor(0xFFE0C0) << window_text << 0 << false
                         << QString() << QKeySequence() << "Audio frequency waveform";
  // QColor built from such a number ignores the alpha byte and is opaque: 0xFFE0C0 is red 255,
  // green 224, blue 192.
  QTest::newRow("RFPic") << QRect(8, 136, 664, 89) << QColor(0xFFE0C0) << window_text << 0 << false
                         << QString() << QKeySequence() << "Radio frequency waveform";
  QTest::newRow("AMPic") << QRect(8, 264, 664, 177) << QColor(0xC0FFC0) << window_text << 0 << false
                         << QString() << QKeySequence() << "Amplitude modulated waveform";
  QTest::newRow("AFBtn") << QRect(240, 100, 257, 33) << QColor(0xFFC080) << button_text << 11
                         << true << "Draw &Audio Frequency" << alt(Qt::Key_A)
                         << "Draw Audio Frequency";
  QTest::newRow("RFBtn") << QRect(240, 228, 257, 33) << QColor(0xFFC080) << button_text << 11
                         << true << "Draw &Radio Frequency" << alt(Qt::Key_R)
                         << "Draw Radio Frequency";
  // The caption and the accessible name are compared separately and letter for letter, so a change
  // to one of them does not call for the same change to the other.
  QTest::newRow("AMBtn") << QRect(240, 448, 257, 33) << QColor(0x00FF00) << button_text << 11
                         << true << "Draw &Amplitue Modulated Signal" << alt(Qt::Key_A)
                         << "Draw Amplitude Modulated Signal";
  QTest::newRow("AF") << QRect(160, 104, 33, 19) << box_back << box_text << 13 << true << "50"
                      << QKeySequence() << "Audio frequency in hertz";
  // The label runs from x = 16 to 225 and the box of the row above from 160 to 193, so the box
  // lies wholly over the label. The accessible name has a single blank where the caption has
  // fifteen.
  QTest::newRow("Label1") << QRect(16, 104, 209, 17) << face << QColor(0xC04000) << 13 << true
                          << "Audio Frequency:" + blanks15 + "Hz" << QKeySequence()
                          << "Audio Frequency: Hz";
  QTest::newRow("RF") << QRect(160, 232, 33, 19) << box_back << box_text << 13 << true << "400"
                      << QKeySequence() << "Radio frequency in hertz";
  QTest::newRow("Label2") << QRect(16, 232, 217, 17) << face << QColor(0xC04000) << 13 << true
                          << "Radio Frequency:" + blanks14 + "Hz" << QKeySequence()
                          << "Radio Frequency: Hz";
  QTest::newRow("PercT") << QRect(184, 448, 33, 19) << box_back << box_text << 13 << true << "80"
                         << QKeySequence() << "Percentage modulation";
  QTest::newRow("Label3") << QRect(16, 448, 233, 17) << face << QColor(0x008000) << 13 << true
                          << "Percentage Modulation:" + blanks10 + "%" << QKeySequence()
                          << "Percentage Modulation: %";
  // The three buttons from here on are checked to be not bold, unlike the drawing buttons with the
  // same pixel size.
  QTest::newRow("cmdExit") << QRect(512, 448, 153, 33) << QColor(0xFF8080) << button_text << 11
                           << false << "&Exit" << alt(Qt::Key_E) << "Exit";
  QTest::newRow("cmdAboutProduct")
      << QRect(504, 100, 153, 33) << QColor(0xC0C0FF) << button_text << 11 << false
      << "&About Product" << alt(Qt::Key_A) << "About Product";
  QTest::newRow("Command1") << QRect(504, 228, 153, 33) << QColor(0xC0C0FF) << button_text << 11
                            << false << "&About Programmer" << alt(Qt::Key_A) << "About Programmer";
}

void MainWindowTest::controls() {
  QFETCH(QRect, geometry);
  QFETCH(QColor, background);
  QFETCH(QColor, foreground);
  QFETCH(int, pixelSize);
  QFETCH(bool, bold);
  QFETCH(QString, caption);
  QFETCH(QKeySequence, accessKey);
  QFETCH(QString, accessibleName);

  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Found as a plain QWidget, so that one test serves controls of every kind; the casts below then
  // choose the checks that suit the kind.
  QWidget* control = Find(window, QTest::currentDataTag());
  QVERIFY(control != nullptr);
  QCOMPARE(control->geometry(), geometry);
  QCOMPARE(control->accessibleName(), accessibleName);
  // Rows with size 0 are the picture areas, which show no text, so their font is left unchecked.
  if (pixelSize != 0) {
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
  }

  // Grabbed before the checks below change anything: the box branch replaces the control's text
  // later on.
  const QImage painted = Rgb32(control->grab().toImage());
  if (auto* pic = qobject_cast<zoridozo::PicArea*>(control)) {
    QCOMPARE(QColor(pic->Image().Background()), background);
    QCOMPARE(QColor(pic->Image().Foreground()), foreground);
    // The width includes the border: an area with a geometry of 664 reports 664, although its
    // image is only 662 wide.
    QCOMPARE(pic->Width(), static_cast<float>(geometry.width()));
    QCOMPARE(pic->focusPolicy(), Qt::StrongFocus);
    // Empty inside, framed by a line in the window-text colour.
    QVERIFY(Blank(pic->Image()));
    QCOMPARE(painted.pixelColor(geometry.width() / 2, geometry.height() / 2), background);
    // Two opposite corners stand for the frame: (0, 0) and, for a 664 by 89 area, (663, 88).
    QCOMPARE(painted.pixelColor(0, 0), foreground);
    QCOMPARE(painted.pixelColor(geometry.width() - 1, geometry.height() - 1), foreground);
  } else if (auto* button = qobject_cast<QPushButton*>(control)) {
    QCOMPARE(button->palette().color(QPalette::Button), background);
    QCOMPARE(button->palette().color(QPalette::ButtonText), foreground);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->shortcut(), accessKey);
    // In a dialog either flag would let Enter press this button while the focus is elsewhere,
    // which is what the keyboard tests rule out.
    QVERIFY(!button->autoDefault());
    QVERIFY(!button->isDefault());
  } else if (auto* box = qobject_cast<zoridozo::TextBox*>(control)) {
    QCOMPARE(box->palette().color(QPalette::Base), background);
    QCOMPARE(box->palette().color(QPalette::Text), foreground);
    QCOMPARE(box->Text(), caption);
    // No length limit: far past a line edit's default of 32767.
    const QString long_text(100000, QLatin1Char('7'));
    // Selecting first makes the insertion replace the old text; without it the new text would be
    // joined to the old and the comparison below would fail.
    box->SelectAll();
    box->Insert(long_text);
    QCOMPARE(box->Text(), long_text);
    // Both ways round: the box named PercT has to be a PercentBox, and the other boxes must not be
    // one.
    QCOMPARE(qobject_cast<zoridozo::PercentBox*>(box) != nullptr,
             QTest::currentDataTag() == QString("PercT"));
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->palette().color(label->backgroundRole()), background);
    QCOMPARE(label->palette().color(label->foregroundRole()), foreground);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    // The mask drops the vertical flags, so only the horizontal half of the alignment is fixed
    // here.
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Past the end of its text the label is filled with the button face.
    QCOMPARE(painted.pixelColor(geometry.width() - 2, geometry.height() - 2), background);
  } else {
    // Reached when a control is none of the four kinds, so a new kind cannot pass without checks
    // of its own.
    QFAIL("unexpected kind of control");
  }
}

// The box must hide the label's blanks only: the words before them end left
// of the box, and "Hz" or "%" starts right of it and is drawn where nothing
// covers the label.
void MainWindowTest::textsFitTheirSentences_data() {
  // The row's name is the label; the columns name the box that lies over it and the words on
  // either side of the blanks.
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::newRow("Label1") << "AF"
                          << "Audio Frequency:"
                          << "Hz";
  QTest::newRow("Label2") << "RF"
                          << "Radio Frequency:"
                          << "Hz";
  QTest::newRow("Label3") << "PercT"
                          << "Percentage Modulation:"
                          << "%";
}

// Measures where the words fall with the label's own font and compares this with the geometry of
// the box and of any other control that covers the label. All positions are in the window's
// coordinates.
void MainWindowTest::textsFitTheirSentences() {
  QFETCH(QString, box);
  QFETCH(QString, before);
  QFETCH(QString, after);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* label = Find<QLabel>(window, QTest::currentDataTag());
  QWidget* edit = Find(window, box);
  if (label == nullptr || edit == nullptr) {
    QFAIL("label or box missing");
  }
  // QFontInfo tells the family really in use, not the one asked for. The positions below depend on
  // that font's widths, so a substitute is reported here first and not as a puzzling overlap.
  QCOMPARE(QFontInfo(label->font()).family(), QString("Liberation Sans"));

  const QString caption = label->text();
  QVERIFY(caption.startsWith(before) && caption.endsWith(after));
  const QFontMetricsF metrics(label->font());
  // Where the first letter starts: the label's place in the window, the inset of its contents and
  // its margin.
  const qreal origin = label->x() + label->contentsRect().left() + label->margin();
  const qreal before_ends = origin + metrics.horizontalAdvance(before);
  // The caption without its last word, blanks included, is as wide as the distance to that word.
  // For "Hz" two characters are cut, for "%" one.
  const qreal after_starts = origin + metrics.horizontalAdvance(caption.chopped(after.size()));
  const qreal after_ends = origin + metrics.horizontalAdvance(caption);

  // Whatever covers the label's right end hides that part of it.
  qreal visible_right = label->geometry().right() + 1;
  // Label3 shows the case: it ends at 16 + 233 = 249, but AMBtn covers it from x = 240, so the
  // visible end becomes 240. The box itself is left out because it is meant to cover the label.
  for (QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other != label && other != edit && other->geometry().intersects(label->geometry())) {
      visible_right = std::min<qreal>(visible_right, other->x());
    }
  }
  QCOMPARE(edit->y(), label->y());
  QVERIFY2(before_ends < edit->x(), qPrintable(QString::number(before_ends)));
  // QRect::right() is x + width - 1, hence the added 1. For PercT the box ends at 184 + 33 = 217,
  // so the percent sign has to start beyond 217 and, by the next check, end no later than 240.
  QVERIFY2(after_starts > edit->geometry().right() + 1, qPrintable(QString::number(after_starts)));
  QVERIFY2(after_ends <= visible_right, qPrintable(QString::number(after_ends)));
}

// The points are chosen where two controls overlap, or just beside such a place, so that a changed
// stacking order gives another name.
void MainWindowTest::stacking_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QString>("topmost");
  // x = 244 lies inside Label3, which ends at 249, and inside AMBtn, which starts at 240.
  QTest::newRow("Label3's right end under AMBtn") << QPoint(244, 456) << "AMBtn";
  QTest::newRow("AF over Label1's blanks") << QPoint(176, 112) << "AF";
  QTest::newRow("RF over Label2's blanks") << QPoint(176, 240) << "RF";
  QTest::newRow("PercT over Label3's blanks") << QPoint(200, 456) << "PercT";
  QTest::newRow("Label1's words") << QPoint(40, 110) << "Label1";
  // x = 230 lies between the end of PercT at 217 and the start of AMBtn at 240, the strip where
  // the label shows through.
  QTest::newRow("Label3's percent sign") << QPoint(230, 456) << "Label3";
}

void MainWindowTest::stacking() {
  QFETCH(QPoint, point);
  QFETCH(QString, topmost);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // childAt() gives the innermost visible child at the point, which is the widget a mouse press
  // there would go to.
  QWidget* found = window.childAt(point);
  QVERIFY(found != nullptr);
  QCOMPARE(found->objectName(), topmost);
}

// Goes once round the whole tab chain and then one step back across its joint. The window has to
// be active first, since without an active window there is no focus widget to send keys to.
void MainWindowTest::tabOrderRoundTrip() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QCOMPARE(QApplication::focusWidget(), Find(window, "AFPic"));

  // Twelve steps for twelve controls: the walk starts on AFPic, so the name stands last and shows
  // that the chain closes.
  const QStringList expected = {"RFPic",    "AMPic", "AFBtn", "RFBtn",   "AMBtn",
                                "AF",       "RF",    "PercT", "cmdExit", "cmdAboutProduct",
                                "Command1", "AFPic"};
  QStringList visited;
  for (qsizetype step = 0; step < expected.size(); ++step) {
    // The key goes to the widget that has the focus at that moment, so a box that kept Tab for
    // itself would show up as the same name twice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, expected);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command1"));
}

// Grabs the same area with and without the focus and expects equal pictures. The hasFocus() checks
// on both sides make sure that the focus really moved, or the comparison would prove nothing.
void MainWindowTest::pictureAreaShowsNoFocusMark() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  auto* pic = Find<zoridozo::PicArea>(window, "AFPic");
  QVERIFY(pic->hasFocus());
  const QImage focused = Rgb32(pic->grab().toImage());
  Find(window, "RFPic")->setFocus();
  QVERIFY(!pic->hasFocus());
  QCOMPARE(Rgb32(pic->grab().toImage()), focused);
}

// No default or cancel button: Enter presses only the button that has the
// focus, and picture areas ignore keys.
void MainWindowTest::keysThatDoNothing_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::newRow("Return in AF") << "AF" << int(Qt::Key_Return);
  QTest::newRow("keypad Enter in PercT") << "PercT" << int(Qt::Key_Enter);
  QTest::newRow("Return on AFPic") << "AFPic" << int(Qt::Key_Return);
  QTest::newRow("keypad Enter on AMPic") << "AMPic" << int(Qt::Key_Enter);
  QTest::newRow("Escape on cmdExit") << "cmdExit" << int(Qt::Key_Escape);
  QTest::newRow("Escape on AFPic") << "AFPic" << int(Qt::Key_Escape);
  QTest::newRow("Space on AFPic") << "AFPic" << int(Qt::Key_Space);
  QTest::newRow("Delete on AMPic") << "AMPic" << int(Qt::Key_Delete);
  QTest::newRow("Down on RFPic") << "RFPic" << int(Qt::Key_Down);
}

// Sends one key to a focused control and expects no drawing, no request, no end and no change of
// focus.
void MainWindowTest::keysThatDoNothing() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QWidget* target = Find(window, focus);
  target->setFocus();
  // A real keypad Enter carries the keypad modifier, so the simulated one does too.
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  // Gives a click that was merely queued by the key the chance to run before the checks.
  QCoreApplication::processEvents();
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    QVERIFY2(Blank(Find<zoridozo::PicArea>(window, name)->Image()), name);
  }
  QVERIFY(launcher.requests.empty());
  QVERIFY(launcher.requests_at_ends.empty());
  QVERIFY(window.isVisible());
  QCOMPARE(QApplication::focusWidget(), target);
}

// The outcome column holds one of three kinds of value, which the test tells apart: the name of
// the area drawn on, the word "leaves", or an object name that starts with "frm".
void MainWindowTest::enterClicksTheFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("outcome");  // the area drawn, "leaves", or the window shown
  for (const auto& [button, area] :
       {std::pair{"AFBtn", "AFPic"}, std::pair{"RFBtn", "RFPic"}, std::pair{"AMBtn", "AMPic"}}) {
    // addRow() formats the row name, so each button gets two rows that differ only in the key and
    // its name.
    QTest::addRow("Return on %s", button) << button << int(Qt::Key_Return) << area;
    QTest::addRow("keypad Enter on %s", button) << button << int(Qt::Key_Enter) << area;
  }
  QTest::newRow("Return on cmdExit") << "cmdExit" << int(Qt::Key_Return) << "leaves";
  QTest::newRow("keypad Enter on cmdAboutProduct")
      << "cmdAboutProduct" << int(Qt::Key_Enter) << "frmAboutProduct";
  QTest::newRow("Return on Command1") << "Command1" << int(Qt::Key_Return) << "frmAboutProgrammer";
}

// Presses Enter on a focused button and checks the one outcome that belongs to it. The rows that
// leave or show a window return early; the drawing rows go on to compare all three areas.
void MainWindowTest::enterClicksTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(QString, outcome);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  ReferenceWindow reference(window);
  auto* target = Find<QPushButton>(window, button);
  target->setFocus();
  QString shown;
  // Armed for every row, also those that should show no window. If one does show there, it is
  // hidden and the key press returns, so the test cannot hang on it.
  WhenModal(window, [&shown](QWidget* modal) { shown = modal->objectName(); });
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  QCoreApplication::processEvents();

  QVERIFY(!target->isDefault());
  if (outcome == "leaves") {
    // A single entry with the value 1: the end came once, when one request had already been made.
    QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
    return;
  }
  QVERIFY(launcher.requests.empty());
  if (outcome.startsWith("frm")) {
    QCOMPARE(shown, outcome);
    return;
  }
  // Only the drawing that belongs to the button is run on the reference; its other two surfaces
  // stay blank.
  button == "AFBtn"   ? reference.DrawAudioFrequency()
  : button == "RFBtn" ? reference.DrawRadioFrequency()
                      : reference.DrawModulatedSignal();
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    const zoridozo::ImageSurface& drawn = Find<zoridozo::PicArea>(window, name)->Image();
    if (name == outcome) {
      QCOMPARE(drawn.Image(), reference.Surface(name).Image());
    } else {
      QVERIFY2(Blank(drawn), name);
    }
  }
}

// An area is 15 narrower than the client width: 679 gives 664, 500 gives 485 and 15 gives 0. Below
// 15 the result would be negative, and the widths are expected to stay as they were.
void MainWindowTest::resizeRule_data() {
  QTest::addColumn<int>("clientWidth");
  QTest::addColumn<float>("width");
  QTest::newRow("start-up width 679") << 679 << 664.0F;
  QTest::newRow("500") << 500 << 485.0F;
  QTest::newRow("16") << 16 << 1.0F;
  QTest::newRow("15") << 15 << 0.0F;
  // Below 15 the widths stay what the previous client width of 500 gave.
  QTest::newRow("14 keeps the widths") << 14 << 485.0F;
  QTest::newRow("1 keeps the widths") << 1 << 485.0F;
}

// Changes the client width and checks the width of each area, its geometry and the size of its
// image. The top left corner and the height must not move.
void MainWindowTest::resizeRule() {
  QFETCH(int, clientWidth);
  QFETCH(float, width);
  zoridozo::frmVudavaduZiviVI window;
  const QStringList names = {"AFPic", "RFPic", "AMPic"};
  QList<QRect> laid_out;
  for (const QString& name : names) {
    laid_out << Find(window, name)->geometry();
    // Before the first display the areas are one pixel wider than the 664 that the same rule gives
    // afterwards, so showing the window is itself a step that applies the rule.
    QCOMPARE(laid_out.back().width(), 665);  // until the first display
  }
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  if (clientWidth != 679) {
    // The stop at 500 gives the rows below 15 a known earlier width of 485 to keep; the start-up
    // row needs no change at all. setFixedSize() is used because the window's equal limits would
    // hold back a plain resize.
    window.setFixedSize(500, 486);
    window.setFixedSize(clientWidth, 486);
    // Makes sure the platform granted the width, since a window held wider would make the checks
    // below speak about another row.
    QCOMPARE(window.width(), clientWidth);
  }
  for (qsizetype n = 0; n < names.size(); ++n) {
    auto* pic = Find<zoridozo::PicArea>(window, names[n]);
    QCOMPARE(pic->Width(), width);
    QCOMPARE(pic->geometry(),
             QRect(laid_out[n].topLeft(), QSize(static_cast<int>(width), laid_out[n].height())));
    // An area 1 pixel wide has nothing inside its border.
    const QImage& image = pic->Image().Image();
    // The border takes 1 pixel on each side, so 664 by 89 leaves 662 by 87. For widths of 2 and
    // less the expected image is empty in both directions, and its height is 0 as well.
    QCOMPARE(
        image.deviceIndependentSize().toSize(),
        width > 2 ? QSize(static_cast<int>(width) - 2, laid_out[n].height() - 2) : QSize(0, 0));
  }
}

void MainWindowTest::drawButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("area");
  QTest::addColumn<QString>("af");
  QTest::addColumn<QString>("rf");
  QTest::addColumn<QString>("percT");
  QTest::newRow("audio, defaults") << "AFBtn"
                                   << "AFPic"
                                   << "50"
                                   << "400"
                                   << "80";
  QTest::newRow("audio, typed 33") << "AFBtn"
                                   << "AFPic"
                                   << "33"
                                   << "400"
                                   << "80";
  QTest::newRow("carrier, defaults") << "RFBtn"
                                     << "RFPic"
                                     << "50"
                                     << "400"
                                     << "80";
  // A fraction, so that a carrier read as a whole number would give a different picture.
  QTest::newRow("carrier, typed 123.5") << "RFBtn"
                                        << "RFPic"
                                        << "50"
                                        << "123.5"
                                        << "80";
  QTest::newRow("modulated, defaults") << "AMBtn"
                                       << "AMPic"
                                       << "50"
                                       << "400"
                                       << "80";
  QTest::newRow("modulated, 20 percent") << "AMBtn"
                                         << "AMPic"
                                         << "50"
                                         << "400"
                                         << "20";
  QTest::newRow("modulated, percentage 0") << "AMBtn"
                                           << "AMPic"
                                           << "50"
                                           << "400"
                                           << "";
  // The blank inside the number is part of the typed text. The reference is handed the same text,
  // so both sides have to read it in the same way.
  QTest::newRow("modulated, other texts") << "AMBtn"
                                          << "AMPic"
                                          << "70"
                                          << "1 000"
                                          << "100";
}

// Draws once on the reference and twice in the window, then compares the picture held, the picture
// painted and the plotting values left behind.
void MainWindowTest::drawButtons() {
  QFETCH(QString, button);
  QFETCH(QString, area);
  QFETCH(QString, af);
  QFETCH(QString, rf);
  QFETCH(QString, percT);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // The texts are set before the reference is built, because it reads them in its constructor.
  Find<zoridozo::TextBox>(window, "AF")->SetText(af);
  Find<zoridozo::TextBox>(window, "RF")->SetText(rf);
  Find<zoridozo::TextBox>(window, "PercT")->SetText(percT);

  ReferenceWindow reference(window);
  auto* target = Find<QPushButton>(window, button);
  // Clears the paints left over from the show, so that the counter made next sees only those
  // caused by the clicks.
  QCoreApplication::processEvents();
  PaintCounter painted(Find(window, area));
  // Each click draws from scratch, so two show what one drawing does.
  QTest::mouseClick(target, Qt::LeftButton);
  QTest::mouseClick(target, Qt::LeftButton);
  // Paint requests are delivered by the event loop, so the check retries while events run. It
  // shows that a drawing reaches the screen without a later expose.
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
    // Guards the comparison: if the reference drew nothing, an area that also drew nothing would
    // match it.
    QVERIFY(!Blank(expected));
    // First the image the area keeps, then what it paints inside its border; either could be right
    // without the other.
    QCOMPARE(pic->Image().Image(), expected.Image());
    QCOMPARE(Shown(*pic), Rgb32(expected.Image()));
  }
  // The window has drawn twice and the reference once, so equal values also show that a drawing
  // does not start from where the last one stopped.
  QCOMPARE(window.PlotX, reference.PlotX);
  QCOMPARE(window.PlotY, reference.PlotY);
  QCOMPARE(window.Angle, reference.Angle);
}

// Draws in all three areas, hides and shows the window and expects the same pictures, so they have
// to come from what the areas keep and not from what was on the screen.
void MainWindowTest::drawingsSurviveExposure() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  for (const char* button : {"AFBtn", "RFBtn", "AMBtn"}) {
    QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  }
  // The audio wave of 50 Hz reaches y = 1 at x = 18: the top row there.
  const QImage& audio = Find<zoridozo::PicArea>(window, "AFPic")->Image().Image();
  bool top = false;
  // One pixel in the drawing colour between columns 15 and 20 is enough, so the crest need not sit
  // on one exact column.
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
  // repaint() paints at once, where update() would only ask for a paint later.
  window.repaint();
  int n = 0;
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    QCOMPARE(Shown(*Find<zoridozo::PicArea>(window, name)), before[n++]);
  }
}

// R is the letter of one button only, so Alt+R leads to a click. The reference draws first here,
// which is harmless because it has surfaces of its own.
void MainWindowTest::accessKeyRDrawsTheRadioFrequency() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  ReferenceWindow reference(window);
  reference.DrawRadioFrequency();
  QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
  // An access key presses the button visibly, and the click comes after.
  QTRY_VERIFY(!Blank(Find<zoridozo::PicArea>(window, "RFPic")->Image()));
  QCOMPARE(Find<zoridozo::PicArea>(window, "RFPic")->Image().Image(),
           reference.Surface("RFPic").Image());
  QVERIFY(Blank(Find<zoridozo::PicArea>(window, "AFPic")->Image()));
  QVERIFY(Blank(Find<zoridozo::PicArea>(window, "AMPic")->Image()));
}

void MainWindowTest::frequencyWarningKeepsThePicture_data() {
  QTest::addColumn<QString>("af");
  QTest::addColumn<QString>("rf");
  // Equal values belong to the warning as well: the modulated signal is drawn only for a radio
  // frequency above the audio frequency.
  QTest::newRow("equal frequencies") << "400"
                                     << "400";
  QTest::newRow("audio above radio") << "500"
                                     << "400";
  QTest::newRow("both empty") << ""
                              << "";
  // 1e999 lies beyond the largest double, about 1.8e308. The row expects the warning, although the
  // text looks far greater than 50.
  QTest::newRow("radio overflows") << "50"
                                   << "1e999";
}

// Draws a good picture first, then sets the row's texts and clicks again. The second click has to
// bring up the box and leave both the picture and the plotting value as the first one left them.
void MainWindowTest::frequencyWarningKeepsThePicture() {
  QFETCH(QString, af);
  QFETCH(QString, rf);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* am_btn = Find<QPushButton>(window, "AMBtn");
  auto* am_pic = Find<zoridozo::PicArea>(window, "AMPic");
  QTest::mouseClick(am_btn, Qt::LeftButton);
  // A copy and not a reference: Qt separates shared image data on the first write, so a later
  // drawing on the area cannot change it.
  const QImage drawn = am_pic->Image().Image();
  QVERIFY(!Blank(am_pic->Image()));
  const float plot_x = window.PlotX;

  Find<zoridozo::TextBox>(window, "AF")->SetText(af);
  Find<zoridozo::TextBox>(window, "RF")->SetText(rf);
  MessageBoxAnswer answer;
  // Armed before the click, since the click returns only after the box has been answered.
  answer.Arm();
  QTest::mouseClick(am_btn, Qt::LeftButton);

  QVERIFY(answer.seen);
  QCOMPARE(answer.text, QString("Radio Frequency must be high than the Audio Frequency"));
  QCOMPARE(answer.title, QString("Error!"));
  QCOMPARE(answer.icon, QMessageBox::Warning);
  // One button in all, and by the next check it is the standard OK, so no extra button of another
  // kind can slip in.
  QCOMPARE(answer.buttons, 1);
  QCOMPARE(answer.standard, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(am_pic->Image().Image(), drawn);
  QCOMPARE(window.PlotX, plot_x);
}

void MainWindowTest::informationWindowsLeaveTheWindowAlone_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("About Product") << "cmdAboutProduct";
  QTest::newRow("About Programmer") << "Command1";
}

// Opens an information window over a finished drawing and an edited box and expects both to be as
// they were afterwards.
void MainWindowTest::informationWindowsLeaveTheWindowAlone() {
  QFETCH(QString, button);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(Find<QPushButton>(window, "AMBtn"), Qt::LeftButton);
  // Different from the starting text of 50, so that a window which set its boxes back would be
  // noticed.
  Find<zoridozo::TextBox>(window, "AF")->SetText("60");
  const QImage drawn = Find<zoridozo::PicArea>(window, "AMPic")->Image().Image();

  QWidget* shown = nullptr;
  bool shown_is_window = false;  // read before the hide: the window may be discarded after it
  // This timer keeps `shown` set for the checks after the click. That pointer is only compared
  // with nullptr there, because the object may be gone once it has been hidden.
  auto* timer = new QTimer(this);
  timer->setInterval(10);
  connect(timer, &QTimer::timeout, timer, [&shown, &shown_is_window, timer, &window] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != &window) {
      shown = modal;
      shown_is_window = modal->isWindow();
      modal->hide();
      timer->deleteLater();
    }
  });
  timer->start();
  QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  if (shown == nullptr) {
    QFAIL("no modal window was shown");
  }
  QVERIFY(shown_is_window);
  QCOMPARE(Find<zoridozo::PicArea>(window, "AMPic")->Image().Image(), drawn);
  QCOMPARE(Find<zoridozo::TextBox>(window, "AF")->Text(), QString("60"));
  QCOMPARE(Find<zoridozo::TextBox>(window, "RF")->Text(), QString("400"));
  QCOMPARE(Find<zoridozo::TextBox>(window, "PercT")->Text(), QString("80"));
}

// The target is the button whose click is under way, the opener the one whose window gets there
// first, and the last column the class of the only modal window that may appear.
void MainWindowTest::clickAfterAModalWindowOpensDoesNothing_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("opener");
  QTest::addColumn<QString>("shown");
  // These are the names Qt's meta-object gives, with the namespace, as the watch records them.
  const QString product = "zoridozo::frmAboutProduct";
  const QString author = "zoridozo::frmAboutProgrammer";
  const QString warning = "QMessageBox";
  QTest::newRow("Alt+R, then Space on About Product") << "access key"
                                                      << "RFBtn"
                                                      << "cmdAboutProduct" << product;
  QTest::newRow("Alt+R, then Space on the modulated button with a warning") << "access key"
                                                                            << "RFBtn"
                                                                            << "AMBtn" << warning;
  QTest::newRow("Alt+E, then Space on About Programmer") << "access key"
                                                         << "cmdExit"
                                                         << "Command1" << author;
  QTest::newRow("AT press of Draw Audio Frequency, then About Programmer") << "AT press"
                                                                           << "AFBtn"
                                                                           << "Command1" << author;
  // Here the late click is on a button that would open a window of its own, so letting it through
  // would show as a second entry in the list.
  QTest::newRow("AT press of About Product, then About Programmer") << "AT press"
                                                                    << "cmdAboutProduct"
                                                                    << "Command1" << author;
  QTest::newRow("AT press of Draw Audio Frequency, then the warning") << "AT press"
                                                                      << "AFBtn"
                                                                      << "AMBtn" << warning;
  QTest::newRow("AT press of Exit, then the warning") << "AT press"
                                                      << "cmdExit"
                                                      << "AMBtn" << warning;
  QTest::newRow("queued click of the modulated button, then About Product")
      << "queued"
      << "AMBtn"
      << "cmdAboutProduct" << product;
  QTest::newRow("queued click of About Programmer, then About Product")
      << "queued"
      << "Command1"
      << "cmdAboutProduct" << product;
  QTest::newRow("queued click of Draw Radio Frequency, then the warning") << "queued"
                                                                          << "RFBtn"
                                                                          << "AMBtn" << warning;
}

// A click already on its way when a modal window opens (the pressed look of
// an access key or a screen reader's press, a queued click) lands inside the
// modal window's event loop, and there it does nothing: no drawing, no second
// modal window, no request.
void MainWindowTest::clickAfterAModalWindowOpensDoesNothing() {
  QFETCH(QString, route);
  QFETCH(QString, target);
  QFETCH(QString, opener);
  QFETCH(QString, shown);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // The audio frequency above the radio frequency: the modulated button warns.
  Find<zoridozo::TextBox>(window, "AF")->SetText("500");
  auto* opening = Find<QPushButton>(window, opener);
  // Space clicks the button it is sent to, and the focus is put there as it would be for a user.
  opening->setFocus();
  auto* clicked = Find<QPushButton>(window, target);

  // The order counts: the watch first, then the start of the slow click, then the opener. Started
  // the other way round, the opener's modal show would be over before the click under test had
  // begun.
  ModalWatch watch(window, clicked);
  StartClick(window, clicked, route);
  // Does not return until the watch has hidden the modal window, which it does after the other
  // click has landed.
  QTest::keyClick(opening, Qt::Key_Space);
  QCoreApplication::processEvents();

  // Without this check the test would also pass if the click never came at all.
  QVERIFY(watch.landed);
  QCOMPARE(watch.shown, QStringList{shown});
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    QVERIFY2(Blank(Find<zoridozo::PicArea>(window, name)->Image()), name);
  }
  QVERIFY(launcher.requests.empty());
  QVERIFY(launcher.requests_at_ends.empty());
}

void MainWindowTest::pressOnAHiddenWindowDoesNothing_data() {
  QTest::addColumn<QString>("button");
  for (const char* button : {"AFBtn", "RFBtn", "AMBtn", "cmdExit", "cmdAboutProduct", "Command1"}) {
    QTest::newRow(button) << button;
  }
}

// A screen reader may still hold a window that is no longer shown: its
// buttons' press actions do nothing.
void MainWindowTest::pressOnAHiddenWindowDoesNothing() {
  QFETCH(QString, button);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.hide();
  auto* pressed = Find<QPushButton>(window, button);
  ModalWatch watch(window, pressed);
  // The handle to the button is still good after the hide, which is the case under test: the press
  // action is carried out on a button that is no longer shown.
  StartClick(window, pressed, "AT press");
  // A press that was taken shows the button down until its click.
  QTRY_VERIFY(!pressed->isDown());
  QCoreApplication::processEvents();

  QVERIFY(watch.shown.isEmpty());
  for (const char* name : {"AFPic", "RFPic", "AMPic"}) {
    QVERIFY2(Blank(Find<zoridozo::PicArea>(window, name)->Image()), name);
  }
  QVERIFY(launcher.requests.empty());
  // `released` never came, so the press was not taken at all, rather than taken and then ignored
  // by the button's handler.
  QVERIFY(!watch.landed);
}

void MainWindowTest::modalWindowsBelongToTheMainWindow_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("product window") << "cmdAboutProduct";
  QTest::newRow("author window") << "Command1";
  QTest::newRow("frequency warning") << "AMBtn";
}

// Each modal window is a window of its own whose transient parent (X11's
// WM_TRANSIENT_FOR, Wayland's set_parent, the owner on Windows) is the main
// window.
void MainWindowTest::modalWindowsBelongToTheMainWindow() {
  QFETCH(QString, button);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Find<zoridozo::TextBox>(window, "AF")->SetText("500");  // above the radio frequency: the warning
  // The checks in the lambda run only if a modal window shows up; this flag turns its absence into
  // a failure.
  bool checked = false;
  WhenModal(window, [&](QWidget* modal) {
    checked = true;
    // A failed check leaves only the lambda. The modal window is still hidden after it, so the
    // click below returns and the test ends normally.
    QVERIFY(modal->isWindow());
    QCOMPARE(modal->parentWidget(), &window);
    // Checked first because the next line reads through this handle.
    QVERIFY(modal->windowHandle() != nullptr);
    QCOMPARE(modal->windowHandle()->transientParent(), window.windowHandle());
    QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
  });
  QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  QVERIFY(checked);
}

void MainWindowTest::closeWhileModalEndsOnce_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("how");
  // Three windows with four ways of closing each give twelve rows.
  for (const auto& [shown, button] : ModalWindows) {
    for (const char* how : {"window manager", "title bar", "compositor", "session end"}) {
      QTest::addRow("%s shown, %s close", shown, how) << button << how;
    }
  }
}

// A close request of the main window while a modal window blocks it: the
// window manager's (X11's WM_DELETE_WINDOW, which Qt's X11 plugin queues as a
// window-system close for the event loop, here the modal window's, to hand
// on), the one Qt's own title bar makes under Wayland (a window-system close
// flushed at once), both taken by the handler the program installs; the
// compositor's (QWindow::close(), as Qt's Wayland plugin does it) and the
// session's (QWidget::close()). Each asks once for the page, owned by the
// main window, and ends.
void MainWindowTest::closeWhileModalEndsOnce() {
  QFETCH(QString, button);
  QFETCH(QString, how);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Find<zoridozo::TextBox>(window, "AF")->SetText("500");
  // Read while the window is still open, because closing it may destroy the native window.
  const auto owner = static_cast<quintptr>(window.winId());
  zoridozo::TakeBlockedWindowRequests(&window);
  std::size_t requests_while_shown = 0;
  WhenModal(window, [&](QWidget* /*modal*/) {
    if (how == "window manager") {
      // Only queues the close, so the wait on the next line runs events until a request has been
      // made, for at most 5 seconds.
      QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
          window.windowHandle());
      (void)QTest::qWaitFor([&launcher] { return !launcher.requests.empty(); }, 5000);
    } else if (how == "title bar") {
      QWindowSystemInterface::handleCloseEvent(window.windowHandle());
      // Delivers the queued close before going on, so this route needs no wait.
      QWindowSystemInterface::flushWindowSystemEvents();
    } else if (how == "compositor") {
      window.windowHandle()->close();
    } else {
      window.close();
    }
    // Taken while the modal window is still shown: the close has to act at once and not when the
    // modal window ends.
    requests_while_shown = launcher.requests.size();
  });
  QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  QCoreApplication::processEvents();
  // One request during the modal show and still one after the show has returned and the queue has
  // run, so the unwinding adds no second request or end.
  QCOMPARE(requests_while_shown, std::size_t{1});
  QCOMPARE(launcher.requests.size(), std::size_t{1});
  QCOMPARE(launcher.requests.front().owner, owner);
  QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
}

#if defined(Q_OS_UNIX)
void MainWindowTest::blockedWindowBringsModalBack_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("how");
  // Three windows with two ways of coming back give six rows.
  for (const auto& [shown, button] : ModalWindows) {
    for (const char* how : {"press", "activation"}) {
      QTest::addRow("%s minimised, %s of the main window", shown, how) << button << how;
    }
  }
}

// A modal window minimised by its title bar or the window manager leaves the
// main window blocked: a press on the main window (on its Exit button, which
// must not act) or its activation brings the modal window back, restored and
// active.
void MainWindowTest::blockedWindowBringsModalBack() {
  QFETCH(QString, button);
  QFETCH(QString, how);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Find<zoridozo::TextBox>(window, "AF")->SetText("500");
  zoridozo::TakeBlockedWindowRequests(&window);
  bool restored = false;
  WhenModal(window, [&](QWidget* modal) {
    QWindow* handle = modal->windowHandle();
    // As the window system reports a minimise it made.
    QWindowSystemInterface::handleWindowStateChanged(handle, Qt::WindowMinimized);
    // The report is only queued until this flush; the check after it makes sure the modal window
    // counts as minimised before anything tries to bring it back.
    QWindowSystemInterface::flushWindowSystemEvents();
    QVERIFY(modal->isMinimized());
    if (how == "press") {
      // The button's geometry is already in the window's coordinates: for a rectangle at (512,
      // 448) of 153 by 33 the centre is (588, 464).
      const QPointF exit = Find<QPushButton>(window, "cmdExit")->geometry().center();
      const QPointF global = window.mapToGlobal(exit);
      // The press names the left button as held down; the release below names none as held and the
      // left one as the cause. Together they make a full click, which would leave the program if
      // it got through.
      QWindowSystemInterface::handleMouseEvent(window.windowHandle(), exit, global, Qt::LeftButton,
                                               Qt::LeftButton, QEvent::MouseButtonPress);
      QWindowSystemInterface::handleMouseEvent(window.windowHandle(), exit, global, Qt::NoButton,
                                               Qt::LeftButton, QEvent::MouseButtonRelease);
    } else {
      QWindowSystemInterface::handleWindowActivated(window.windowHandle());
    }
    QWindowSystemInterface::flushWindowSystemEvents();
    // Bringing a window back may take some turns of the event loop, so this waits for up to 5
    // seconds.
    restored = QTest::qWaitFor([modal] { return !modal->isMinimized(); }, 5000);
    // The same window as before has to be the modal one: it is restored, not replaced by a new
    // one.
    QVERIFY(QApplication::activeModalWidget() == modal);
  });
  QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
  QVERIFY(restored);
  // The click on the Exit button has had no effect: no page was asked for, and the main window is
  // still there.
  QVERIFY(launcher.requests.empty());
  QVERIFY(window.isVisible());
}
#endif

void MainWindowTest::blockedCloseTakesOnlyTheMainWindow_data() {
  QTest::addColumn<QString>("closed");
  QTest::newRow("a blocked window the handler was not given") << "other";
  QTest::newRow("the modal window itself") << "modal";
}

// The handler takes the close of the window it was given while that window
// is blocked, and no other: Qt drops a close of another blocked window, and
// the modal window's own close goes to Qt, which closes that window alone.
void MainWindowTest::blockedCloseTakesOnlyTheMainWindow() {
  QFETCH(QString, closed);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  // A window without a parent that the handler is never told about. An application-modal window
  // blocks it just as it blocks the main window.
  QWidget other;
  window.show();
  other.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(QTest::qWaitForWindowExposed(&other));
  zoridozo::TakeBlockedWindowRequests(&window);
  bool modal_shown_after = false;
  WhenModal(window, [&](QWidget* modal) {
    QWindowSystemInterface::handleCloseEvent(closed == "other" ? other.windowHandle()
                                                               : modal->windowHandle());
    QWindowSystemInterface::flushWindowSystemEvents();
    // Read before the helper hides the modal window, since after that both rows would look the
    // same.
    modal_shown_after = modal->isVisible();
  });
  QTest::mouseClick(Find<QPushButton>(window, "cmdAboutProduct"), Qt::LeftButton);
  // The modal window is still up in the row that closes the other window, and gone in the row that
  // closes the modal window itself.
  QCOMPARE(modal_shown_after, closed == "other");
  QVERIFY(other.isVisible());
  QVERIFY(window.isVisible());
  QVERIFY(launcher.requests.empty());
  QVERIFY(launcher.requests_at_ends.empty());
}

void MainWindowTest::leavingOpensThePageOnceThenEnds_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Exit button") << "click";
  QTest::newRow("Alt+E") << "Alt+E";
  QTest::newRow("close request") << "close";
}

// Leaves by one of three routes and expects the same record from each: one request, owned by the
// main window, followed by one end.
void MainWindowTest::leavingOpensThePageOnceThenEnds() {
  QFETCH(QString, how);
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // Closing destroys the native window, so its handle is read before.
  const auto owner = static_cast<quintptr>(window.winId());
  if (how == "click") {
    QTest::mouseClick(Find<QPushButton>(window, "cmdExit"), Qt::LeftButton);
  } else if (how == "Alt+E") {
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    // The access key's click comes later than the key press, so this route waits for the end to be
    // recorded; the other two have finished when their call returns.
    QTRY_VERIFY(!launcher.requests_at_ends.empty());
  } else {
    QVERIFY(window.close());  // accepted, never refused
    QVERIFY(!window.isVisible());
  }
  // Lets anything still queued run, so that a second request or a second end would be in the
  // record when it is counted.
  QCoreApplication::processEvents();
  QCOMPARE(launcher.requests.size(), std::size_t{1});
  QCOMPARE(launcher.requests.front().owner, owner);
  QCOMPARE(launcher.requests.front().operation, std::string("open"));
  // The end comes once, after the request.
  QCOMPARE(launcher.requests_at_ends, std::vector<std::size_t>{1});
}

void MainWindowTest::idleTimeDoesTheInformationWindowsFontWork() {
  // Once painted, the window does the work between events and then stops:
  // none of it is left, and no timer of the window fires on and on.
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Counts the running repeating timers among all descendants of the window. Single-shot timers
  // are left out because they stop by themselves.
  const auto repeating = [&window] {
    int count = 0;
    for (const QTimer* timer : window.findChildren<QTimer*>()) {
      count += timer->isActive() && !timer->isSingleShot() ? 1 : 0;
    }
    return count;
  };
  // Tries again for up to 10 seconds, as the work is done in pieces between events.
  QTRY_COMPARE_WITH_TIMEOUT(repeating(), 0, 10000);
  // A false result means that the call found nothing left to prepare.
  QVERIFY(!zoridozo::PrepareAboutWindowFonts());
}

// A service that can do nothing, as the platform's own is when it finds no
// opener (or no ShellExecuteA): the window cannot tell, and ends all the same.
void MainWindowTest::leavingWithoutAServiceStillEnds() {
  zoridozo::RecordingOpenService launcher;
  // Counts the calls and does nothing else, so the window gets no sign that no page was opened.
  struct : zoridozo::OpenService {
    void Open(const zoridozo::OpenRequest& /*request*/) noexcept override { ++calls; }
    int calls = 0;
  } unavailable;
  // Done after the recorder has been built, so that requests go to this service. The end is still
  // recorded by the other one, as the last of the two counts shows.
  zoridozo::SetOpenService(&unavailable);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(Find<QPushButton>(window, "cmdExit"), Qt::LeftButton);
  QCOMPARE(unavailable.calls, 1);
  QCOMPARE(launcher.requests_at_ends.size(), std::size_t{1});
  // No message of any kind: the main window is the only window shown.
  for (const QWidget* shown : QApplication::topLevelWidgets()) {
    // Hidden top-level widgets are allowed, since the toolkit or the program may keep some; only a
    // visible one other than the main window fails.
    QVERIFY(!shown->isVisible() || shown == &window);
  }
}

// Supplies main() with a QApplication and runs the class. The .moc include after it is needed
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(MainWindowTest)

#include "MainWindowTest.moc"
