#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "signal/RecordingWindow.h"
#include "ui/surface/ImageSurface.h"

using zoridozo::ImageSurface;

namespace {

constexpr QRgb Paper = 0xFFFFE0C0U;
constexpr QRgb Ink = 0xFF000000U;
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("xsave"))) unsigned long long UpperStateInUse() {
  return _xgetbv(1);
}
#endif

// The pixels in the foreground colour, row by row.
QList<QPoint> InkedPixels(const QImage& image) {
  QList<QPoint> inked;
  for (int row = 0; row < image.height(); ++row) {
    for (int column = 0; column < image.width(); ++column) {
      const QRgb pixel = image.pixel(column, row);
      if (pixel == Ink) {
        inked.append(QPoint(column, row));
      } else if (pixel != Paper) {
        inked.append(QPoint(-1, -1));  // neither colour: always a fault
      }
    }
  }
  return inked;
}

// The picture area of the audio drawing at the start-up width: outer width
// 664, drawable 662 x 87, scaled to (0, 1)-(664, -1).
ImageSurface AudioArea() {
  ImageSurface surface(QSize(662, 87), 1.0, Paper, Ink);
  surface.SetWidth(664);
  surface.Clear();
  surface.SetScale(0, 1, 664, -1);
  return surface;
}

// Makes the recorded calls on `surface`.
void Replay(const std::vector<zoridozo::RecordingSurface::Operation>& operations,
            ImageSurface& surface) {
  using Kind = zoridozo::RecordingSurface::Kind;
  for (const auto& op : operations) {
    if (op.kind == Kind::Clear) surface.Clear();
    if (op.kind == Kind::Scale) surface.SetScale(op.a, op.b, op.c, op.d);
    if (op.kind == Kind::Point) surface.PlotPoint(op.a, op.b);
    if (op.kind == Kind::Line) surface.LineTo(op.a, op.b);
  }
}

}  // namespace

class ImageSurfaceTest : public QObject {
  Q_OBJECT

 private slots:
  void plotPointSetsThePixelThatContainsThePoint_data();
  void plotPointSetsThePixelThatContainsThePoint();
  void plotPointMovesThePenEvenOutside();
  void pointsAtPixelEdgesLandWhereTheDivisionPutsThem_data();
  void pointsAtPixelEdgesLandWhereTheDivisionPutsThem();
  void lineIsAnUnbrokenRunBetweenItsEndPixels_data();
  void lineIsAnUnbrokenRunBetweenItsEndPixels();
  void lineIsClippedToTheImage_data();
  void lineIsClippedToTheImage();
  void lineBetweenHugeEndsMatchesTheSameLineBetweenNearEnds_data();
  void lineBetweenHugeEndsMatchesTheSameLineBetweenNearEnds();
  void firstSegmentAfterClearHasZeroLength();
  void clearFillsTheImageAndPutsThePenAtTheOrigin();
  void setScaleNeitherRedrawsNorMovesThePen();
  void degenerateScaleDrawsNothing();
  void devicePixelRatioDrawsInDevicePixels();
  void pointFillsItsLogicalPixel_data();
  void pointFillsItsLogicalPixel();
  void clearLeavesTheUpperVectorStateClean();
  void resizingKeepsTheDrawing();
  void newRatioDrawsThePictureAgain_data();
  void newRatioDrawsThePictureAgain();
  void newRatioAfterTooManyCallsResamples();
  void drawingIsTheSameWhenLookedAtAfterEveryCall();
  void foregroundIsWrittenOpaque();
  void newForegroundRecoloursTheDrawing();
  void lineAfterANewForegroundPaintsItsStart();
  void modulatedDrawingStaysInsideItsEnvelope();
  void hugeValuesDrawFullHeightCrossings();
};

void ImageSurfaceTest::plotPointSetsThePixelThatContainsThePoint_data() {
  QTest::addColumn<float>("x");
  QTest::addColumn<float>("y");
  QTest::addColumn<QPoint>("pixel");  // (-1, -1): no pixel
  const QPoint none(-1, -1);
  // column = floor(x / 664 * 662), row = floor((1 - y) / 2 * 87)
  QTest::newRow("top edge y = 1 is the first row") << 100.0F << 1.0F << QPoint(99, 0);
  QTest::newRow("bottom edge y = -1 is just past the last row") << 100.0F << -1.0F << none;
  QTest::newRow("just above the bottom edge is the last row") << 100.0F << -0.99F << QPoint(99, 86);
  QTest::newRow("origin is the left end of the centre line") << 0.0F << 0.0F << QPoint(0, 43);
  QTest::newRow("last plotted x of a drawing") << 662.9F << 0.0F << QPoint(660, 43);
  QTest::newRow("just inside the right edge") << 663.9F << 0.0F << QPoint(661, 43);
  QTest::newRow("right edge is outside") << 664.0F << 0.0F << none;
  QTest::newRow("left of the left edge") << -0.01F << 0.0F << none;
  QTest::newRow("above the top edge") << 10.0F << 1.01F << none;
  QTest::newRow("infinite x") << Inf << 0.0F << none;
  QTest::newRow("infinite y") << 10.0F << -Inf << none;
  QTest::newRow("not a number") << NaN << NaN << none;
  QTest::newRow("largest single") << std::numeric_limits<float>::max() << 0.0F << none;
}

