/*
 * Tests two fixed-size dialogs with Qt Test: each slot ending in _data fills a table, and the slot
 * it is named after runs once per row. Checks of layout, colours and text build a window with
 * MakeWindow() and read it, mostly without showing it. Checks of modal behaviour go through
 * ShowAndThen(), which calls the program's blocking entry points and acts from a timer inside
 * their event loop. Page requests made by the link land in service_ once a test has installed it.
 * A window shown by an entry point stays loaded after it is hidden, so cleanup() closes such
 * windows between rows.
 */
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>
#include "tests/support/RecordingOpenService.h"

#include "ProductInfo.h"
#include "ui/about/AboutWindows.h"
#include "ui/about/ClickLabel.h"
#include "ui/about/ImageControl.h"
#include "ui/about/LineControl.h"
#include "ui/about/frmAboutProduct.h"
#include "ui/about/frmAboutProgrammer.h"
#include "ui/platform/WebPageLauncher.h"

// QtTest finds the tests through the meta-object, so a test has to be declared under the private
// slots and have the name of its table plus nothing else: pixels_data() feeds pixels(). The slots
// run in the order they are declared. cleanup() is a name QtTest knows and is called after each
// row.
class AboutWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void windowFrame_data();
  void windowFrame();
  void controls_data();
  void controls();
  void stackingOrder_data();
  void stackingOrder();
  void pixels_data();
  void pixels();
  void titleShowsTheBannerAroundItsLetters();
  void captionsFitTheirLabels_data();
  void captionsFitTheirLabels();

  void clickMap_data();
  void clickMap();
  void linkAsksOncePerClickOwnedByTheWindow();
  void keysDoNothing_data();
  void keysDoNothing();

  void showHideAndClose_data();
  void showHideAndClose();
  void mainWindowTakesNoInputAndStaysAsItWas_data();
  void mainWindowTakesNoInputAndStaysAsItWas();
  void oneModalWindowAtATime_data();
  void oneModalWindowAtATime();
  void hiddenWindowsElementsDoNothing_data();
  void hiddenWindowsElementsDoNothing();

  void donationDomain_data();
  void donationDomain();
  void noteAndLinkCaptions();

 private:
  // Shared by all tests of the run. A test hands its address to SetOpenService() and then counts
  // the recorded requests, so requests left from an earlier row would spoil the count; cleanup()
  // detaches and empties it.
  zoridozo::RecordingOpenService service_;
};

using namespace zoridozo;

namespace {

// These are 24-bit values without alpha. Colours read back from Qt carry alpha in the top byte, so
// the tests mask them first: 0xFFFFFF80 & 0xFFFFFF gives 0xFFFF80, which equals Yellow.
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Yellow = 0xFFFF80;
constexpr QRgb Olive = 0x808000;
constexpr QRgb Rust = 0xC04000;

// Builds a window that is not shown and belongs to the caller, apart from the ones the entry
// points keep. Any kind other than "product" gives the programmer window. Because the caller's
// pointer destroys it at the end of the test slot, cleanup() no longer finds it among the
// top-level widgets.
std::unique_ptr<QDialog> MakeWindow(const QString& kind) {
  if (kind == QLatin1String("product")) {
    return std::make_unique<frmAboutProduct>(ProductWebHost);
  }
  return std::make_unique<frmAboutProgrammer>();
}

// A click as the window system delivers it: to whatever element of `window`
// lies under `point`, through the window's own event routing.
void ClickAt(QWidget* window, QPoint point) {
  // windowHandle() is null until the widget has a native window, so the window must have been
  // shown before. The point is in client coordinates, the same ones the control geometries use.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
}

// Finds a loaded window of the given kind whether it is visible or hidden, since topLevelWidgets()
// lists both. Null therefore means that no such window exists, not that it is out of sight.
QDialog* ShownAboutWindow(const QString& kind) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const bool match = kind == QLatin1String("product")
                           ? qobject_cast<frmAboutProduct*>(widget) != nullptr
                           : qobject_cast<frmAboutProgrammer*>(widget) != nullptr;
    if (match) {
      return qobject_cast<QDialog*>(widget);
    }
  }
  return nullptr;
}

// Runs `action` on the modal window from inside the nested event loop of the
// show, then shows the window through the program's entry point. A watchdog
// hides a window the action left shown, so a fault fails the test instead of
// hanging it.
void ShowAndThen(const QString& kind, QWidget* main_window, std::function<void(QDialog*)> action) {
  bool ran = false;
  QTimer shown;
  shown.setSingleShot(true);
  // A zero timer fires on the first pass of the event loop that the blocking show starts, when the
  // window should already be the active modal one. The lambda may capture locals by reference
  // because the show returns before they go out of scope.
  QObject::connect(&shown, &QTimer::timeout, qApp, [&] {
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ran = true;
    // A failed check returns from this lambda only, not from the test. The same holds for checks
    // inside `action`: the show keeps running, and the watchdog then ends it.
    QVERIFY2(window != nullptr, "no modal window while the show runs");
    action(window);
  });
  shown.start(0);
  bool stuck = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, qApp, [&] {
    if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      stuck = true;
      window->accept();
    }
  });
  // The limit covers the whole action together with the show. On a normal return the timer is
  // destroyed with this function and never fires.
  watchdog.start(3000);
  // The call blocks until the window is hidden or closed, so both timers have to be running before
  // it.
  if (kind == QLatin1String("product")) {
    ShowAboutProduct(main_window);
  } else {
    ShowAboutProgrammer(main_window);
  }
  // If the show returned without entering an event loop, the zero timer never fired and `ran` is
  // still false. A failure here leaves only this helper, so callers that depend on the action
  // check its results themselves.
  QVERIFY(ran);
  QVERIFY2(!stuck, "the window was still shown after the action");
}

