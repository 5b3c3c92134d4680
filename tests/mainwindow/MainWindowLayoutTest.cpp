/*
 * Builds the main window and compares it with tables of expected values: the frame, the place,
 * colours, font and text of the controls, how labels and boxes overlap, and how the picture areas
 * follow the window's width. Expected system colours are read from the application palette, so
 * those entries follow the colour scheme, while pixel positions are fixed. In controls() and
 * textsFitTheirSentences() the row's name is also the object name to look up, so renaming a row
 * changes what is tested. Geometry is checked after the first display, which gives the picture
 * areas their start-up width.
 */
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <bit>
#include <cstdint>

#include "tests/mainwindow/MainWindowProbes.h"
#include "ui/mainwindow/PercentBox.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/textbox/TextBox.h"

class MainWindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void windowFrame();
  void controls_data();
  void controls();
  void textsFitTheirSentences_data();
  void textsFitTheirSentences();
  void stacking_data();
  void stacking();
  void resizeRule_data();
  void resizeRule();
};

namespace {

using zoridozo::Blank;
using zoridozo::Find;
using zoridozo::Rgb32;

}  // namespace

void MainWindowLayoutTest::windowFrame() {
  zoridozo::frmVudavaduZiviVI window;
  QCOMPARE(window.objectName(), QString("frmVudavaduZiviVI"));
  QCOMPARE(window.windowTitle(), QString("Zoridozo Dovu Devivived Erevavuzid"));
  // Compared as bits, since QCOMPARE lets floats that are nearly equal pass.
  QCOMPARE(std::bit_cast<std::uint32_t>(window.Pi), 0x40490FDBU);
  QCOMPARE(window.Angle, 0.0F);
  QCOMPARE(window.PlotX, 0.0F);
  QCOMPARE(window.PlotY, 0.0F);

  const Qt::WindowFlags flags = window.windowFlags();
  QVERIFY(flags.testFlag(Qt::Window));
  // With this hint Qt adds no title bar parts of its own, so each one the window wants has to be
  // set, and the missing minimise and maximise hints below mean no such buttons.
  QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
  QVERIFY(flags.testFlag(Qt::WindowTitleHint));
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Size, minimum and maximum agree, so the user cannot resize the window.
  QCOMPARE(window.size(), QSize(679, 486));
  QCOMPARE(window.minimumSize(), QSize(679, 486));
  QCOMPARE(window.maximumSize(), QSize(679, 486));

  const QColor face = QApplication::palette().color(QPalette::Button);
  QCOMPARE(window.backgroundRole(), QPalette::Button);
  QVERIFY(window.autoFillBackground());
  QCOMPARE(window.palette().color(QPalette::Button), face);
  // A spot where no control lies.
  QCOMPARE(window.grab().toImage().pixelColor(4, 480), face);

  QVERIFY(!window.windowIcon().isNull());
  QVERIFY(window.windowIcon().availableSizes().contains(QSize(32, 32)));
}