void ImageSurfaceTest::plotPointSetsThePixelThatContainsThePoint() {
  QFETCH(float, x);
  QFETCH(float, y);
  QFETCH(QPoint, pixel);
  ImageSurface surface = AudioArea();
  surface.PlotPoint(x, y);
  const QList<QPoint> want = pixel == QPoint(-1, -1) ? QList<QPoint>{} : QList<QPoint>{pixel};
  QCOMPARE(InkedPixels(surface.Image()), want);
}

void ImageSurfaceTest::plotPointMovesThePenEvenOutside() {
  ImageSurface surface(QSize(20, 10), 1.0, Paper, Ink);
  surface.PlotPoint(-10, 5);  // outside, draws nothing
  QVERIFY(InkedPixels(surface.Image()).isEmpty());
  surface.LineTo(4, 5);  // so this line comes in from the left edge
  QList<QPoint> want;
  for (int column = 0; column <= 4; ++column)
    want.append(QPoint(column, 5));
  QCOMPARE(InkedPixels(surface.Image()), want);
}

// The surface finds most pixels by multiplying with a reciprocal; points on
// and next to every pixel edge must still land where the division of the
// mapping puts them. Across (0, 3) the product misses whole numbers that the
// quotient hits (1.75 / 3 * 12 is 7, 1.75 * (1 / 3) * 12 just below it).
void ImageSurfaceTest::pointsAtPixelEdgesLandWhereTheDivisionPutsThem_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QRectF>("scale");  // (x1, y1) and (x2, y2) as its corners
  QTest::addColumn<int>("rowStep");   // every n-th pair of rows
  QTest::newRow("audio area") << QSize(662, 87) << QRectF(QPointF(0, 1), QPointF(664, -1)) << 7;
  QTest::newRow("thirds") << QSize(12, 12) << QRectF(QPointF(0, 0), QPointF(3, 3)) << 1;
  QTest::newRow("thirds, y upwards") << QSize(48, 36) << QRectF(QPointF(0, 3), QPointF(3, 0)) << 1;
}

void ImageSurfaceTest::pointsAtPixelEdgesLandWhereTheDivisionPutsThem() {
  QFETCH(QSize, size);
  QFETCH(QRectF, scale);
  QFETCH(int, rowStep);
  const auto x1 = static_cast<float>(scale.left());
  const auto y1 = static_cast<float>(scale.top());
  const auto x2 = static_cast<float>(scale.right());
  const auto y2 = static_cast<float>(scale.bottom());
  const int columns = size.width();
  const int rows = size.height();
  // An edge as a single, the singles next to it, and one halfway to the next.
  const auto near = [](double edge, int which) {
    const auto f = static_cast<float>(edge);
    const float up = std::nextafter(f, Inf);
    const std::array<float, 5> singles{std::nextafter(f, -Inf), f, up, std::nextafter(up, Inf),
                                       f + 0.5F * (up - f)};
    return singles[static_cast<std::size_t>(which)];
  };
  // Points two pixels apart in each picture, so that a point one pixel off
  // lands where no other point belongs.
  for (int which = 0; which < 5; ++which) {
    for (int first_column = 0; first_column < 2; ++first_column) {
      for (int first_row = 0; first_row < 2; ++first_row) {
        ImageSurface surface(size, 1.0, Paper, Ink);
        surface.SetScale(x1, y1, x2, y2);
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(Paper);
        for (int column = first_column; column <= columns; column += 2) {
          const float x = near(x1 + column * (double{x2} - x1) / columns, which);
          for (int row = first_row; row <= rows; row += 2 * rowStep) {
            const float y = near(y1 + row * (double{y2} - y1) / rows, which);
            surface.PlotPoint(x, y);
            const double c = std::floor((double{x} - x1) / (double{x2} - x1) * columns);
            const double r = std::floor((double{y} - y1) / (double{y2} - y1) * rows);
            if (c >= 0 && c < columns && r >= 0 && r < rows) {
              expected.setPixel(static_cast<int>(c), static_cast<int>(r), Ink);
            }
          }
        }
        QCOMPARE(surface.Image(), expected);
      }
    }
  }
}