// Where each window is first placed: over the main window, or on the screen.
// Where each window's client area starts: its frame, taken to be as the main
// window's, centred on the main window's frame (product) or on the screen
// (programmer). The offscreen platform draws no frame; Windows does, and its
// title bar, taller than the bottom border, puts the client area lower by
// half the difference.
QPoint StartPosition(const QString& kind, const QWidget& main_window) {
  const QSize size = kind == QLatin1String("product") ? QSize(468, 221) : QSize(447, 202);
  const QRect area = kind == QLatin1String("product")
                         ? main_window.frameGeometry()
                         : QGuiApplication::primaryScreen()->availableGeometry();
  const QRect client = main_window.geometry();
  const QRect frame = main_window.frameGeometry();
  // QRect's right() and bottom() lie one less than left plus width and top plus height. Both
  // rectangles have that offset, so it cancels in these differences.
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  const QSize outer = size.grownBy(margins);
  return area.topLeft() +
         QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2) +
         QPoint(margins.left(), margins.top());
}

// A point on an element that hides each window.
QPoint HidingPoint(const QString& kind) {
  // (200, 80) lies in lbl1, which covers y 40 to 120, and (60, 120) lies in Image1, which covers x
  // 8 to 134 and y 56 to 189. If those controls move in controls_data(), these points have to move
  // with them, since most modal tests end their show by this click.
  return kind == QLatin1String("product") ? QPoint(200, 80) : QPoint(60, 120);
}

// The main window as the about windows see it: texts, a drawing and a button.
class MainStandIn : public QWidget {
 public:
  // The fixed geometry gives StartPosition() known numbers. The children are owned by this widget
  // through their parent and are laid out by hand, so a test can aim at the button by its
  // geometry.
  MainStandIn() {
    setGeometry(20, 30, 679, 486);
    text = new QLineEdit(QStringLiteral("400"), this);
    text->setGeometry(160, 104, 33, 19);
    button = new QPushButton(QStringLiteral("Draw"), this);
    button->setGeometry(240, 100, 257, 33);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    QImage drawing(664, 89, QImage::Format_RGB32);
    drawing.fill(0xFFE0C0);
    QPainter painter(&drawing);
    for (int x = 0; x < 664; ++x) {
      // The curve swings 40 rows around row 44, so it stays within rows 4 to 84 of an image 89
      // rows high.
      painter.drawPoint(x, 44 + qRound(40 * std::sin(x / 20.0)));
    }
    picture = new QLabel(this);
    picture->setGeometry(8, 8, 664, 89);
    picture->setPixmap(QPixmap::fromImage(drawing));
  }
  QLineEdit* text;
  QPushButton* button;
  QLabel* picture;
  // Counts the presses of the button that got through; it must stay 0 while a modal window is
  // shown.
  int clicks = 0;
};

enum class Action { Hide, MoveThenHide, Close };
// Fresh means that no window of the kind was loaded before the show; Same means that the show must
// bring back the very object of the step before.
enum class Identity { Fresh, Same };
enum class Place { Start, Moved };

// One show of a window. `identity` and `place` describe what must be true when the window appears,
// and `action` is what is then done to it, so the effect of a move is first seen in the `place` of
// the next step.
struct Step {
  Action action;
  Identity identity;  // of the window shown, against the one shown before
  Place place;        // where it is shown
};

// The two parts differ in size and in sign, so a position that lost or swapped an axis would not
// pass as the moved one.
constexpr QPoint MoveBy(37, -23);

}  // namespace

// Lets a table column hold a list of steps, which addColumn() and QFETCH pass through Qt's type
// system. The macro has to stand at global scope, after Step is complete.
Q_DECLARE_METATYPE(std::vector<Step>)

void AboutWindowsTest::cleanup() {
  // The fake is detached before any window is touched, so closing the leftovers below cannot
  // record a request in it.
  SetOpenService(nullptr);
  service_.requests.clear();
  // Close what a test left loaded, so the next one starts with no window.
  for (const char* kind : {"product", "programmer"}) {
    if (ShownAboutWindow(QLatin1String(kind)) != nullptr) {
      MainStandIn main;
      // A hidden window is shown once more so that it can be closed the way its title bar would do
      // it, from inside its own modal loop. Hiding it again would leave it loaded, and the next
      // row would start with a moved or already used window.
      ShowAndThen(QLatin1String(kind), &main,
                  [](QDialog* window) { window->windowHandle()->close(); });
    }
    QVERIFY(ShownAboutWindow(QLatin1String(kind)) == nullptr);
  }
}

void AboutWindowsTest::windowFrame_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QRgb>("background");
  QTest::addColumn<bool>("ownIcon");
  QTest::newRow("product window") << "product"
                                  << "About Vudavadu Zivi VI" << QSize(468, 221) << White << false;
  QTest::newRow("author window") << "programmer"
                                 << "About Programmer" << QSize(447, 202) << Yellow << true;
}

