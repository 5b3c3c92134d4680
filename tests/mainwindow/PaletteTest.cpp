/*
 * Paints the main window and the author window under a range of palettes and judges them by the
 * pixels that come out, not by the colours they were given. The data slots supply a palette with
 * the colours expected under it; a test installs that palette on the application, builds and shows
 * a window, and turns it into an image in which regions are reduced to a background and an ink.
 * The palette is application-wide state shared by the tests, so it is recorded before the first
 * one and put back after each. Two further tests check the contrast arithmetic alone, and the last
 * one changes the palette under windows that are already open.
 */
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "ui/about/frmAboutProgrammer.h"
#include "ui/common/Contrast.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"

class PaletteTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void contrastRatio_data();
  void contrastRatio();
  void readableOverWhatShowsThrough_data();
  void readableOverWhatShowsThrough();
  void pairsReadOnPaintedPixels_data();
  void pairsReadOnPaintedPixels();
  void buttonFacesAreFlat_data();
  void buttonFacesAreFlat();
  void pressedAndFocusedButtonsShowIt();
  void runningWindowsFollowANewPalette();

 private:
  // The palette the application started with. It is read before any test installs another, and
  // serves as the base of two data rows, as the value cleanup restores and as the final state of
  // runningWindowsFollowANewPalette.
  QPalette light_;
};

Q_DECLARE_METATYPE(QPalette)

namespace {

// RGB32 has no alpha, so pixels read back opaque and compare equal to opaque colours. Setting the
// ratio to 1 resamples nothing: the tests index the image with widget coordinates, which fit only
// where one widget unit is one pixel.
QImage Grab(QWidget& widget) {
  QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

// What a region of a painted picture shows: its most frequent colour (what
// the text or curve is drawn on) and the pixel that contrasts most with it
// (the full colour of the text or curve).
struct Pair {
  QColor background;
  QColor ink;
  // 1 is the ratio of two equal colours, the lowest there is. It stays 1, with an invalid ink,
  // when the region holds a single colour.
  double contrast = 1;
};

// Counts the colours first, because contrast can only be taken once the background is known.
// Antialiased edge pixels lie between the two colours, so the greatest contrast picks the full
// ink. The region must lie inside the image, and its background must outnumber every other colour:
// on a tie the hash order decides.
Pair Measure(const QImage& image, const QRect& region) {
  QHash<QRgb, int> counts;
  // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
  // inclusive bounds.
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      ++counts[image.pixel(x, y)];
    }
  }
  Pair pair;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      pair.background = QColor(it.key());
    }
  }
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const double contrast = zoridozo::ContrastRatio(QColor(it.key()), pair.background);
    if (contrast > pair.contrast) {
      pair.contrast = contrast;
      pair.ink = QColor(it.key());
    }
  }
  return pair;
}

QPalette Palette(QRgb window, QRgb window_text, QRgb base, QRgb text, QRgb button,
                 QRgb button_text) {
  // The constructor derives the roles not named here from the button and window colours; the
  // Disabled group keeps those derived values.
  QPalette palette{QColor(button), QColor(window)};
  // Both groups are set because a shown window need not be the active one, and its colours would
  // then come from Inactive.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Window, QColor(window));
    palette.setColor(group, QPalette::WindowText, QColor(window_text));
    palette.setColor(group, QPalette::Base, QColor(base));
    palette.setColor(group, QPalette::Text, QColor(text));
    palette.setColor(group, QPalette::Button, QColor(button));
    palette.setColor(group, QPalette::ButtonText, QColor(button_text));
  }
  return palette;
}