void ImageSurfaceTest::lineIsAnUnbrokenRunBetweenItsEndPixels_data() {
  // On a 40 x 30 surface before any SetScale, user units are pixels.
  QTest::addColumn<QPointF>("from");
  QTest::addColumn<QPointF>("to");
  QTest::newRow("horizontal") << QPointF(2.5, 7.5) << QPointF(30.5, 7.5);
  QTest::newRow("horizontal leftwards") << QPointF(30.5, 7.5) << QPointF(2.5, 7.5);
  QTest::newRow("vertical") << QPointF(9.5, 1.5) << QPointF(9.5, 28.5);
  QTest::newRow("diagonal") << QPointF(0.5, 0.5) << QPointF(29.5, 29.5);
  QTest::newRow("shallow") << QPointF(1.2, 3.7) << QPointF(38.9, 11.1);
  QTest::newRow("steep upwards") << QPointF(35.3, 29.9) << QPointF(31.1, 0.2);
  QTest::newRow("within one pixel") << QPointF(5.1, 5.1) << QPointF(5.9, 5.8);
  QTest::newRow("neighbouring pixels") << QPointF(5.9, 5.5) << QPointF(6.1, 5.5);
}

void ImageSurfaceTest::lineIsAnUnbrokenRunBetweenItsEndPixels() {
  QFETCH(QPointF, from);
  QFETCH(QPointF, to);
  ImageSurface surface(QSize(40, 30), 1.0, Paper, Ink);
  // PlotPoint inks the first pixel, which the line includes anyway.
  surface.PlotPoint(static_cast<float>(from.x()), static_cast<float>(from.y()));
  surface.LineTo(static_cast<float>(to.x()), static_cast<float>(to.y()));

  const QPoint first(static_cast<int>(std::floor(from.x())),
                     static_cast<int>(std::floor(from.y())));
  const QPoint last(static_cast<int>(std::floor(to.x())), static_cast<int>(std::floor(to.y())));
  QList<QPoint> inked = InkedPixels(surface.Image());
  QVERIFY(inked.contains(first));
  QVERIFY(inked.contains(last));
  // One pixel per step along the longer axis, each next to the one before,
  // never more than half a pixel off the line between the end pixels' centres.
  const int span = std::max(std::abs(last.x() - first.x()), std::abs(last.y() - first.y()));
  QCOMPARE(inked.size(), span + 1);
  const bool by_column = std::abs(last.x() - first.x()) >= std::abs(last.y() - first.y());
  std::sort(inked.begin(), inked.end(),
            [by_column](QPoint a, QPoint b) { return by_column ? a.x() < b.x() : a.y() < b.y(); });
  for (qsizetype n = 1; n < inked.size(); ++n) {
    QVERIFY2(std::abs(inked[n].x() - inked[n - 1].x()) <= 1 &&
                 std::abs(inked[n].y() - inked[n - 1].y()) <= 1,
             "the line has a gap");
  }
  const double dx = last.x() - first.x();
  const double dy = last.y() - first.y();
  for (const QPoint p : inked) {
    if (span == 0) break;
    const double t = by_column ? (p.x() - first.x()) / dx : (p.y() - first.y()) / dy;
    const double off = by_column ? p.y() - (first.y() + t * dy) : p.x() - (first.x() + t * dx);
    QVERIFY2(std::fabs(off) <= 0.5 + 1e-9, "a pixel strays from the line");
  }
}

void ImageSurfaceTest::lineIsClippedToTheImage_data() {
  QTest::addColumn<QPointF>("from");
  QTest::addColumn<QPointF>("to");
  QTest::addColumn<int>("pixels");  // inked pixels after clipping
  QTest::newRow("enters from the left") << QPointF(-100.5, 4.5) << QPointF(9.5, 4.5) << 10;
  QTest::newRow("leaves at the right") << QPointF(30.5, 4.5) << QPointF(1e6, 4.5) << 10;
  QTest::newRow("crosses the whole area") << QPointF(-1e30, 2.5) << QPointF(1e30, 2.5) << 40;
  QTest::newRow("vertical through it") << QPointF(3.5, -1e20) << QPointF(3.5, 1e20) << 30;
  QTest::newRow("entirely above") << QPointF(-5, -3) << QPointF(50, -1) << 0;
  QTest::newRow("entirely right") << QPointF(41, 0) << QPointF(45, 29) << 0;
  QTest::newRow("zero length outside") << QPointF(50, 50) << QPointF(50, 50) << 0;
  QTest::newRow("infinite end") << QPointF(5.5, 5.5) << QPointF(qInf(), 5.5) << 0;
  QTest::newRow("not a number") << QPointF(5.5, 5.5) << QPointF(qQNaN(), 5.5) << 0;
  QTest::newRow("nearly vertical between huge ends")
      << QPointF(5.5, -3.4e38) << QPointF(6.5, 3.4e38) << 30;
}