void AboutWindowsTest::windowFrame() {
  QFETCH(QString, kind);
  QFETCH(QString, caption);
  QFETCH(QSize, client);
  QFETCH(QRgb, background);
  QFETCH(bool, ownIcon);
  const auto window = MakeWindow(kind);
  QCOMPARE(window->windowTitle(), caption);
  QCOMPARE(window->size(), client);
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  QCOMPARE(window->minimumSize(), client);
  QCOMPARE(window->maximumSize(), client);
  const Qt::WindowFlags flags = window->windowFlags();
  QCOMPARE(window->windowType(), Qt::Dialog);
  // CustomizeWindowHint turns off the default title bar hints, so the title, the system menu and
  // the close button are there only if each is asked for by its own flag.
  for (const Qt::WindowType wanted : {Qt::CustomizeWindowHint, Qt::WindowTitleHint,
                                      Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint}) {
    QVERIFY(flags.testFlag(wanted));
  }
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
  QCOMPARE(window->palette().color(QPalette::Window).rgb() & 0xFFFFFF, background);
  if (ownIcon) {
    const QImage icon = window->windowIcon().pixmap(32, 32).toImage();
    // The icon is compared as pixels with the resource it should come from. QImage's equality also
    // looks at the format, so both sides are converted to one format first.
    const QImage expected = QImage(QStringLiteral(":/author-icon.png"));
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  } else {
    // Qt sets this attribute when a widget is given an icon of its own; without it the window
    // takes the icon it inherits.
    QVERIFY(!window->testAttribute(Qt::WA_SetWindowIcon));
  }
  // Nothing in either window takes the focus by a click, and only the child
  // that holds it from the start (the link, the photograph) by Tab.
  for (const QWidget* child : window->findChildren<QWidget*>()) {
    const bool start =
        child->objectName() == QLatin1String(kind == "product" ? "lblLink" : "Image1");
    QCOMPARE(child->focusPolicy(), start ? Qt::TabFocus : Qt::NoFocus);
  }
}

void AboutWindowsTest::controls_data() {
  // Not all columns count for all rows. controls() stops after the colour for a line and after the
  // picture size for an image, so the font and alignment values in those rows, and the colour of
  // the image rows, are fillers that nothing compares.
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QRgb>("colour");
  QTest::addColumn<bool>("opaque");
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("underline");
  QTest::addColumn<Qt::Alignment>("alignment");

  // The author's texts use the palette's own text colour, which depends on the platform's theme,
  // so the expected value is read at run time instead of being written as a number.
  const QRgb window_text = QApplication::palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
  const QString serif = QStringLiteral("Liberation Serif");
  const QString sans = QStringLiteral("Liberation Sans");
  const QString narrow = QStringLiteral("Nimbus Sans Narrow");
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
  const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;

  QTest::newRow("product lbl 0, the title")
      << "product"
      << "lbl0" << QRect(8, 8, 441, 33) << Rust << true << serif << 24 << true << true << left;
  QTest::newRow("product lbl 1, the description")
      << "product"
      << "lbl1" << QRect(8, 40, 457, 81) << QRgb(0x804000) << true << serif << 16 << true << false
      << left;
  QTest::newRow("product lbl 2, availability")
      << "product"
      << "lbl2" << QRect(8, 125, 457, 17) << Rust << true << sans << 13 << false << false << left;
  QTest::newRow("product lblLink") << "product"
                                   << "lblLink" << QRect(96, 144, 289, 25) << QRgb(0x0000FF) << true
                                   << sans << 18 << false << false << centred;
  QTest::newRow("product lbl 3, the note") << "product"
                                           << "lbl3" << QRect(8, 176, 457, 33) << QRgb(0x00C000)
                                           << true << sans << 13 << true << false << left;
  // The rule is 472 wide in a client area of 468, so it runs off the right edge and its last
  // visible column is 467, the one pixels_data() samples.
  QTest::newRow("product Line1") << "product"
                                 << "Line1" << QRect(0, 120, 472, 1) << Rust << true << QString()
                                 << 0 << false << false << Qt::Alignment();

  QTest::newRow("author Label1, the title") << "programmer"
                                            << "Label1" << QRect(88, 8, 289, 41) << Olive << false
                                            << narrow << 29 << true << false << left;
  QTest::newRow("author lblLabel 0, the name")
      << "programmer"
      << "lblLabel0" << QRect(144, 56, 289, 33) << window_text << false << serif << 29 << true
      << false << left;
  QTest::newRow("author lblLabel 1, qualification")
      << "programmer"
      << "lblLabel1" << QRect(144, 96, 273, 17) << window_text << false << sans << 13 << true
      << false << left;
  QTest::newRow("author lblLabel 2, profession")
      << "programmer"
      << "lblLabel2" << QRect(144, 120, 273, 41) << window_text << false << sans << 13 << true
      << false << left;
  QTest::newRow("author lblLabel 3, telephone")
      << "programmer"
      << "lblLabel3" << QRect(144, 176, 273, 17) << window_text << false << sans << 13 << true
      << false << left;
  // Columns 144 to 439 and rows 87 and 88. The name above it covers rows 56 to 88, so the rule
  // lies over the name's last two rows and is visible there only while it is stacked in front.
  QTest::newRow("author Line1, 2 px under the name")
      << "programmer"
      << "Line1" << QRect(144, 87, 296, 2) << Olive << true << QString() << 0 << false << false
      << Qt::Alignment();
  QTest::newRow("author Image1, the photograph")
      << "programmer"
      << "Image1" << QRect(8, 56, 127, 134) << QRgb(0) << false << QString() << 0 << false << false
      << Qt::Alignment();
  QTest::newRow("author Image2, the banner") << "programmer"
                                             << "Image2" << QRect(0, 0, 449, 49) << QRgb(0) << false
                                             << QString() << 0 << false << false << Qt::Alignment();
}

void AboutWindowsTest::controls() {
  QFETCH(QString, kind);
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QRgb, colour);
  QFETCH(bool, opaque);
  QFETCH(QString, family);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(bool, underline);
  QFETCH(Qt::Alignment, alignment);
  const auto window = MakeWindow(kind);
  auto* control = window->findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  QCOMPARE(control->geometry(), geometry);

  if (auto* line = qobject_cast<LineControl*>(control)) {
    QCOMPARE(line->Colour().rgb() & 0xFFFFFF, colour);
    return;
  }
  if (auto* image = qobject_cast<ImageControl*>(control)) {
    // Picture() must hold the image at its own size, not at the size it is drawn: the photograph
    // is 263 x 310 while its control is 127 x 134. A copy scaled down beforehand would fail here.
    const QSize source = name == QLatin1String("Image1") ? QSize(263, 310) : QSize(468, 60);
    QCOMPARE(image->Picture().size(), source);
    return;
  }
  auto* label = qobject_cast<QLabel*>(control);
  QVERIFY(label != nullptr);
  QCOMPARE(label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, colour);
  QCOMPARE(label->autoFillBackground(), opaque);
  if (opaque) {
    QCOMPARE(label->palette().color(QPalette::Window).rgb() & 0xFFFFFF, White);
  }
  QVERIFY(label->wordWrap());
  QCOMPARE(label->textFormat(), Qt::PlainText);
  QCOMPARE(label->alignment(), alignment);
  const QFont font = label->font();
  QCOMPARE(font.pixelSize(), pixels);
  QCOMPARE(font.bold(), bold);
  QCOMPARE(font.underline(), underline);
  // The face must be installed, or the captions would wrap and clip differently.
  const QFontInfo resolved(font);
  QVERIFY2(resolved.family().startsWith(family), qPrintable(resolved.family()));
}