// The palettes a user may run with: Qt's own light one (the default), the
// one the gtk3 platform theme makes of Adwaita:dark, the two high-contrast
// schemes, one whose colours all read on the fixed backgrounds, and a grey
// one that is readable on nothing but the light picture backgrounds.
void AddPalettes(const QPalette& light) {
  // Beside the palette, each row holds the expected results: the ink of curves and picture frames,
  // the button captions, the bare window, the text in the boxes and the text of the author window.
  // Where a palette colour would not read, the expected one is black or white instead.
  QTest::addColumn<QPalette>("palette");
  QTest::addColumn<QColor>("curve");
  QTest::addColumn<QColor>("caption");
  QTest::addColumn<QColor>("face");
  QTest::addColumn<QColor>("box_text");
  QTest::addColumn<QColor>("author_text");
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // The system's own face, kept: Qt's #EFEFEF with Fusion, the system's
  // button face with the windows platform (#F5F5F5 in Wine's colours).
  const QColor light_face = light.color(QPalette::Active, QPalette::Button);
  QTest::newRow("light") << light << black << black << light_face << black << black;
  // The bare window is expected white, not #323232: the labels' #008000 would reach about 2.5 : 1
  // on that grey, but about 5.1 : 1 on white.
  QTest::newRow("adwaita-dark") << Palette(0x323232, 0xF0F0F0, 0x242424, 0xF0F0F0, 0x323232,
                                           0xF0F0F0)
                                << black << black << white << QColor(0xF0F0F0) << black;
  // The yellow button text is not expected on the captions, since the button faces stay light: on
  // #FFC080 yellow reaches about 1.5 : 1 and black about 13 : 1.
  QTest::newRow("high-contrast-black")
      << Palette(0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFF00) << black << black
      << white << white << black;
  QTest::newRow("high-contrast-white")
      << Palette(0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000) << black << black
      << white << black << black;
  QTest::newRow("navy-on-cream") << Palette(0xFFFFE0, 0x000080, 0xFFFFF0, 0x202060, 0xFFFFE0,
                                            0x400040)
                                 << QColor(0x000080) << QColor(0x400040) << QColor(0xFFFFE0)
                                 << QColor(0x202060) << QColor(0x000080);
  // Grey #808080 reaches at most 3.95 : 1 on a light background. The row expects that to do for
  // the curves, which keep the grey, but not for text, which turns black.
  QTest::newRow("grey-everywhere")
      << Palette(0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080) << QColor(0x808080)
      << black << white << black << black;
  // The boxes' base lets the face show through: their light text does not
  // read on it.
  QPalette see_through = light;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    // Qt::transparent is black with alpha 0. Judged by its RGB alone it would seem a fine
    // background for light text, although the light face is what shows.
    see_through.setColor(group, QPalette::Base, Qt::transparent);
    see_through.setColor(group, QPalette::Text, QColor(0xE0, 0xE0, 0xE0, 0x80));
  }
  QTest::newRow("transparent-base-translucent-text")
      << see_through << black << black << light_face << black << black;
}

// Object names, which Child looks up among the window's direct children. The button names also
// select the expected colour in FaceOf.
constexpr const char* PictureNames[] = {"AFPic", "RFPic", "AMPic"};
constexpr const char* ButtonNames[] = {"AFBtn",   "RFBtn",           "AMBtn",
                                       "cmdExit", "cmdAboutProduct", "Command1"};
constexpr const char* LabelNames[] = {"Label1", "Label2", "Label3"};
constexpr const char* BoxNames[] = {"AF", "RF", "PercT"};

// The expected button faces are the same under every palette. A name not listed here, such as
// Command1, gets #C0C0FF, so a new button of another colour needs its own branch.
QColor FaceOf(const QString& button) {
  if (button == "AFBtn" || button == "RFBtn") {
    return QColor(0xFFC080);
  }
  if (button == "AMBtn") {
    return QColor(0x00FF00);
  }
  return button == "cmdExit" ? QColor(0xFF8080) : QColor(0xC0C0FF);
}