// The caption column holds the text of a button or label, and for a box the text it starts with.
// Access keys are compared for buttons only.
void MainWindowLayoutTest::controls_data() {
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<QColor>("foreground");
  QTest::addColumn<int>("pixelSize");  // 0: the control shows no text
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QKeySequence>("accessKey");
  QTest::addColumn<QString>("accessibleName");

  const QPalette system = QApplication::palette();
  const QColor window_text = system.color(QPalette::WindowText);
  const QColor face = system.color(QPalette::Button);
  const QColor button_text = system.color(QPalette::ButtonText);
  const QColor box_back = system.color(QPalette::Base);
  const QColor box_text = system.color(QPalette::Text);
  // The blanks make the gap in a label's sentence over which its text box lies.
  const QString blanks15(15, ' '), blanks14(14, ' '), blanks10(10, ' ');
  const auto alt = [](Qt::Key key) { return QKeySequence(Qt::ALT | key); };

  // Picture areas as they are after start-up: 664 wide.
  QTest::newRow("AFPic") << QRect(8, 8, 664, 89) << QColor(0xFFE0C0) << window_text << 0 << false
                         << QString() << QKeySequence() << "Audio frequency waveform";
  QTest::newRow("RFPic") << QRect(8, 136, 664, 89) << QColor(0xFFE0C0) << window_text << 0 << false
                         << QString() << QKeySequence() << "Radio frequency waveform";
  QTest::newRow("AMPic") << QRect(8, 264, 664, 177) << QColor(0xC0FFC0) << window_text << 0 << false
                         << QString() << QKeySequence() << "Amplitude modulated waveform";
  // The button lies in the gap between two areas: AFPic ends at 8 + 89 = 97 and RFPic starts at
  // 136, so from 100 to 133 it leaves 3 pixels on either side.
  QTest::newRow("AFBtn") << QRect(240, 100, 257, 33) << QColor(0xFFC080) << button_text << 11
                         << true << "Draw &Audio Frequency" << alt(Qt::Key_A)
                         << "Draw Audio Frequency";
  QTest::newRow("RFBtn") << QRect(240, 228, 257, 33) << QColor(0xFFC080) << button_text << 11
                         << true << "Draw &Radio Frequency" << alt(Qt::Key_R)
                         << "Draw Radio Frequency";
  QTest::newRow("AMBtn") << QRect(240, 448, 257, 33) << QColor(0x00FF00) << button_text << 11
                         << true << "Draw &Amplitue Modulated Signal" << alt(Qt::Key_A)
                         << "Draw Amplitude Modulated Signal";
  QTest::newRow("AF") << QRect(160, 104, 33, 19) << box_back << box_text << 13 << true << "50"
                      << QKeySequence() << "Audio frequency in hertz";
  // The label runs from 16 to 225 and the AF box from 160 to 193 at the same height, so the box
  // covers part of it. The accessible name has one blank where the caption has fifteen.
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
  // From 16 with a width of 233 the label reaches 249, past the left edge of AMBtn at 240, so the
  // two share the last 9 pixels.
  QTest::newRow("Label3") << QRect(16, 448, 233, 17) << face << QColor(0x008000) << 13 << true
                          << "Percentage Modulation:" + blanks10 + "%" << QKeySequence()
                          << "Percentage Modulation: %";
  QTest::newRow("cmdExit") << QRect(512, 448, 153, 33) << QColor(0xFF8080) << button_text << 11
                           << false << "&Exit" << alt(Qt::Key_E) << "Exit";
  QTest::newRow("cmdAboutProduct")
      << QRect(504, 100, 153, 33) << QColor(0xC0C0FF) << button_text << 11 << false
      << "&About Product" << alt(Qt::Key_A) << "About Product";
  QTest::newRow("Command1") << QRect(504, 228, 153, 33) << QColor(0xC0C0FF) << button_text << 11
                            << false << "&About Programmer" << alt(Qt::Key_A) << "About Programmer";
}

