#include "ScaleFactorTest.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

#include "tests/support/RecordingOpenService.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"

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
  trace.start(WAVEFORM_TRACE,
              {drawing, "--width", "664", "--png", png, "--scale", QString::number(scale)});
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
  // The offscreen screen has a ratio of 1, so the window's is the factor.
  QCOMPARE(window.devicePixelRatioF(), scale_);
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

QTEST_MAIN(ScaleFactorTest)