void ImageSurfaceTest::lineIsClippedToTheImage() {
  QFETCH(QPointF, from);
  QFETCH(QPointF, to);
  QFETCH(int, pixels);
  ImageSurface surface(QSize(40, 30), 1.0, Paper, Ink);
  surface.PlotPoint(static_cast<float>(from.x()), static_cast<float>(from.y()));
  surface.Clear();
  surface.PlotPoint(static_cast<float>(from.x()), static_cast<float>(from.y()));
  const qsizetype dot = InkedPixels(surface.Image()).size();  // the point itself, if inside
  surface.LineTo(static_cast<float>(to.x()), static_cast<float>(to.y()));
  const QList<QPoint> inked = InkedPixels(surface.Image());
  QVERIFY(!inked.contains(QPoint(-1, -1)));
  QCOMPARE(inked.size(), std::max<qsizetype>(pixels, dot));
}

void ImageSurfaceTest::lineBetweenHugeEndsMatchesTheSameLineBetweenNearEnds_data() {
  // Lines through the origin, the image's top-left corner: scaling both ends
  // by a power of two keeps the line exactly, and near ends need no care.
  QTest::addColumn<QPointF>("from");
  QTest::addColumn<QPointF>("to");
  const double a = 12345678;
  const double b = 7654321;
  const double c = 11111111;
  const double d = 15000001;
  QTest::newRow("leaves through the right edge") << QPointF(-a, -b) << QPointF(2 * a, 2 * b);
  QTest::newRow("leaves through the bottom edge") << QPointF(-c, -d) << QPointF(2 * c, 2 * d);
  QTest::newRow("drawn towards the corner") << QPointF(2 * a, 2 * b) << QPointF(-a, -b);
}

void ImageSurfaceTest::lineBetweenHugeEndsMatchesTheSameLineBetweenNearEnds() {
  QFETCH(QPointF, from);
  QFETCH(QPointF, to);
  const auto draw = [&](double scale) {
    ImageSurface surface(QSize(40, 30), 1.0, Paper, Ink);
    surface.PlotPoint(static_cast<float>(from.x() * scale), static_cast<float>(from.y() * scale));
    surface.LineTo(static_cast<float>(to.x() * scale), static_cast<float>(to.y() * scale));
    return InkedPixels(surface.Image());
  };
  const QList<QPoint> near = draw(1);
  QVERIFY(near.size() >= 30);
  QCOMPARE(draw(0x1p100), near);  // ends near 10^37 pixels
}

void ImageSurfaceTest::firstSegmentAfterClearHasZeroLength() {
  ImageSurface surface(QSize(662, 87), 1.0, Paper, Ink);
  surface.SetWidth(664);
  surface.LineTo(300, 50);  // some earlier drawing
  surface.Clear();
  surface.SetScale(0, 1, 664, -1);
  surface.LineTo(0, 0);
  QCOMPARE(InkedPixels(surface.Image()), QList<QPoint>{QPoint(0, 43)});
}

void ImageSurfaceTest::clearFillsTheImageAndPutsThePenAtTheOrigin() {
  ImageSurface surface(QSize(30, 20), 1.0, Paper, Ink);
  surface.LineTo(29.5, 19.5);
  surface.PlotPoint(10.5, 3.5);
  QVERIFY(!InkedPixels(surface.Image()).isEmpty());
  surface.Clear();
  QVERIFY(InkedPixels(surface.Image()).isEmpty());
  QCOMPARE(surface.Image().pixel(0, 0), Paper);
  surface.LineTo(0.5, 3.5);  // from the origin, not from (10.5, 3.5)
  const QList<QPoint> want{QPoint(0, 0), QPoint(0, 1), QPoint(0, 2), QPoint(0, 3)};
  QCOMPARE(InkedPixels(surface.Image()), want);
}

void ImageSurfaceTest::setScaleNeitherRedrawsNorMovesThePen() {
  ImageSurface surface(QSize(100, 100), 1.0, Paper, Ink);
  surface.PlotPoint(10.5, 10.5);
  const QImage before = surface.Image().copy();
  surface.SetScale(0, 10, 10, 0);  // y up, ten pixels per unit
  QCOMPARE(surface.Image(), before);
  // The pen is still the user point (10.5, 10.5), now beyond the top right
  // corner: the line comes in through the top edge and ends at (2.5, 9.55),
  // pixel (25, 4).
  surface.LineTo(2.5, 9.55F);
  const QList<QPoint> inked = InkedPixels(surface.Image());
  QVERIFY(inked.contains(QPoint(10, 10)));
  QVERIFY(inked.contains(QPoint(25, 4)));
  for (const QPoint p : inked)
    QVERIFY(p == QPoint(10, 10) || p.y() <= 4);
}