void MainWindowLayoutTest::controls() {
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
  QWidget* control = Find(window, QTest::currentDataTag());
  QVERIFY(control != nullptr);
  QCOMPARE(control->geometry(), geometry);
  QCOMPARE(control->accessibleName(), accessibleName);
  if (pixelSize != 0) {
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
  }

  const QImage painted = Rgb32(control->grab().toImage());
  if (auto* pic = qobject_cast<zoridozo::PicArea*>(control)) {
    QCOMPARE(QColor(pic->Image().Background()), background);
    QCOMPARE(QColor(pic->Image().Foreground()), foreground);
    QCOMPARE(pic->Width(), static_cast<float>(geometry.width()));
    QCOMPARE(pic->focusPolicy(), Qt::StrongFocus);
    // Empty inside, framed by a line in the window-text colour.
    QVERIFY(Blank(pic->Image()));
    QCOMPARE(painted.pixelColor(geometry.width() / 2, geometry.height() / 2), background);
    QCOMPARE(painted.pixelColor(0, 0), foreground);
    QCOMPARE(painted.pixelColor(geometry.width() - 1, geometry.height() - 1), foreground);
  } else if (auto* button = qobject_cast<QPushButton*>(control)) {
    QCOMPARE(button->palette().color(QPalette::Button), background);
    QCOMPARE(button->palette().color(QPalette::ButtonText), foreground);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->shortcut(), accessKey);
    QVERIFY(!button->autoDefault());
    QVERIFY(!button->isDefault());
  } else if (auto* box = qobject_cast<zoridozo::TextBox*>(control)) {
    QCOMPARE(box->palette().color(QPalette::Base), background);
    QCOMPARE(box->palette().color(QPalette::Text), foreground);
    QCOMPARE(box->Text(), caption);
    // No length limit: far past a line edit's default of 32767.
    const QString long_text(100000, QLatin1Char('7'));
    // The insert must replace the selection; were the old text kept, it would remain beside the
    // new digits and the comparison would fail.
    box->SelectAll();
    box->Insert(long_text);
    QCOMPARE(box->Text(), long_text);
    // Both sides are booleans, so this also fails when AF or RF turns out to be a PercentBox.
    QCOMPARE(qobject_cast<zoridozo::PercentBox*>(box) != nullptr,
             QTest::currentDataTag() == QString("PercT"));
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->palette().color(label->backgroundRole()), background);
    QCOMPARE(label->palette().color(label->foregroundRole()), foreground);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Past the end of its text the label is filled with the button face.
    QCOMPARE(painted.pixelColor(geometry.width() - 2, geometry.height() - 2), background);
  } else {
    QFAIL("unexpected kind of control");
  }
}

// The box must hide the label's blanks only: the words before them end left
// of the box, and "Hz" or "%" starts right of it and is drawn where nothing
// covers the label.
void MainWindowLayoutTest::textsFitTheirSentences_data() {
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

// Works out from the font's advance widths where the parts of the caption fall, all in window
// coordinates, and compares them with the edges of the box and of whatever else covers the label.
void MainWindowLayoutTest::textsFitTheirSentences() {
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
  // The widths below depend on the font. QFontInfo tells the family really in use, so a missing
  // font shows up here and not as a puzzling shift.
  QCOMPARE(QFontInfo(label->font()).family(), QString("Liberation Sans"));

  const QString caption = label->text();
  QVERIFY(caption.startsWith(before) && caption.endsWith(after));
  const QFontMetricsF metrics(label->font());
  // Left-aligned text starts here: the label's x plus any frame and margin inside it.
  const qreal origin = label->x() + label->contentsRect().left() + label->margin();
  const qreal before_ends = origin + metrics.horizontalAdvance(before);
  // Cutting "Hz" off the end leaves the words and the blanks, and their width is where "Hz"
  // begins.
  const qreal after_starts = origin + metrics.horizontalAdvance(caption.chopped(after.size()));
  const qreal after_ends = origin + metrics.horizontalAdvance(caption);

  // Whatever covers the label's right end hides that part of it.
  qreal visible_right = label->geometry().right() + 1;
  // The label's own box is left out, since it is meant to cover the blanks. For Label3, AMBtn at
  // 240 pulls the limit in from 249 to 240; Label1 ends at 225, short of AFBtn at 240, and keeps
  // its own edge.
  for (QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other != label && other != edit && other->geometry().intersects(label->geometry())) {
      visible_right = std::min<qreal>(visible_right, other->x());
    }
  }
  QCOMPARE(edit->y(), label->y());
  QVERIFY2(before_ends < edit->x(), qPrintable(QString::number(before_ends)));
  // QRect::right() is the last pixel inside, so 1 is added: for AF, 192 + 1 = 193. The measured
  // position goes into the message on failure.
  QVERIFY2(after_starts > edit->geometry().right() + 1, qPrintable(QString::number(after_starts)));
  QVERIFY2(after_ends <= visible_right, qPrintable(QString::number(after_ends)));
}