void AboutWindowsTest::stackingOrder_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QStringList>("backToFront");
  QTest::newRow("product window") << "product" << QStringList{"lbl3", "lblLink", "lbl2",
                                                              "lbl1", "lbl0",    "Line1"};
  QTest::newRow("author window") << "programmer"
                                 << QStringList{"Image1",    "lblLabel0", "Line1",  "lblLabel1",
                                                "lblLabel2", "lblLabel3", "Image2", "Label1"};
}

void AboutWindowsTest::stackingOrder() {
  QFETCH(QString, kind);
  QFETCH(QStringList, backToFront);
  const auto window = MakeWindow(kind);
  QStringList order;
  // Qt keeps sibling widgets in children() from back to front, so this list is both the painting
  // order and, read backwards, the order in which a click looks for its target. The title lbl0 and
  // the description lbl1 share row 40, for example, and lbl0 must come later to lie in front
  // there.
  for (const QObject* child : window->children()) {
    if (child->isWidgetType() && !child->objectName().isEmpty()) {
      order << child->objectName();
    }
  }
  QCOMPARE(order, backToFront);
}

void AboutWindowsTest::pixels_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QRgb>("colour");
  QTest::newRow("product margin") << "product" << QPoint(3, 3) << White;
  QTest::newRow("product rule at the left edge, over lbl 1") << "product" << QPoint(0, 120) << Rust;
  QTest::newRow("product rule at the right edge") << "product" << QPoint(467, 120) << Rust;
  QTest::newRow("product under the rule") << "product" << QPoint(467, 121) << White;
  QTest::newRow("author background") << "programmer" << QPoint(440, 150) << Yellow;
  // Row 87 belongs both to the name label and to the rule, so this row of the table fails if the
  // rule falls behind the name.
  QTest::newRow("author rule, upper row, over the name")
      << "programmer" << QPoint(144, 87) << Olive;
  // The rule starts at 144 and is 296 wide, so 439 is its last column and 440, in the next row of
  // the table, must show the background again.
  QTest::newRow("author rule, lower row, at its end") << "programmer" << QPoint(439, 88) << Olive;
  QTest::newRow("author past the rule's end") << "programmer" << QPoint(440, 88) << Yellow;
}

void AboutWindowsTest::pixels() {
  QFETCH(QString, kind);
  QFETCH(QPoint, point);
  QFETCH(QRgb, colour);
  const auto window = MakeWindow(kind);
  // grab() renders the window and its children without showing it.
  const QImage shot = window->grab().toImage();
  // The sizes are equal only at a device pixel ratio of 1, and that is also what lets a point in
  // the window serve directly as a pixel position.
  QCOMPARE(shot.size(), window->size());
  QCOMPARE(shot.pixel(point) & 0xFFFFFF, colour);
}

void AboutWindowsTest::titleShowsTheBannerAroundItsLetters() {
  frmAboutProgrammer window;
  const QImage shot = window.grab().toImage();
  auto* banner = window.findChild<QWidget*>(QStringLiteral("Image2"));
  const auto* title = window.findChild<QWidget*>(QStringLiteral("Label1"));
  // The banner sits at (0, 0) in the window, so a point has the same coordinates in this picture
  // and in `shot`, and the two can be compared without an offset.
  const QImage picture = banner->grab().toImage();
  const QRect letters = title->geometry();
  // Beyond the last letter and under the baseline the title is see-through.
  for (const QPoint point : {QPoint(letters.right() - 2, letters.bottom() - 1),
                             QPoint(letters.left() + 1, letters.bottom() - 1)}) {
    QCOMPARE(shot.pixel(point), picture.pixel(point));
    // The title lies over the banner and the banner over the yellow background. Yellow at this
    // point would mean that the banner itself was not drawn, which the comparison before it could
    // not tell.
    QVERIFY((shot.pixel(point) & 0xFFFFFF) != Yellow);
  }
  // The two points above would also match if no title were drawn, so the letters are counted too.
  // Only pixels of the pure text colour count; the blended edges of smoothed letters do not.
  int olive = 0;
  for (int y = letters.top(); y <= letters.bottom(); ++y) {
    for (int x = letters.left(); x <= letters.right(); ++x) {
      olive += (shot.pixel(x, y) & 0xFFFFFF) == Olive ? 1 : 0;
    }
  }
  QVERIFY2(olive > 200, qPrintable(QString::number(olive)));
}

void AboutWindowsTest::captionsFitTheirLabels_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("lines");
  for (const char* name : {"lbl0", "lbl2", "lblLink"}) {
    QTest::addRow("product %s, one line", name) << "product" << name << 1;
  }
  QTest::newRow("product lbl 1, the description") << "product"
                                                  << "lbl1" << 4;
  QTest::newRow("product lbl 3, the note") << "product"
                                           << "lbl3" << 2;
  for (const char* name : {"Label1", "lblLabel0", "lblLabel1", "lblLabel3"}) {
    QTest::addRow("author %s, one line", name) << "programmer" << name << 1;
  }
  QTest::newRow("author lblLabel 2, the profession") << "programmer"
                                                     << "lblLabel2" << 2;
}