// Only direct children are searched, so the geometry() of the result is in window coordinates and
// can index a picture of the whole window. The result is null if no child has the name, and
// callers use it unchecked.
QWidget* Child(QWidget& window, const char* name) {
  return window.findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// click() runs the connected slots before it returns, so the drawings are requested by the time
// this ends. CheckMainWindow needs a curve in each picture to find its ink.
void DrawAll(QWidget& window) {
  for (const char* name : {"AFBtn", "RFBtn", "AMBtn"}) {
    qobject_cast<QPushButton*>(Child(window, name))->click();
  }
}

// Qt's light face, on which the labels' #008000 reaches 4.47 : 1 only.
double LabelMinimum(const QColor& label, const QColor& face) {
  const QColor light_face(0xEFEFEF);
  // On a face at least as light as #EFEFEF the demand drops to what the label reaches on #EFEFEF,
  // and never rises above TextContrast. For #008000 that is 4.47, which it also meets on #F5F5F5
  // and white; a darker face gets no such allowance.
  if (zoridozo::RelativeLuminance(face) >= zoridozo::RelativeLuminance(light_face)) {
    return std::min(zoridozo::TextContrast, zoridozo::ContrastRatio(label, light_face));
  }
  return zoridozo::TextContrast;
}

// Every pair of the main window on its painted pixels, with its drawings.
void CheckMainWindow(QWidget& window, const QColor& curve, const QColor& caption,
                     const QColor& face, const QColor& box_text) {
  const QImage shot = Grab(window);
  // The sample point must stay clear of child widgets, or it would show one of them instead of the
  // window.
  QCOMPARE(QColor(shot.pixel(4, 480)), face);  // bare window
  for (const char* name : PictureNames) {
    const QRect area = Child(window, name)->geometry();
    // Leaving out the one-pixel frame makes the measured ink the curve's own. The frame shares
    // that colour, so with it included a picture without a curve would pass; the corners are
    // checked separately below.
    const Pair pair = Measure(shot, area.adjusted(1, 1, -1, -1));
    QVERIFY2(pair.ink == curve && pair.contrast >= zoridozo::CurveContrast,
             qPrintable(QStringLiteral("%1: curve %2 on %3, %4 : 1")
                            .arg(name, pair.ink.name(), pair.background.name())
                            .arg(pair.contrast)));
    for (const QPoint corner : {area.topLeft(), area.bottomRight()}) {
      QCOMPARE(QColor(shot.pixel(corner)), curve);
    }
  }
  for (const char* name : ButtonNames) {
    const QRect button = Child(window, name)->geometry();
    // Four pixels in from each side skips the border and also row 3, where the keyboard focus mark
    // is drawn, so that the ink can only come from the caption.
    const Pair pair = Measure(shot, button.adjusted(4, 4, -4, -4));
    QVERIFY2(pair.background == FaceOf(name) && pair.ink == caption &&
                 pair.contrast >= zoridozo::TextContrast,
             qPrintable(QStringLiteral("%1: caption %2 on %3, %4 : 1")
                            .arg(name, pair.ink.name(), pair.background.name())
                            .arg(pair.contrast)));
  }
  for (const char* name : LabelNames) {
    auto* label = qobject_cast<QLabel*>(Child(window, name));
    const QColor colour = label->palette().color(QPalette::WindowText);
    // The words before the box.
    QRect words = label->geometry();
    // setRight takes the last column included, hence the - 1. The left edge of AF serves for all
    // three labels, so the other boxes must not begin further left.
    words.setRight(Child(window, "AF")->geometry().left() - 1);
    const Pair pair = Measure(shot, words);
    QVERIFY2(pair.background == face && pair.ink == colour &&
                 pair.contrast >= LabelMinimum(colour, face),
             qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                            .arg(name, pair.ink.name(), pair.background.name())
                            .arg(pair.contrast)));
  }
  for (const char* name : BoxNames) {
    // The outer three pixels are left out so that a frame cannot be taken for the text. Only the
    // ink is compared with an expected colour, as the background may be the window's face showing
    // through.
    const Pair pair = Measure(shot, Child(window, name)->geometry().adjusted(3, 3, -3, -3));
    QVERIFY2(pair.ink == box_text && pair.contrast >= zoridozo::TextContrast,
             qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                            .arg(name, pair.ink.name(), pair.background.name())
                            .arg(pair.contrast)));
  }
}