void MainWindowLayoutTest::stacking_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QString>("topmost");
  // Points are in window coordinates. Here x = 244 lies both in Label3, which ends at 249, and in
  // AMBtn, which starts at 240, so the stacking order decides.
  QTest::newRow("Label3's right end under AMBtn") << QPoint(244, 456) << "AMBtn";
  QTest::newRow("AF over Label1's blanks") << QPoint(176, 112) << "AF";
  QTest::newRow("RF over Label2's blanks") << QPoint(176, 240) << "RF";
  QTest::newRow("PercT over Label3's blanks") << QPoint(200, 456) << "PercT";
  QTest::newRow("Label1's words") << QPoint(40, 110) << "Label1";
  // Between the end of PercT at 217 and the start of AMBtn at 240 the label is uncovered.
  QTest::newRow("Label3's percent sign") << QPoint(230, 456) << "Label3";
}

void MainWindowLayoutTest::stacking() {
  QFETCH(QPoint, point);
  QFETCH(QString, topmost);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* found = window.childAt(point);
  QVERIFY(found != nullptr);
  QCOMPARE(found->objectName(), topmost);
}

void MainWindowLayoutTest::resizeRule_data() {
  QTest::addColumn<int>("clientWidth");
  QTest::addColumn<float>("width");
  // From 15 up, the area is 15 narrower than the client width: 679 gives 664, 16 gives 1 and 15
  // gives 0.
  QTest::newRow("start-up width 679") << 679 << 664.0F;
  QTest::newRow("500") << 500 << 485.0F;
  QTest::newRow("16") << 16 << 1.0F;
  QTest::newRow("15") << 15 << 0.0F;
  // Below 15 the widths stay what the previous client width of 500 gave.
  QTest::newRow("14 keeps the widths") << 14 << 485.0F;
  QTest::newRow("1 keeps the widths") << 1 << 485.0F;
}

// Only the width may change: the positions and heights are noted before the first show and must
// still hold after the resize.
void MainWindowLayoutTest::resizeRule() {
  QFETCH(int, clientWidth);
  QFETCH(float, width);
  zoridozo::frmVudavaduZiviVI window;
  const QStringList names = {"AFPic", "RFPic", "AMPic"};
  QList<QRect> laid_out;
  for (const QString& name : names) {
    laid_out << Find(window, name)->geometry();
    QCOMPARE(laid_out.back().width(), 665);  // until the first display
  }
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Going through 500 first gives the rows below 15 a known earlier width: 14 must leave 485, not
  // the 664 from start-up. setFixedSize moves the limits along with the size, which a plain resize
  // would run into.
  if (clientWidth != 679) {
    window.setFixedSize(500, 486);
    window.setFixedSize(clientWidth, 486);
    QCOMPARE(window.width(), clientWidth);
  }
  for (qsizetype n = 0; n < names.size(); ++n) {
    auto* pic = Find<zoridozo::PicArea>(window, names[n]);
    QCOMPARE(pic->Width(), width);
    QCOMPARE(pic->geometry(),
             QRect(laid_out[n].topLeft(), QSize(static_cast<int>(width), laid_out[n].height())));
    // An area 1 pixel wide has nothing inside its border.
    const QImage& image = pic->Image().Image();
    // The border takes one pixel from each side, so an area of 664 by 89 has an image of 662 by
    // 87. Widths of 0 and 1 leave no room, and the image is empty. Sizes are device independent,
    // so a scaled screen does not upset the comparison.
    QCOMPARE(
        image.deviceIndependentSize().toSize(),
        width > 2 ? QSize(static_cast<int>(width) - 2, laid_out[n].height() - 2) : QSize(0, 0));
  }
}

QTEST_MAIN(MainWindowLayoutTest)

#include "MainWindowLayoutTest.moc"