void AboutWindowsTest::captionsFitTheirLabels() {
  QFETCH(QString, kind);
  QFETCH(QString, name);
  QFETCH(int, lines);
  const auto window = MakeWindow(kind);
  const auto* label = window->findChild<QLabel*>(name);
  QVERIFY(label != nullptr);
  // The height the wrapped caption needs at the label's real width. It depends on the installed
  // fonts, which is why controls() also checks the resolved face.
  const int needed = label->heightForWidth(label->width());
  QVERIFY2(needed <= label->height(),
           qPrintable(QStringLiteral("needs %1 px of %2").arg(needed).arg(label->height())));
  const QFontMetrics metrics(label->font());
  // Turns the height into a number of lines; the rounding absorbs a few pixels of difference
  // between a text's height and whole line spacings. With a spacing of 15, for example, a need of
  // 30 gives 2 lines.
  QCOMPARE(qRound(double(needed) / metrics.lineSpacing()), lines);
  // Nothing sticks out sideways either: each line fits the width.
  const QRect used = metrics.boundingRect(QRect(0, 0, label->width(), 1000),
                                          Qt::TextWordWrap | label->alignment(), label->text());
  QVERIFY(used.width() <= label->width());
}

void AboutWindowsTest::clickMap_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<bool>("hides");
  QTest::addColumn<int>("requests");

  QTest::newRow("product title lbl 0") << "product" << QPoint(100, 20) << true << 0;
  QTest::newRow("product description lbl 1") << "product" << QPoint(200, 80) << true << 0;
  // The title ends at x = 448 but the description reaches 464, so in row 40, which both cover, x =
  // 460 meets only the description.
  QTest::newRow("product lbl 1 in its row behind the title")
      << "product" << QPoint(460, 40) << true << 0;
  QTest::newRow("product lbl 2") << "product" << QPoint(30, 130) << true << 0;
  QTest::newRow("product note lbl 3") << "product" << QPoint(400, 200) << true << 0;
  QTest::newRow("product link text") << "product" << QPoint(240, 155) << false << 1;
  QTest::newRow("product link, blank end of its label")
      << "product" << QPoint(100, 165) << false << 1;
  // The rule covers the last row of lbl1 here, and lbl1 would hide the window. The click must stop
  // at the rule and not fall through to the label behind it.
  QTest::newRow("product rule") << "product" << QPoint(300, 120) << false << 0;
  QTest::newRow("product rule past lbl 1's right edge")
      << "product" << QPoint(466, 120) << false << 0;
  QTest::newRow("product left margin") << "product" << QPoint(3, 100) << false << 0;
  QTest::newRow("product margin right of the title") << "product" << QPoint(460, 20) << false << 0;
  // lbl2 ends at row 141 and the link begins at row 144, which leaves rows 142 and 143 as bare
  // margin. In the product window the margin does nothing, unlike the background of the author
  // window below.
  QTest::newRow("product margin between lbl 2 and the link")
      << "product" << QPoint(200, 142) << false << 0;
  QTest::newRow("product margin beside the link") << "product" << QPoint(50, 160) << false << 0;
  QTest::newRow("product margin under the note") << "product" << QPoint(200, 215) << false << 0;

  QTest::newRow("author photograph") << "programmer" << QPoint(60, 120) << true << 0;
  QTest::newRow("author name") << "programmer" << QPoint(150, 70) << true << 0;
  QTest::newRow("author qualification") << "programmer" << QPoint(410, 100) << true << 0;
  QTest::newRow("author profession") << "programmer" << QPoint(150, 140) << true << 0;
  QTest::newRow("author telephone") << "programmer" << QPoint(150, 180) << true << 0;
  // The texts end at x = 432 at the latest, so x = 440 is bare background, and in this window the
  // background hides it like the photograph does.
  QTest::newRow("author background right of the texts")
      << "programmer" << QPoint(440, 150) << true << 0;
  QTest::newRow("author background under the photograph")
      << "programmer" << QPoint(60, 196) << true << 0;
  // The banner, the title on it and the rule are the parts of the author window that take a click
  // without hiding it.
  QTest::newRow("author banner left of the title") << "programmer" << QPoint(40, 20) << false << 0;
  QTest::newRow("author banner right of the title")
      << "programmer" << QPoint(440, 20) << false << 0;
  QTest::newRow("author title") << "programmer" << QPoint(200, 25) << false << 0;
  QTest::newRow("author rule") << "programmer" << QPoint(300, 88) << false << 0;
}

void AboutWindowsTest::clickMap() {
  QFETCH(QString, kind);
  QFETCH(QPoint, point);
  QFETCH(bool, hides);
  QFETCH(int, requests);
  SetOpenService(&service_);
  const auto window = MakeWindow(kind);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  ClickAt(window.get(), point);
  QCOMPARE(!window->isVisible(), hides);
  QCOMPARE(int(service_.requests.size()), requests);

  // Pressing there and letting go elsewhere, or using another button, is no click.
  window->show();
  // Let go over the background, or past the edge where the background is the element.
  const bool on_background = window->childAt(point) == nullptr;
  // For the product window (460, 215) is the margin under the note, which ends at row 208. In the
  // author window (440, 150) is background, so for a press that began on the background it would
  // still be a full click; x = 460 lies outside the client width of 447 instead.
  const QPoint away = kind == QLatin1String("product") ? QPoint(460, 215)
                      : on_background                  ? QPoint(460, 100)
                                                       : QPoint(440, 150);
  // Qt sends the release to the element that took the press, wherever the pointer is by then, so
  // the element itself has to notice that the release lies outside it.
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, point);
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, away);
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, point);
  QVERIFY(window->isVisible());
  // The count is still that of the first click: 1 for the link, 0 elsewhere.
  QCOMPARE(int(service_.requests.size()), requests);
}