void ImageSurfaceTest::degenerateScaleDrawsNothing() {
  ImageSurface surface(QSize(50, 50), 1.0, Paper, Ink);
  surface.SetScale(3, 3, 3, 3);
  surface.PlotPoint(3, 3);
  surface.LineTo(4, 4);
  surface.LineTo(3, 3);
  QVERIFY(InkedPixels(surface.Image()).isEmpty());
}

void ImageSurfaceTest::devicePixelRatioDrawsInDevicePixels() {
  ImageSurface surface(QSize(10, 8), 2.0, Paper, Ink);
  QCOMPARE(surface.Image().size(), QSize(20, 16));
  surface.PlotPoint(3.25, 4.75);  // logical pixels until the first SetScale
  QCOMPARE(InkedPixels(surface.Image()),
           (QList<QPoint>{QPoint(6, 8), QPoint(7, 8), QPoint(6, 9), QPoint(7, 9)}));
  surface.Clear();
  surface.SetScale(0, 1, 10, -1);
  surface.LineTo(9.9F, 0);  // the centre line, every device column
  QCOMPARE(InkedPixels(surface.Image()).size(), 20);
}

void ImageSurfaceTest::pointFillsItsLogicalPixel_data() {
  QTest::addColumn<double>("ratio");
  QTest::addColumn<QSize>("logical");
  QTest::addColumn<QPointF>("point");  // in logical pixels: no SetScale is made
  QTest::addColumn<QRect>("pixels");   // the device pixels it sets
  const QSize area(10, 8);
  // A device pixel belongs to the logical pixel its centre lies in: at 1.5,
  // logical column 0 owns device column 0, column 1 owns 1 and 2, 2 owns 3...
  QTest::newRow("ratio 1") << 1.0 << area << QPointF(3.5, 2.5) << QRect(3, 2, 1, 1);
  QTest::newRow("ratio 2") << 2.0 << area << QPointF(3.9, 0.1) << QRect(6, 0, 2, 2);
  QTest::newRow("ratio 3") << 3.0 << area << QPointF(9.5, 6.5) << QRect(27, 18, 3, 3);
  QTest::newRow("ratio 1.5, even pixel") << 1.5 << area << QPointF(2.9, 0.2) << QRect(3, 0, 1, 1);
  QTest::newRow("ratio 1.5, odd pixel") << 1.5 << area << QPointF(1.1, 3.99) << QRect(1, 4, 2, 2);
  QTest::newRow("ratio 1.5, not the device pixel it lies in")
      << 1.5 << area << QPointF(0.9, 0.9) << QRect(0, 0, 1, 1);
  // 7 rows at 1.5 are 11 device rows; the last one's centre lies below them.
  QTest::newRow("ratio 1.5, the rounded-up device row")
      << 1.5 << QSize(10, 7) << QPointF(0.5, 6.99) << QRect(0, 10, 1, 1);
  // At 0.5, logical columns 4 and 5 share device column 2 (its centre lies
  // in 5): a point in 4 takes the device pixel it lies in.
  QTest::newRow("ratio 0.5, a logical pixel without a device pixel")
      << 0.5 << area << QPointF(4.5, 2.5) << QRect(2, 1, 1, 1);
}

void ImageSurfaceTest::pointFillsItsLogicalPixel() {
  QFETCH(double, ratio);
  QFETCH(QSize, logical);
  QFETCH(QPointF, point);
  QFETCH(QRect, pixels);
  ImageSurface surface(logical, ratio, Paper, Ink);
  surface.PlotPoint(static_cast<float>(point.x()), static_cast<float>(point.y()));
  QList<QPoint> expected;
  for (int row = pixels.top(); row <= pixels.bottom(); ++row) {
    for (int column = pixels.left(); column <= pixels.right(); ++column) {
      expected.append(QPoint(column, row));
    }
  }
  QCOMPARE(InkedPixels(surface.Image()), expected);
}

void ImageSurfaceTest::clearLeavesTheUpperVectorStateClean() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // XGETBV with ECX = 1 tells which register states are in use; bit 2 is the
  // upper halves of the ymm registers.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__builtin_cpu_supports("avx") || __get_cpuid_max(0, nullptr) < 0xD) {
    QSKIP("the CPU has no AVX");
  }
  __cpuid_count(0xD, 1, eax, ebx, ecx, edx);
  if ((eax & 4U) == 0) QSKIP("the CPU cannot tell which register states are in use");
  QImage image(662, 175, QImage::Format_RGB32);
  image.fill(Paper);
  if ((UpperStateInUse() & 4U) == 0) {
    QSKIP("Qt's fill leaves the upper halves clean on this CPU");
  }
  ImageSurface surface(QSize(662, 175), 1.0, Paper, Ink);
  surface.Clear();
  QCOMPARE(UpperStateInUse() & 4U, 0ULL);
