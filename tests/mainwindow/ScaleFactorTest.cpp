#include <QApplication>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <optional>
#include <vector>

#include "tests/support/RecordingOpenService.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"

// The picture areas of the main window at the scale factor the test runs
// under (QT_SCALE_FACTOR), against waveform-trace's pictures at that scale;
// the borders of the areas and the buttons at that scale; and the areas
// after the window moves to a second screen (RIGHT) of another scale and
// back, against waveform-trace's pictures at each.
class ScaleFactorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void picturesMatchTheTrace_data();
  void picturesMatchTheTrace();
  void audioCurveKeepsItsPieces();
  void bordersAreOneDevicePixelWide_data();
  void bordersAreOneDevicePixelWide();
  void drawingsFollowTheWindowToAnotherScreen_data();
  void drawingsFollowTheWindowToAnotherScreen();

 private:
  double scale_ = 1;
};

namespace {

QImage Rgb32(QImage image) {
  image.setDevicePixelRatio(1);
  return image.convertToFormat(QImage::Format_RGB32);
}

// waveform-trace's picture of `drawing` at the standard width and `scale`.
QImage TracePicture(const QString& drawing, double scale) {
  QTemporaryDir dir;
  const QString png = dir.filePath("trace.png");
  QProcess trace;
  trace.setStandardOutputFile(QProcess::nullDevice());
  trace.start(WAVEFORM_TRACE, {drawing, "--width", "664", "--png", png, "--scale",
                               QString::number(scale, 'g', 17)});
  if (!trace.waitForFinished(30000) || trace.exitStatus() != QProcess::NormalExit ||
      trace.exitCode() != 0) {
    return {};
  }
  return Rgb32(QImage(png));
}

// Where `picture` lies, pixel for pixel, in `shown`, looked for just inside
// the area's border: at a fractional scale the border's width in device
// pixels is rounded. The count of differing pixels at the best place goes to
// `fewest` when there is no such place.
std::optional<QPoint> Find(const QImage& shown, const QImage& picture, qsizetype& fewest) {
  fewest = picture.width() * picture.height();
  for (int top = 0; top <= 3; ++top) {
    for (int left = 0; left <= 3; ++left) {
      if (left + picture.width() > shown.width() || top + picture.height() > shown.height()) {
        continue;
      }
      qsizetype differing = 0;
      for (int y = 0; y < picture.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(top + y)) + left;
        const auto* b = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
          differing += a[x] != b[x] ? 1 : 0;
        }
      }
      if (differing == 0) return QPoint(left, top);
      fewest = std::min(fewest, differing);
    }
  }
  return std::nullopt;
}

// The 8-connected pieces of the pixels in `ink`.
int Pieces(const QImage& image, QRgb ink) {
  const int width = image.width();
  const int height = image.height();
  std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
  std::vector<QPoint> stack;
  int pieces = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (seen[y * width + x] || image.pixel(x, y) != ink) continue;
      ++pieces;
      seen[y * width + x] = 1;
      stack.push_back(QPoint(x, y));
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = p.x() + dx;
            const int ny = p.y() + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[ny * width + nx] ||
                image.pixel(nx, ny) != ink) {
              continue;
            }
            seen[ny * width + nx] = 1;
            stack.push_back(QPoint(nx, ny));
          }
        }
      }
    }
  }
  return pieces;
}

// Empty when every pixel of the ring `inset` device pixels in from the edge
// of `image` is `colour`; otherwise where one is not.
QString Ring(const QImage& image, int inset, QRgb colour) {
  const int right = image.width() - 1 - inset;
  const int bottom = image.height() - 1 - inset;
  for (int y = inset; y <= bottom; ++y) {
    for (int x = inset; x <= right; ++x) {
      if (x != inset && x != right && y != inset && y != bottom) continue;
      if (image.pixel(x, y) != colour) {
        return QString("(%1, %2) of %3 x %4 is #%5")
            .arg(x)
            .arg(y)
            .arg(image.width())
            .arg(image.height())
            .arg(image.pixel(x, y) & 0xFFFFFFU, 6, 16, QChar('0'));
      }
    }
  }
  return {};
}

// The window after a click on `button`, and what `picture` shows.
QImage DrawnPicture(const char* button, const char* picture) {
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return {};
  window.findChild<QPushButton*>(button)->click();
  return Rgb32(window.findChild<zoridozo::PicArea*>(picture)->grab().toImage());
}

}  // namespace

void ScaleFactorTest::initTestCase() {
  bool ok = false;
  scale_ = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  QVERIFY2(ok, "run with QT_SCALE_FACTOR set");
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // The first offscreen screen has a ratio of 1, so the window's is the
  // factor (the widget's is that rounded to a multiple of 1/65536).
  QCOMPARE(window.windowHandle()->devicePixelRatio(), scale_);
}

void ScaleFactorTest::picturesMatchTheTrace_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QString>("drawing");
  QTest::newRow("audio") << "AFBtn"
                         << "AFPic"
                         << "audio";
  QTest::newRow("carrier") << "RFBtn"
                           << "RFPic"
                           << "radio";
  QTest::newRow("modulated") << "AMBtn"
                             << "AMPic"
                             << "am";
}