void AboutWindowsTest::linkAsksOncePerClickOwnedByTheWindow() {
  SetOpenService(&service_);
  MainStandIn main;
  main.show();
  QDialog* shown = nullptr;
  quintptr handle = 0;
  ShowAndThen(QStringLiteral("product"), &main, [&](QDialog* window) {
    shown = window;
    // Read while the window is shown, to be compared with the owner recorded in each request.
    handle = window->winId();
    for (int click = 0; click < 3; ++click) {
      ClickAt(window, QPoint(240, 155));
      QVERIFY(window->isVisible());
      QCOMPARE(QApplication::activeModalWidget(), window);
    }
    // A double click is one click, as on the other elements.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(240, 155));
    QVERIFY(window->isVisible());
    // The link leaves the window shown, so another element has to be clicked to let the show
    // return.
    ClickAt(window, HidingPoint(QStringLiteral("product")));
  });
  // Three single clicks and one double click. A double click sends two presses, and only one of
  // them may count, so 3 + 1 = 4 and not 5.
  QCOMPARE(int(service_.requests.size()), 4);
  for (const OpenRequest& request : service_.requests) {
    QCOMPARE(request.owner, handle);
    QCOMPARE(request.file, std::string(ProductWebAddress));
  }
  // Reading through `shown` after the show is valid because the last click hid the window, and a
  // hidden window stays loaded until it is closed.
  QVERIFY(shown != nullptr && !shown->isVisible());
}

void AboutWindowsTest::keysDoNothing_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("key");
  const std::pair<const char*, Qt::Key> keys[] = {{"Escape", Qt::Key_Escape},
                                                  {"Enter", Qt::Key_Enter},
                                                  {"Return", Qt::Key_Return},
                                                  {"Tab", Qt::Key_Tab},
                                                  {"Space", Qt::Key_Space}};
  for (const char* kind : {"product", "programmer"}) {
    for (const auto& [name, key] : keys) {
      // Built as one text: GCC's -O3 cannot see that addRow()'s arguments are
      // never null and rejects the format.
      QTest::newRow((QByteArray(kind) + " window, " + name).constData()) << kind << int(key);
    }
  }
}

void AboutWindowsTest::keysDoNothing() {
  QFETCH(QString, kind);
  QFETCH(int, key);
  SetOpenService(&service_);
  MainStandIn main;
  main.show();
  ShowAndThen(kind, &main, [&](QDialog* window) {
    QTest::keyClick(window->windowHandle(), Qt::Key(key));
    // With Shift, Tab asks for the previous control instead of the next one. One child of each
    // window accepts the focus by Tab, so it must stay there in both directions.
    QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::ShiftModifier);
    QVERIFY(window->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), window);
    // The focus stays where a screen reader starts reading: the link, or
    // the photograph.
    QVERIFY(window->focusWidget() != nullptr);
    QCOMPARE(window->focusWidget()->objectName(), kind == QLatin1String("product")
                                                      ? QStringLiteral("lblLink")
                                                      : QStringLiteral("Image1"));
    // A dialog starts with the result 0, and a rejected one has it too, so this line shows that no
    // key accepted the dialog; that none rejected it follows from the window still being visible.
    QCOMPARE(window->result(), 0);
    ClickAt(window, HidingPoint(kind));
  });
  QVERIFY(service_.requests.empty());
}

void AboutWindowsTest::showHideAndClose_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<std::vector<Step>>("steps");
  for (const char* kind : {"product", "programmer"}) {
    QTest::addRow("%s: first show creates it at its start position", kind)
        << kind << std::vector<Step>{{Action::Hide, Identity::Fresh, Place::Start}};
    QTest::addRow("%s: hidden, shown again as the same window in the same place", kind)
        << kind
        << std::vector<Step>{{Action::Hide, Identity::Fresh, Place::Start},
                             {Action::Hide, Identity::Same, Place::Start},
                             {Action::Hide, Identity::Same, Place::Start}};
    // The move survives hiding. With the product window started at (125, 162), the second step
    // must find it at (125 + 37, 162 - 23) = (162, 139).
    QTest::addRow("%s: moved and hidden, shown again where it was moved", kind)
        << kind
        << std::vector<Step>{{Action::MoveThenHide, Identity::Fresh, Place::Start},
                             {Action::Hide, Identity::Same, Place::Moved}};
    // Closing forgets the move. The second step finds the window where it was moved and closes it,
    // so the third must load a new object at the start position. The last two steps repeat this
    // for a window that was not moved.
    QTest::addRow("%s: closed, the next show loads a fresh one at the start", kind)
        << kind
        << std::vector<Step>{{Action::MoveThenHide, Identity::Fresh, Place::Start},
                             {Action::Close, Identity::Same, Place::Moved},
                             {Action::Hide, Identity::Fresh, Place::Start},
                             {Action::Close, Identity::Same, Place::Start},
                             {Action::Hide, Identity::Fresh, Place::Start}};
  }
}