void CheckAuthorWindow(QWidget& window, const QColor& text) {
  const QImage shot = Grab(window);
  for (int index = 0; index < 4; ++index) {
    const QString name = QStringLiteral("lblLabel%1").arg(index);
    // This search goes to any depth, but geometry() is relative to the parent, so the labels must
    // sit directly in the window for the region to fit the shot.
    QRect region = window.findChild<QWidget*>(name)->geometry();
    region.setBottom(region.bottom() - 3);  // the olive rule under the name
    const Pair pair = Measure(shot, region);
    QVERIFY2(pair.background == QColor(0xFFFF80) && pair.ink == text &&
                 pair.contrast >= zoridozo::TextContrast,
             qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                            .arg(name, pair.ink.name(), pair.background.name())
                            .arg(pair.contrast)));
  }
}

}  // namespace

void PaletteTest::initTestCase() {
  light_ = QApplication::palette();
}

// Runs after every data row, also a failed one, so no palette leaks into the next test.
void PaletteTest::cleanup() {
  QApplication::setPalette(light_);
}

void PaletteTest::contrastRatio_data() {
  QTest::addColumn<QColor>("a");
  QTest::addColumn<QColor>("b");
  QTest::addColumn<double>("ratio");
  // (1 + 0.05) / (0 + 0.05) = 21, the highest ratio possible. The next row swaps the colours: the
  // order of the arguments must not matter.
  QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
  QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
  QTest::newRow("equal colours") << QColor(0x3A7F20) << QColor(0x3A7F20) << 1.0;
  // The grey lightest on white that still reaches 4.5 : 1, and the next.
  QTest::newRow("#767676 on white") << QColor(0x767676) << QColor(Qt::white) << 4.54;
  QTest::newRow("#777777 on white") << QColor(0x777777) << QColor(Qt::white) << 4.48;
  QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.00;
  // Green's luminance is 0.7152, so the ratio is 0.7652 / 0.05 = 15.30.
  QTest::newRow("pure green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.30;
}

void PaletteTest::contrastRatio() {
  QFETCH(QColor, a);
  QFETCH(QColor, b);
  QFETCH(double, ratio);
  // The expected ratios are rounded to two decimals, so half a unit of the last one is allowed.
  QVERIFY2(std::abs(zoridozo::ContrastRatio(a, b) - ratio) < 0.005,
           qPrintable(QString::number(zoridozo::ContrastRatio(a, b))));
}

// The colour chosen for a text on a background that may be translucent,
// over what lies beneath it.
void PaletteTest::readableOverWhatShowsThrough_data() {
  QTest::addColumn<QColor>("preferred");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<QColor>("beneath");
  QTest::addColumn<QColor>("chosen");
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  QTest::newRow("transparent background on a light face")
      << QColor(0xE0, 0xE0, 0xE0, 0x80) << QColor(Qt::transparent) << QColor(0xEFEFEF) << black;
  // #202020 on #323232 is about 1.3 : 1. White reaches about 12.8 : 1 there and black about 1.6 :
  // 1, so the replacement must be white.
  QTest::newRow("transparent background on a dark face")
      << QColor(0x202020) << QColor(Qt::transparent) << QColor(0x323232) << white;
  // Judged as opaque white, the background would rule out the preferred #F0F0F0; over #101010 it
  // reads well and must be kept.
  QTest::newRow("transparent white background on a dark face")
      << QColor(0xF0F0F0) << QColor(255, 255, 255, 0) << QColor(0x101010) << QColor(0xF0F0F0);
  // The blend is a mid grey near #7F7F7F, on which white reaches about 4.0 : 1 and black about 5.2
  // : 1.
  QTest::newRow("half-transparent black background on white")
      << white << QColor(0, 0, 0, 0x80) << white << black;
  // What lies beneath must not count here. The preferred colour is kept but comes back opaque, and
  // the comparison includes alpha.
  QTest::newRow("opaque background over anything")
      << QColor(0xF0, 0xF0, 0xF0, 0x80) << QColor(0x242424) << white << QColor(0xF0F0F0);
}

void PaletteTest::readableOverWhatShowsThrough() {
  QFETCH(QColor, preferred);
  QFETCH(QColor, background);
  QFETCH(QColor, beneath);
  QFETCH(QColor, chosen);
  QCOMPARE(zoridozo::Readable(preferred, background, zoridozo::TextContrast, beneath), chosen);
}

void PaletteTest::pairsReadOnPaintedPixels_data() {
  AddPalettes(light_);
}

void PaletteTest::pairsReadOnPaintedPixels() {
  QFETCH(QPalette, palette);
  QFETCH(QColor, curve);
  QFETCH(QColor, caption);
  QFETCH(QColor, face);
  QFETCH(QColor, box_text);
  QFETCH(QColor, author_text);
  // Made under the palette, as at a start.
  QApplication::setPalette(palette);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  DrawAll(window);
  CheckMainWindow(window, curve, caption, face, box_text);
  // A failed check returns only from CheckMainWindow, not from this test, so the failure has to be
  // asked for before going on to the second window.
  if (QTest::currentTestFailed()) {
    return;
  }
  zoridozo::frmAboutProgrammer author;
  author.show();
  QVERIFY(QTest::qWaitForWindowExposed(&author));
  CheckAuthorWindow(author, author_text);
}

void PaletteTest::buttonFacesAreFlat_data() {
  AddPalettes(light_);
}

// Uses only the palette of each shared row, because the expected faces come from FaceOf and do not
// depend on it.
void PaletteTest::buttonFacesAreFlat() {
  QFETCH(QPalette, palette);
  QApplication::setPalette(palette);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Hovered, too: a style's hover shade must not show.
  QTest::mouseMove(Child(window, "AMBtn"));
  for (const char* name : ButtonNames) {
    QWidget* button = Child(window, name);
    // The button is grabbed alone, so the coordinates below count from its own top left corner.
    const QImage shot = Grab(*button);
    const int w = shot.width();
    const int h = shot.height();
    const QColor face = FaceOf(name);
    // Top, middle and bottom, inside the one-pixel border, left of the
    // caption and across the middle column above and below it.
    for (const QPoint spot : {QPoint(2, 1), QPoint(2, h / 2), QPoint(2, h - 2), QPoint(w / 2, 1),
                              QPoint(w / 2, h - 2), QPoint(w - 3, h / 2)}) {
      QVERIFY2(QColor(shot.pixel(spot)) == face,
               qPrintable(QStringLiteral("%1 at (%2, %3): %4, not %5")
                              .arg(name)
                              .arg(spot.x())
                              .arg(spot.y())
                              .arg(QColor(shot.pixel(spot)).name(), face.name())));
    }
    // The border shows against the face on all four sides.
    for (const QPoint edge :
         {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)}) {
      // The border's colour is left open; it only has to stand out from the face as much as a
      // curve must from its background.
      QVERIFY2(
          zoridozo::ContrastRatio(QColor(shot.pixel(edge)), face) >= zoridozo::CurveContrast,
          qPrintable(QStringLiteral("%1: border %2").arg(name, QColor(shot.pixel(edge)).name())));
    }
  }
}

