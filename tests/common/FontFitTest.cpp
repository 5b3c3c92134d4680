#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <cmath>
#include <limits>
#include <vector>

#include "ui/common/CaptionFont.h"
#include "ui/common/FontFit.h"

class FontFitTest : public QObject {
  Q_OBJECT

 private slots:
  void sentenceSpacing_data();
  void sentenceSpacing();
  void captionFont_data();
  void captionFont();
  void digitsFont_data();
  void digitsFont();
};

using zoridozo::SentenceRow;

namespace {

QFont Text() {
  return zoridozo::CaptionFont(zoridozo::Face::Sans, 13, true);
}

// QFont keeps a letter spacing in 1/64 px.
constexpr int SpacingSteps = 64;

QFont Spaced(QFont font, qreal spacing) {
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

const QString AudioCaption = QStringLiteral("Audio Frequency:") + QString(15, ' ') + "Hz";

// The rules SentenceFont promises, on the returned font's own metrics.
bool ReadsRight(const QFont& font, const SentenceRow& row) {
  const QFontMetricsF metrics(font);
  const qsizetype blanks = row.caption.indexOf(QStringLiteral("  "));
  const qsizetype after = row.caption.lastIndexOf(' ') + 1;
  const qreal origin = row.label.x();
  return origin + metrics.horizontalAdvance(row.caption.left(blanks)) <= row.box.x() - 1 &&
         origin + metrics.horizontalAdvance(row.caption.left(after)) >=
             row.box.x() + row.box.width() + 1 &&
         origin + metrics.horizontalAdvance(row.caption) <= row.visible_right;
}

}  // namespace

void FontFitTest::sentenceSpacing_data() {
  QTest::addColumn<QRect>("box");
  QTest::addColumn<int>("visibleRight");
  QTest::addColumn<bool>("condensed");
  // Label1 as the main window lays it out: 0.75 px in Liberation Sans under
  // FreeType (the range is 0.59 to 0.87 px), 0.5 px under GDI's metrics.
  QTest::newRow("main window's audio row: the grid point")
      << QRect(160, 104, 33, 19) << 225 << false;
  // Ending by column 160 takes a spacing of -0.2 px or less, starting "Hz"
  // right of a box at 100 one of -2 px or more: only a narrower face serves.
  QTest::newRow("words too long for the space: condensed")
      << QRect(100, 104, 33, 19) << 160 << true;
}

void FontFitTest::sentenceSpacing() {
  QFETCH(QRect, box);
  QFETCH(int, visibleRight);
  QFETCH(bool, condensed);
  QCOMPARE(QFontInfo(Text()).family(), QString("Liberation Sans"));
  const SentenceRow rows[] = {{AudioCaption, QRect(16, 104, 209, 17), box, visibleRight}};
  const QFont font = zoridozo::SentenceFont(Text(), rows);
  QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
  if (!condensed) {
    // The spacings that serve in the face as this platform measures it, in
    // QFont's steps, and the quarter pixel nearest their middle.
    QList<qreal> serving;
    for (int step = -5 * SpacingSteps; step <= 5 * SpacingSteps; ++step) {
      if (ReadsRight(Spaced(Text(), step / qreal(SpacingSteps)), rows[0])) {
        serving << step / qreal(SpacingSteps);
      }
    }
    QVERIFY(!serving.isEmpty());
    const qreal middle = (serving.first() + serving.last()) / 2;
    QCOMPARE(font.letterSpacing(), std::round(middle * 4) / 4);
  }
  QCOMPARE(font.stretch() != Text().stretch(), condensed);
  QVERIFY(!condensed || font.stretch() < 100);
  QVERIFY(ReadsRight(font, rows[0]));
  QCOMPARE(font.pixelSize(), 13);
  QVERIFY(font.bold());
}

void FontFitTest::captionFont_data() {
  QTest::addColumn<QSize>("box");
  QTest::addColumn<bool>("unchanged");
  QTest::addColumn<bool>("smaller");
  const QString caption = QStringLiteral("About Programmer");
  QTest::newRow("fits as it is") << QSize(400, 40) << true << false;
  QTest::newRow("too narrow: condensed") << QSize(150, 40) << false << false;
  QTest::newRow("too low for one line: smaller") << QSize(400, 12) << false << true;
}

void FontFitTest::captionFont() {
  QFETCH(QSize, box);
  QFETCH(bool, unchanged);
  QFETCH(bool, smaller);
  const QFont font = zoridozo::CaptionFont(zoridozo::Face::Sans, 20, false);
  const QString caption = QStringLiteral("About Programmer");
  QVERIFY(!unchanged || zoridozo::CaptionFits(font, caption, box, true));
  QVERIFY(unchanged || !zoridozo::CaptionFits(font, caption, box, true));
  const QFont fitted = zoridozo::FittedCaptionFont(font, caption, box, true);
  QVERIFY(zoridozo::CaptionFits(fitted, caption, box, true));
  QCOMPARE(fitted == font, unchanged);
  QCOMPARE(fitted.pixelSize() < font.pixelSize(), smaller);
  // One line: wrapping would lose the second word under the label's edge.
  QVERIFY(QFontMetrics(fitted).boundingRect(caption).width() <= box.width());
}

void FontFitTest::digitsFont_data() {
  QTest::addColumn<double>("spacing");  // the labels'
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("raised");  // in any face; else where the face needs it
  QTest::addColumn<bool>("condensed");
  // The main window's boxes: a 27-pixel line, the labels at 0.75 px. Drawn
  // on FreeType's quarter pixels, Liberation Sans needs 0.78 px for "44";
  // at whole pixels (full hinting, GDI) a whole one.
  QTest::newRow("main window's boxes: the labels' spacing") << 0.75 << 27 << false << false;
  QTest::newRow("a spacing that runs the digits together: raised") << -3.0 << 27 << true << false;
  QTest::newRow("three digits too wide for the line: condensed") << 1.0 << 20 << false << true;
}

namespace {

// The narrowest gap between the ink of two digits as a text layout draws
// them, over every pair and every pen position into a pixel (1/64 px
// apart), and the pair and position where it is. The first digit is drawn
// red and the second blue, so each one's ink reads from the channel the
// other leaves alone; an edge counts in as far as its column's darkest
// pixel is covered.
struct Gap {
  qreal pixels = std::numeric_limits<qreal>::infinity();
  QString where;
};

Gap NarrowestDrawnGap(const QFont& font) {
  constexpr int Phases = 64;
  constexpr int Cell = 60;
  const QFontMetrics metrics(font);
  QImage canvas(Cell * Phases, metrics.height() + 4, QImage::Format_RGB32);
  QTextLayout::FormatRange first;
  first.start = 0;
  first.length = 1;
  first.format.setForeground(QColor(255, 0, 0));
  QTextLayout::FormatRange second = first;
  second.start = 1;
  second.format.setForeground(QColor(0, 0, 255));
  Gap narrowest;
  for (const QChar a : QStringLiteral("0123456789")) {
    for (const QChar b : QStringLiteral("0123456789")) {
      QTextLayout layout(QString(a) + b, font);
      layout.setFormats({first, second});
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      canvas.fill(Qt::white);
      QPainter painter(&canvas);
      for (int phase = 0; phase < Phases; ++phase) {
        layout.draw(&painter, QPointF(Cell * phase + 10 + qreal(phase) / Phases, 2));
      }
      painter.end();
      // Each column's darkest red and blue ink.
      std::vector<int> red(std::size_t(canvas.width()), 0);   // the first digit's
      std::vector<int> blue(std::size_t(canvas.width()), 0);  // the second's
      for (int y = 0; y < canvas.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (std::size_t x = 0; x < red.size(); ++x) {
          red[x] = std::max(red[x], 255 - qBlue(pixels[x]));
          blue[x] = std::max(blue[x], 255 - qRed(pixels[x]));
        }
      }
      for (int phase = 0; phase < Phases; ++phase) {
        qreal right = -std::numeric_limits<qreal>::infinity();
        qreal left = std::numeric_limits<qreal>::infinity();
        for (int x = Cell * phase; x < Cell * (phase + 1); ++x) {
          if (red[std::size_t(x)] > 0) {
            right = std::max(right, x + red[std::size_t(x)] / 255.0);
          }
          if (blue[std::size_t(x)] > 0) {
            left = std::min(left, x + 1 - blue[std::size_t(x)] / 255.0);
          }
        }
        if (left - right < narrowest.pixels) {
          narrowest = {left - right, QStringLiteral("%1%2 at %3/64 px").arg(a).arg(b).arg(phase)};
        }
      }
    }
  }
  return narrowest;
}

}  // namespace

// Every two digits keep a pixel between their ink wherever they are drawn,
// and three of the widest fit the line with the cursor's pixel after them.
void FontFitTest::digitsFont() {
  QFETCH(double, spacing);
  QFETCH(int, width);
  QFETCH(bool, raised);
  QFETCH(bool, condensed);
  QFont labels = Text();
  labels.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  const QFont font = zoridozo::DigitsFont(labels, width, 3);
  QVERIFY(font.letterSpacing() >= spacing);
  QVERIFY(!raised || font.letterSpacing() > spacing);
  QCOMPARE(font.stretch() > 0 && font.stretch() < 100, condensed);
  QCOMPARE(font.pixelSize(), 13);
  QVERIFY(font.bold());
  const Gap gap = NarrowestDrawnGap(font);
  QVERIFY2(gap.pixels >= 1 - 1e-6, qPrintable(QStringLiteral("%1: %2 px at spacing %3")
                                                  .arg(gap.where)
                                                  .arg(gap.pixels)
                                                  .arg(font.letterSpacing())));
  // Raised no further than it takes: a step less runs two digits closer.
  if (font.letterSpacing() > spacing) {
    const Gap closer = NarrowestDrawnGap(Spaced(font, font.letterSpacing() - 1.0 / SpacingSteps));
    QVERIFY2(closer.pixels < 1 - 1e-6, qPrintable(QString::number(closer.pixels)));
  }
  QVERIFY(std::round(QFontMetricsF(font).horizontalAdvance(QStringLiteral("808"))) + 1 <= width);
}

QTEST_MAIN(FontFitTest)

#include "FontFitTest.moc"