void AboutWindowsTest::showHideAndClose() {
  QFETCH(QString, kind);
  QFETCH(std::vector<Step>, steps);
  MainStandIn main;
  main.show();
  // The start position is computed from the main window's frame, which is settled only once the
  // window is on screen.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  const QPoint start = StartPosition(kind, main);
  QDialog* previous = nullptr;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const Step step = steps[index];
    const QByteArray where = "step " + QByteArray::number(qulonglong(index));
    // Taken before the show, because the show itself loads a window if there is none.
    const bool loaded = ShownAboutWindow(kind) != nullptr;
    QDialog* shown = nullptr;
    QPoint position;
    bool destroyed = false;
    // The context object of the connection below. A hidden window outlives this step, while
    // `destroyed` does not; when `watch` is destroyed at the end of the step the connection goes
    // with it, so a later close cannot write to a dead variable. It has to be declared after
    // `destroyed` to be destroyed before it.
    const QObject watch;
    ShowAndThen(kind, &main, [&](QDialog* window) {
      shown = window;
      QObject::connect(window, &QObject::destroyed, &watch, [&destroyed] { destroyed = true; });
      // Read before the action, so it is where the show placed the window and not where the step
      // leaves it.
      position = window->geometry().topLeft();
      switch (step.action) {
        case Action::Hide:
          ClickAt(window, HidingPoint(kind));
          break;
        case Action::MoveThenHide:
          // pos() includes the frame and geometry() does not, but a shift by MoveBy changes both
          // by the same amount, so the next step can compare client positions.
          window->move(window->pos() + MoveBy);
          ClickAt(window, HidingPoint(kind));
          break;
        case Action::Close:
          window->windowHandle()->close();
          break;
      }
    });
    QVERIFY2(shown != nullptr, where);
    if (step.identity == Identity::Fresh) {
      QVERIFY2(!loaded, where);
    } else {
      // A new window could happen to get the address of a deleted one, so equal pointers prove
      // nothing by themselves; `loaded` shows that the object was there before the show.
      QVERIFY2(loaded && shown == previous, where);
    }
    QCOMPARE(position, step.place == Place::Start ? start : start + MoveBy);
    if (step.action == Action::Close) {
      // The window must be gone by the time the show returns, not at some later pass of the event
      // loop.
      QVERIFY2(destroyed, where);
      QVERIFY2(ShownAboutWindow(kind) == nullptr, where);
      previous = nullptr;
    } else {
      // The order matters: `destroyed` is tested first, so `shown` is not read through if the
      // object is gone.
      QVERIFY2(!destroyed && !shown->isVisible(), where);
      QVERIFY2(ShownAboutWindow(kind) == shown, where);
      previous = shown;
    }
  }
}

void AboutWindowsTest::mainWindowTakesNoInputAndStaysAsItWas_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("product window") << "product";
  QTest::newRow("author window") << "programmer";
}

void AboutWindowsTest::mainWindowTakesNoInputAndStaysAsItWas() {
  QFETCH(QString, kind);
  MainStandIn main;
  main.show();
  main.text->setFocus();
  const QImage drawing = main.picture->grab().toImage();
  // The first round loads the window and the later ones show the hidden one again, so both ways of
  // showing it are covered.
  for (int round = 0; round < 4; ++round) {
    ShowAndThen(kind, &main, [&](QDialog* window) {
      // The click and the key are sent to the main window's own native window, as the system would
      // do it; Qt must drop them because a modal window blocks it. The repaint checks that
      // redrawing underneath leaves the picture alone.
      QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, main.button->geometry().center());
      QTest::keyClick(main.windowHandle(), '7');
      main.repaint();
      ClickAt(window, HidingPoint(kind));
    });
  }
  QCOMPARE(main.clicks, 0);
  QCOMPARE(main.text->text(), QStringLiteral("400"));
  QCOMPARE(main.picture->grab().toImage(), drawing);
  // Once the window is hidden the main window takes input again.
  QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, main.button->geometry().center());
  QCOMPARE(main.clicks, 1);
  // The click on the button can take the focus, so it is given back to the text box before typing.
  // The cursor stands at the end of the text, which makes the key append: "400" becomes "4007".
  main.text->setFocus();
  QTest::keyClick(main.windowHandle(), '7');
  QCOMPARE(main.text->text(), QStringLiteral("4007"));
}

void AboutWindowsTest::oneModalWindowAtATime_data() {
  QTest::addColumn<QString>("over");
  QTest::addColumn<QString>("kind");
  QTest::newRow("product window asked for over the author window") << "programmer"
                                                                   << "product";
  QTest::newRow("author window asked for over the product window") << "product"
                                                                   << "programmer";
  QTest::newRow("product window asked for over a message box") << "message box"
                                                               << "product";
  QTest::newRow("author window asked for over a message box") << "message box"
                                                              << "programmer";
}

// A show asked for while a modal window is shown returns at once, with
// nothing shown over that window.
void AboutWindowsTest::oneModalWindowAtATime() {
  QFETCH(QString, over);
  QFETCH(QString, kind);
  MainStandIn main;
  main.show();
  QWidget* first = nullptr;
  QStringList shown_over;
  QTimer watch;
  watch.setInterval(10);
  // If a second window did open, the entry point would block in a loop of its own and this timer
  // would run there. It notes the class of the window and hides it, so the call returns and the
  // test reports a failure instead of hanging.
  connect(&watch, &QTimer::timeout, &watch, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != first) {
      shown_over << QString::fromLatin1(modal->metaObject()->className());
      modal->hide();
    }
  });
  const auto ask = [&](QWidget* modal) {
    // `first` must be set before the timer starts, or the window that is allowed to be shown would
    // be recorded and hidden as an intruder.
    first = modal;
    watch.start();
    if (kind == QLatin1String("product")) {
      ShowAboutProduct(&main);
    } else {
      ShowAboutProgrammer(&main);
    }
    // Reached once the refused call has returned; the window shown first must still be the active
    // one. Hiding it afterwards ends its own loop, in box.exec() or in ShowAndThen().
    QCOMPARE(QApplication::activeModalWidget(), modal);
    modal->hide();
  };
  if (over == QLatin1String("message box")) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error!"), QStringLiteral("Shown first"),
                    QMessageBox::Ok, &main);
    QTimer shown;
    shown.setSingleShot(true);
    // With the box as context the call is dropped if the box is gone. As in ShowAndThen(), the
    // timer fires inside the loop that the next lines start.
    connect(&shown, &QTimer::timeout, &box, [&] { ask(&box); });
    shown.start(0);
    box.exec();
  } else {
    ShowAndThen(over, &main, ask);
  }
  // Comparing with an empty list, not just its size, makes a failure print what was shown.
  QCOMPARE(shown_over, QStringList{});
}