#else
  QSKIP("only x86-64 has the upper vector state");
#endif
}

// Points and lines reach the image in batches; reading the image after every
// call, which draws each at once, must give the same pictures, whatever
// happens between the calls.
void ImageSurfaceTest::drawingIsTheSameWhenLookedAtAfterEveryCall() {
  const auto draw = [](bool look_each_time) {
    QList<QImage> pictures;
    ImageSurface surface(QSize(40, 30), 1.0, Paper, Ink);
    const auto look = [&] {
      if (look_each_time) QVERIFY(!surface.Image().isNull());
    };
    const auto curve = [&](int calls, bool lines) {
      for (int n = 0; n < calls; ++n) {
        const auto x = static_cast<float>(n % 47);
        const auto y = static_cast<float>((n * 7) % 33) - 1.5F;
        lines ? surface.LineTo(x, y) : surface.PlotPoint(x, y);
        look();
      }
    };
    // Like a drawing: a tenth of a column a step, so that several lines in a
    // row run down one column, with points off the curve among them (the
    // next line starts there) and ends on the bottom border (y = 30) and
    // beyond the image.
    const auto wander = [&](int calls) {
      for (int n = 0; n < calls; ++n) {
        const auto x = static_cast<float>(n) * 0.1F;
        const float y =
            n % 13 == 0 ? 30.0F : 15.0F + 17.0F * std::sin(static_cast<float>(n) * 0.3F);
        n % 17 == 0 ? surface.PlotPoint(x, 30.0F - y) : surface.LineTo(x, y);
        look();
      }
    };
    curve(700, true);  // more than one batch
    pictures.append(surface.Image());
    surface.Clear();
    wander(400);
    pictures.append(surface.Image());
    surface.SetScale(0, 30, 40, 0);
    curve(30, false);
    pictures.append(surface.Image());
    curve(20, true);
    const ImageSurface copy = surface;
    curve(20, true);
    pictures.append(copy.Image());
    surface.SetDrawableSize(QSize(50, 35), 1.0);
    curve(40, true);
    pictures.append(surface.Image());
    curve(25, false);
    surface.Clear();
    curve(15, true);
    pictures.append(surface.Image());
    return pictures;
  };
  QCOMPARE(draw(false), draw(true));
}

void ImageSurfaceTest::resizingKeepsTheDrawing() {
  ImageSurface surface(QSize(20, 10), 1.0, Paper, Ink);
  surface.PlotPoint(5.5, 5.5);
  surface.SetDrawableSize(QSize(40, 20), 1.0);
  QCOMPARE(surface.Image().size(), QSize(40, 20));
  QCOMPARE(InkedPixels(surface.Image()), QList<QPoint>{QPoint(5, 5)});
  surface.PlotPoint(30.5, 15.5);  // the new pixel grid, as no SetScale was made
  QCOMPARE(InkedPixels(surface.Image()), (QList<QPoint>{QPoint(5, 5), QPoint(30, 15)}));
  surface.SetScale(0, 0, 1, 1);
  surface.SetDrawableSize(QSize(10, 10), 1.0);  // a set scale stays
  surface.Clear();
  surface.PlotPoint(0.55F, 0.55F);
  QCOMPARE(InkedPixels(surface.Image()), QList<QPoint>{QPoint(5, 5)});
}

void ImageSurfaceTest::newRatioDrawsThePictureAgain_data() {
  QTest::addColumn<QString>("drawing");
  QTest::addColumn<double>("from");
  QTest::addColumn<double>("to");
  QTest::addColumn<bool>("resized");
  // Points (audio), lines (carrier), lines with skipped samples (modulated
  // at 0 %), and both kinds with the scale set twice and the size changed
  // in between (mixed).
  QTest::newRow("audio 1 to 2") << "audio" << 1.0 << 2.0 << false;
  QTest::newRow("audio 2 to 1") << "audio" << 2.0 << 1.0 << false;
  QTest::newRow("audio 1 to 1.5") << "audio" << 1.0 << 1.5 << false;
  QTest::newRow("carrier 1 to 2") << "radio" << 1.0 << 2.0 << false;
  QTest::newRow("carrier 1.25 to 1.1") << "radio" << 1.25 << 1.1 << false;
  QTest::newRow("modulated 1 to 2") << "am" << 1.0 << 2.0 << false;
  QTest::newRow("modulated 2 to 1.5") << "am" << 2.0 << 1.5 << false;
  QTest::newRow("modulated at 0 % 1 to 2") << "am0" << 1.0 << 2.0 << false;
  QTest::newRow("mixed, resized, 1 to 2") << "mixed" << 1.0 << 2.0 << true;
  QTest::newRow("mixed, resized, 3 to 1.75") << "mixed" << 3.0 << 1.75 << true;
}