void PaletteTest::pressedAndFocusedButtonsShowIt() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* button = qobject_cast<QPushButton*>(Child(window, "AMBtn"));
  // Taken before the press and before any keyboard focus change, as the reference for both.
  const QImage up = Grab(*button);
  const QColor face(0x00FF00);
  QCOMPARE(QColor(up.pixel(2, 1)), face);

  // setDown changes the look without emitting clicked, so nothing is drawn and only the button's
  // appearance differs between the shots.
  button->setDown(true);
  const QImage down = Grab(*button);
  button->setDown(false);
  QVERIFY(QColor(down.pixel(2, 1)) != face);
  QVERIFY(QColor(down.pixel(2, down.height() - 2)) != face);
  QCOMPARE(down.pixel(0, 0), up.pixel(0, 0));  // the border stays
  // The caption moves with the press.
  QVERIFY(Measure(down, down.rect().adjusted(4, 4, -4, -4)).ink.isValid());
  QVERIFY(down.copy(4, 4, 200, 25) != up.copy(4, 4, 200, 25));

  // No mark after a click; a dotted one in the caption colour after the
  // keyboard has moved the focus to it.
  const auto marked = [&](const QImage& image) {
    // Counts black pixels in row 3, from column 4 to the fifth from the right, which is width - 8
    // columns. Black is the caption colour under the light palette this test runs with.
    int inked = 0;
    for (int x = 4; x < image.width() - 4; ++x) {
      inked += QColor(image.pixel(x, 3)) == QColor(Qt::black) ? 1 : 0;
    }
    return inked;
  };
  QCOMPARE(marked(up), 0);
  button->setFocus(Qt::TabFocusReason);
  // Tab moves the focus away and Backtab brings it back, so the button gets it through real key
  // events. The window must be active for hasFocus to hold.
  QTest::keyClick(&window, Qt::Key_Tab);
  QTest::keyClick(&window, Qt::Key_Backtab);
  QVERIFY(button->hasFocus());
  const int dots = marked(Grab(*button));
  // Dotted: some of the row, not all of it.
  QVERIFY2(dots > 20 && dots < up.width() - 8, qPrintable(QString::number(dots)));
}