void AboutWindowsTest::hiddenWindowsElementsDoNothing_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("route");
  for (const char* kind : {"product", "programmer"}) {
    for (const char* route : {"AT press", "mouse click sent to the element"}) {
      QTest::addRow("%s window, %s", kind, route) << kind << route;
    }
  }
}

// A screen reader keeps a hidden window's texts and pictures in its tree,
// and events may still be on their way to them: on a hidden window their
// clicks do nothing, the link asks for no page.
void AboutWindowsTest::hiddenWindowsElementsDoNothing() {
  QFETCH(QString, kind);
  QFETCH(QString, route);
  SetOpenService(&service_);
  const auto window = MakeWindow(kind);
  // Shown once before it is hidden, so that its elements are in the state of a window that was
  // really used.
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  window->hide();

  QWidgetList elements;
  for (auto* label : window->findChildren<ClickLabel*>()) {
    if (label->Clickable()) {
      elements << label;
    }
  }
  for (auto* picture : window->findChildren<ImageControl*>()) {
    if (picture->Clickable()) {
      elements << picture;
    }
  }
  // Both windows have five clickable elements: the four lbl labels and the link, or the four texts
  // and the photograph. The count also keeps the loop below from passing over an empty list.
  QCOMPARE(elements.size(), 5);
  for (QWidget* element : elements) {
    int clicks = 0;
    const auto counted = [&clicks] { ++clicks; };
    const QMetaObject::Connection connection =
        qobject_cast<ClickLabel*>(element) != nullptr
            ? connect(qobject_cast<ClickLabel*>(element), &ClickLabel::clicked, counted)
            : connect(qobject_cast<ImageControl*>(element), &ImageControl::clicked, counted);
    if (route == QLatin1String("AT press")) {
      QAccessibleActionInterface* actions =
          QAccessible::queryAccessibleInterface(element)->actionInterface();
      QVERIFY(actions != nullptr);
      actions->doAction(QAccessibleActionInterface::pressAction());
    } else {
      // Given the widget and not the window, QTest sends the events straight to the element.
      // ClickAt() goes through the window's routing and so is not used here.
      QTest::mouseClick(element, Qt::LeftButton);
    }
    // The lambda refers to `clicks` of this pass, so the connection must not outlive it.
    disconnect(connection);
    QVERIFY2(clicks == 0, qPrintable(element->objectName()));
  }
  QVERIFY(service_.requests.empty());
  QVERIFY(!window->isVisible());
}

// Together the rows pin this rule: a host name with two or more dots loses its first label, one
// with fewer dots stays whole, and a numeric address stays whole although it has three dots. An
// empty host gives an empty domain.
void AboutWindowsTest::donationDomain_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<QString>("domain");
  QTest::newRow("www host") << "www.example.com"
                            << "example.com";
  QTest::newRow("deeper host keeps all but its first label") << "labs.school.example.edu"
                                                             << "school.example.edu";
  QTest::newRow("host with one dot is a domain already") << "example.com"
                                                         << "example.com";
  QTest::newRow("single label") << "localhost"
                                << "localhost";
  QTest::newRow("numeric address") << "192.0.2.17"
                                   << "192.0.2.17";
  QTest::newRow("empty") << ""
                         << "";
}

void AboutWindowsTest::donationDomain() {
  QFETCH(QString, host);
  QFETCH(QString, domain);
  // The views below point into these bytes, so the array is kept in a variable until both calls
  // are done.
  const QByteArray bytes = host.toUtf8();
  QCOMPARE(DonationDomain(std::string_view(bytes.constData(), std::size_t(bytes.size()))), domain);
  QCOMPARE(DonationNote(std::string_view(bytes.constData(), std::size_t(bytes.size()))),
           QStringLiteral("Note: Contribute on page ") + domain +
               QStringLiteral("/donate if you liked this                  utility software."));
}

void AboutWindowsTest::noteAndLinkCaptions() {
  const frmAboutProduct window(ProductWebHost);
  const QString host = QString::fromUtf8(ProductWebHost);
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblLink"))->text(), host);
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lbl3"))->text(), DonationNote(ProductWebHost));
  const QString description = window.findChild<QLabel*>(QStringLiteral("lbl1"))->text();
  // The length together with a known beginning and a known part guards the long text without
  // repeating all of it here; an edit to the caption needs a new count.
  QCOMPARE(description.size(), 233);
  QVERIFY(description.startsWith(QStringLiteral("D.A.E. (Electronics) and (Electrical) students")));
  QVERIFY(description.contains(QStringLiteral("amplitude modelated on the radio signal.")));
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lbl2"))->text(),
           QStringLiteral("This product is quite free and available on the Dazozuro Website"));
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lbl0"))->text(),
           QStringLiteral("Zoridozo Dovu Devivived Erevavuzid"));

  // Short made-up texts show that the four captions come from the argument and in which order. The
  // last one gets the prefix "Contact #. ", while the title stays the same whatever is passed.
  const frmAboutProgrammer author(AuthorTexts{QStringLiteral("N"), QStringLiteral("Q"),
                                              QStringLiteral("P"), QStringLiteral("555-0199")});
  const QStringList captions{"N", "Q", "P", "Contact #. 555-0199"};
  for (int index = 0; index < 4; ++index) {
    QCOMPARE(author.findChild<QLabel*>(QStringLiteral("lblLabel%1").arg(index))->text(),
             captions[index]);
  }
  QCOMPARE(author.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
           QStringLiteral("About Programmer"));
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The include
// after it brings in the meta-object code for the class, needed because Q_OBJECT stands in a
// source file and not in a header.
QTEST_MAIN(AboutWindowsTest)

#include "AboutWindowsTest.moc"