void ImageSurfaceTest::newRatioDrawsThePictureAgain() {
  QFETCH(QString, drawing);
  QFETCH(double, from);
  QFETCH(double, to);
  QFETCH(bool, resized);
  zoridozo::RecordingWindow window(664, "50", "400", drawing == "am0" ? "0" : "80");
  window.DrawAudioFrequency();
  window.DrawRadioFrequency();
  window.DrawModulatedSignal();
  const auto& operations = drawing == "audio"   ? window.AudioArea().Operations()
                           : drawing == "radio" ? window.RadioArea().Operations()
                           : drawing == "mixed" ? window.AudioArea().Operations()
                                                : window.ModulatedArea().Operations();
  const QSize size(662, drawing.startsWith("am") ? 175 : 87);
  // What is drawn, from the same calls: the drawing, then for the mixed
  // case a resize, the carrier's lines on another scale and a few more
  // points, all after one Clear.
  const auto draw = [&](ImageSurface& surface, bool change_ratio) {
    surface.PlotPoint(3, 3);  // cleared by the drawing
    Replay(operations, surface);
    if (resized) {
      surface.SetDrawableSize(QSize(500, 120), surface.DevicePixelRatio());
      for (const auto& op : window.RadioArea().Operations()) {
        if (op.kind == zoridozo::RecordingSurface::Kind::Line) surface.LineTo(op.a, op.b * 0.5F);
      }
      surface.SetScale(0, 2, 664, -2);
      surface.PlotPoint(100, 1.5F);
      surface.PlotPoint(300, -0.5F);
    }
    if (change_ratio) surface.SetDrawableSize(surface.DrawableSize(), to);
  };
  ImageSurface moved(size, from, Paper, Ink);
  draw(moved, true);
  ImageSurface made_there(size, to, Paper, Ink);
  draw(made_there, false);
  QCOMPARE(moved.DevicePixelRatio(), to);
  QCOMPARE(moved.Image().size(), made_there.Image().size());
  QVERIFY(InkedPixels(made_there.Image()).size() > 100);
  QCOMPARE(InkedPixels(moved.Image()), InkedPixels(made_there.Image()));
  // Drawing on after the change continues from the same pen and scale.
  moved.LineTo(600, 0);
  made_there.LineTo(600, 0);
  QCOMPARE(InkedPixels(moved.Image()), InkedPixels(made_there.Image()));
}

void ImageSurfaceTest::newRatioAfterTooManyCallsResamples() {
  ImageSurface surface(QSize(20, 10), 1.0, Paper, Ink);
  surface.PlotPoint(5.5, 5.5);
  for (std::size_t n = 0; n < ImageSurface::RememberedCalls; ++n)
    surface.PlotPoint(-1, -1);
  surface.SetDrawableSize(QSize(20, 10), 2.0);
  QCOMPARE(surface.Image().size(), QSize(40, 20));
  QCOMPARE(InkedPixels(surface.Image()),
           (QList<QPoint>{QPoint(10, 10), QPoint(11, 10), QPoint(10, 11), QPoint(11, 11)}));
  // A Clear remembers again.
  surface.Clear();
  surface.PlotPoint(2.5, 1.5);
  surface.SetDrawableSize(QSize(20, 10), 1.0);
  QCOMPARE(InkedPixels(surface.Image()), QList<QPoint>{QPoint(2, 1)});
}

void ImageSurfaceTest::foregroundIsWrittenOpaque() {
  ImageSurface surface(QSize(4, 4), 1.0, Paper, 0x00000000U);
  surface.PlotPoint(1, 1);
  surface.LineTo(3, 1);
  // pixel() adds the alpha of an RGB32 image itself; a conversion to a format
  // with alpha would not, so look at the stored words.
  const auto* row = reinterpret_cast<const QRgb*>(surface.Image().constScanLine(1));
  QCOMPARE(row[1], Ink);
  QCOMPARE(row[2], Ink);
  QCOMPARE(row[3], Ink);
  QCOMPARE(surface.Image().convertToFormat(QImage::Format_ARGB32).pixel(2, 1), Ink);
}