void ScaleFactorTest::picturesMatchTheTrace() {
  QFETCH(QString, button);
  QFETCH(QString, picture);
  QFETCH(QString, drawing);
  zoridozo::RecordingOpenService launcher;
  const QImage shown = DrawnPicture(qPrintable(button), qPrintable(picture));
  QVERIFY(!shown.isNull());
  const QImage expected = TracePicture(drawing, scale_);
  QVERIFY2(!expected.isNull(), "waveform-trace wrote no picture");
  qsizetype fewest = 0;
  QVERIFY2(Find(shown, expected, fewest).has_value(),
           qPrintable(QString("%1 of %2 pixels differ at the best place")
                          .arg(fewest)
                          .arg(expected.width() * expected.height())));
}

void ScaleFactorTest::audioCurveKeepsItsPieces() {
  zoridozo::RecordingOpenService launcher;
  const QImage shown = DrawnPicture("AFBtn", "AFPic");
  const QImage expected = TracePicture("audio", scale_);
  qsizetype fewest = 0;
  const std::optional<QPoint> at = Find(shown, expected, fewest);
  QVERIFY(at.has_value());
  const QImage drawn = shown.copy(QRect(*at, expected.size()));
  const QRgb ink = qRgb(0, 0, 0);
  const int pieces = Pieces(drawn, ink);
  const int at_scale_one = Pieces(TracePicture("audio", 1), ink);
  // One piece at the standard width; points of one device pixel at a factor
  // of 2 would break it into hundreds.
  QVERIFY(at_scale_one > 0);
  QCOMPARE(pieces, at_scale_one);
}

void ScaleFactorTest::bordersAreOneDevicePixelWide_data() {
  QTest::addColumn<QString>("widget");
  for (const char* name : {"AFBtn", "RFBtn", "AMBtn", "cmdExit", "cmdAboutProduct", "Command1",
                           "AFPic", "RFPic", "AMPic"}) {
    QTest::newRow(name) << name;
  }
}

void ScaleFactorTest::bordersAreOneDevicePixelWide() {
  QFETCH(QString, widget);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* shown = window.findChild<QWidget*>(widget);
  QVERIFY(shown != nullptr);
  const QImage image = Rgb32(shown->grab().toImage());
  // The border in its one colour all round the outermost device pixels, and
  // the ring inside it in the face or the area's background all round.
  const QRgb border = image.pixel(0, 0);
  const QRgb inside = image.pixel(1, image.height() / 2);
  QVERIFY(border != inside);
  const QString outer = Ring(image, 0, border);
  QVERIFY2(outer.isEmpty(), qPrintable("border: " + outer));
  const QString next = Ring(image, 1, inside);
  QVERIFY2(next.isEmpty(), qPrintable("just inside the border: " + next));
}

void ScaleFactorTest::drawingsFollowTheWindowToAnotherScreen_data() {
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QString>("drawing");
  QTest::newRow("audio") << "AFPic"
                         << "audio";
  QTest::newRow("carrier") << "RFPic"
                           << "radio";
  QTest::newRow("modulated") << "AMPic"
                             << "am";
}

void ScaleFactorTest::drawingsFollowTheWindowToAnotherScreen() {
  QFETCH(QString, picture);
  QFETCH(QString, drawing);
  const QList<QScreen*> screens = QGuiApplication::screens();
  QVERIFY2(screens.size() == 2 && screens[1]->name() == "RIGHT",
           "run on the offscreen screens of two-screens.json");
  const double there = screens[1]->devicePixelRatio();
  QVERIFY2(there != scale_, "give RIGHT another factor in QT_SCREEN_SCALE_FACTORS");
  zoridozo::RecordingOpenService launcher;
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  for (const char* button : {"AFBtn", "RFBtn", "AMBtn"}) {
    window.findChild<QPushButton*>(button)->click();
  }
  auto* area = window.findChild<zoridozo::PicArea*>(picture);
  // Left to right and back, at the window's ratio on each screen.
  for (QScreen* screen : {screens[1], screens[0]}) {
    const double ratio = screen->devicePixelRatio();
    window.move(screen->geometry().topLeft() + QPoint(50, 50));
    QTRY_COMPARE(window.windowHandle()->devicePixelRatio(), ratio);
    QTRY_COMPARE(area->Image().DevicePixelRatio(), ratio);  // once repainted
    const QImage shown = Rgb32(area->grab().toImage());
    const QImage expected = TracePicture(drawing, ratio);
    QVERIFY2(!expected.isNull(), "waveform-trace wrote no picture");
    qsizetype fewest = 0;
    QVERIFY2(Find(shown, expected, fewest).has_value(),
             qPrintable(QString("on %1 at %2: %3 of %4 pixels differ at the best place")
                            .arg(screen->name())
                            .arg(ratio)
                            .arg(fewest)
                            .arg(expected.width() * expected.height())));
  }
}

QTEST_MAIN(ScaleFactorTest)

#include "ScaleFactorTest.moc"