void PaletteTest::runningWindowsFollowANewPalette() {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // The drawings are made just once. The later checks find curves only if the window keeps them
  // and recolours them itself.
  DrawAll(window);
  zoridozo::frmAboutProgrammer author;
  author.show();
  QVERIFY(QTest::qWaitForWindowExposed(&author));
  const QImage light_shot = Grab(window);

  const QPalette dark = Palette(0x323232, 0xF0F0F0, 0x242424, 0xF0F0F0, 0x323232, 0xF0F0F0);
  QApplication::setPalette(dark);
  // Lets the pending palette and paint events be handled before the windows are grabbed. The same
  // step follows each change below.
  QCoreApplication::processEvents();
  // The drawings stay, in the colour that reads on their backgrounds.
  CheckMainWindow(window, Qt::black, Qt::black, Qt::white, QColor(0xF0F0F0));
  CheckAuthorWindow(author, Qt::black);

  const QPalette navy = Palette(0xFFFFE0, 0x000080, 0xFFFFF0, 0x202060, 0xFFFFE0, 0x400040);
  QApplication::setPalette(navy);
  QCoreApplication::processEvents();
  CheckMainWindow(window, QColor(0x000080), QColor(0x400040), QColor(0xFFFFE0), QColor(0x202060));
  CheckAuthorWindow(author, QColor(0x000080));

  // A theme that changes the face alone.
  QPalette navy_grey = navy;
  // Without a group, setColor changes the role in all groups. Window stays #FFFFE0, yet the
  // expected face turns from #FFFFE0 to white: the face follows the Button role, and on #404040
  // the labels' green would reach only about 2 : 1.
  navy_grey.setColor(QPalette::Button, QColor(0x404040));
  QApplication::setPalette(navy_grey);
  QCoreApplication::processEvents();
  CheckMainWindow(window, QColor(0x000080), QColor(0x400040), Qt::white, QColor(0x202060));

  // Back to the light palette: the window is as it was, pixel for pixel.
  QApplication::setPalette(light_);
  QCoreApplication::processEvents();
  // Any colour left over from the three palettes in between, or a change of the window's size,
  // makes the images differ.
  QCOMPARE(Grab(window), light_shot);
}

// Creates the QApplication before the test object runs, so initTestCase has a palette to read.
QTEST_MAIN(PaletteTest)

#include "PaletteTest.moc"