void ImageSurfaceTest::newForegroundRecoloursTheDrawing() {
  ImageSurface surface = AudioArea();
  surface.LineTo(0, 0);
  surface.LineTo(300, 0.5F);
  surface.LineTo(663, -1);
  const QList<QPoint> drawn = InkedPixels(surface.Image());
  QVERIFY(drawn.size() > 600);

  constexpr QRgb Pale = 0xFFF0F0F0U;
  surface.SetForeground(Pale);
  QCOMPARE(surface.Foreground(), Pale);
  QList<QPoint> pale;
  for (int row = 0; row < surface.Image().height(); ++row) {
    for (int column = 0; column < surface.Image().width(); ++column) {
      const QRgb pixel = surface.Image().pixel(column, row);
      if (pixel == Pale) {
        pale.append(QPoint(column, row));
      } else {
        QCOMPARE(pixel, Paper);
      }
    }
  }
  QCOMPARE(pale, drawn);

  // Back again, and what is drawn next is in the new colour as well.
  surface.SetForeground(Ink);
  surface.PlotPoint(10, 0.9F);
  const QList<QPoint> again = InkedPixels(surface.Image());
  QCOMPARE(again.size(), drawn.size() + 1);
  QVERIFY(again.contains(QPoint(9, 4)));
}

// A line drawn in the background colour leaves nothing to see, not even the
// end pixel it shares with the next line: that one, in the ink, paints it.
void ImageSurfaceTest::lineAfterANewForegroundPaintsItsStart() {
  ImageSurface surface = AudioArea();
  surface.LineTo(100, 0.5F);  // column 99, row 21
  surface.SetForeground(Paper);
  surface.LineTo(100, 0);  // down to row 43, unseen
  surface.SetForeground(Ink);
  surface.LineTo(100, -0.5F);  // on down to row 65
  const QList<QPoint> drawn = InkedPixels(surface.Image());
  for (int row = 43; row <= 65; ++row) {
    QVERIFY2(drawn.contains(QPoint(99, row)), qPrintable(QString("row %1").arg(row)));
  }
  QVERIFY(!drawn.contains(QPoint(99, 42)));
}

void ImageSurfaceTest::modulatedDrawingStaysInsideItsEnvelope() {
  // The default modulated drawing rendered as the main window renders it.
  zoridozo::RecordingWindow window;
  window.DrawModulatedSignal();
  ImageSurface surface(QSize(662, 175), 1.0, 0xFFC0FFC0U, Ink);
  for (const auto& op : window.ModulatedArea().Operations()) {
    using Kind = zoridozo::RecordingSurface::Kind;
    if (op.kind == Kind::Clear) surface.Clear();
    if (op.kind == Kind::Scale) surface.SetScale(op.a, op.b, op.c, op.d);
    if (op.kind == Kind::Line) surface.LineTo(op.a, op.b);
  }
  // y = +-2.25 are rows 21 and 153; x = 662.9 is column 660.
  int top = 175;
  int bottom = -1;
  QList<bool> used(662, false);
  for (int row = 0; row < 175; ++row) {
    for (int column = 0; column < 662; ++column) {
      const QRgb pixel = surface.Image().pixel(column, row);
      if (pixel == Ink) {
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        used[column] = true;
      } else {
        QCOMPARE(pixel, 0xFFC0FFC0U);
      }
    }
  }
  QVERIFY(top >= 21);
  QVERIFY(bottom <= 153);
  QVERIFY(top <= 24 && bottom >= 150);
  for (int column = 0; column <= 660; ++column)
    QVERIFY2(used[column], "a column without ink");
  QVERIFY(!used[661]);
}

void ImageSurfaceTest::hugeValuesDrawFullHeightCrossings() {
  // A percentage of 1e-30 makes y about 1e32 times the carrier's sine: the
  // curve is off the area except where the carrier changes sign, every 45
  // passes, and there a line crosses the whole height.
  zoridozo::RecordingWindow window(664, "50", "400", "1e-30");
  window.DrawModulatedSignal();
  ImageSurface surface(QSize(662, 175), 1.0, Paper, Ink);
  for (const auto& op : window.ModulatedArea().Operations()) {
    using Kind = zoridozo::RecordingSurface::Kind;
    if (op.kind == Kind::Clear) surface.Clear();
    if (op.kind == Kind::Scale) surface.SetScale(op.a, op.b, op.c, op.d);
    if (op.kind == Kind::Line) surface.LineTo(op.a, op.b);
  }
  for (int row = 0; row < 175; ++row) {
    int inked = 0;
    for (int column = 0; column < 662; ++column)
      inked += surface.Image().pixel(column, row) == Ink;
    QVERIFY2(inked >= 140, qPrintable(QStringLiteral("row %1 has %2 pixels").arg(row).arg(inked)));
  }
}

QTEST_APPLESS_MAIN(ImageSurfaceTest)
#include "ImageSurfaceTest.moc"
