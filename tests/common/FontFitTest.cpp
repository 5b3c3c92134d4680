#include <QFontInfo>
#include <QFontMetricsF>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QTest>
#include <cmath>
#include <limits>
#include <utility>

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
  // The main window's boxes: a 27-pixel line, the labels at 0.75 px, which
  // Liberation Sans keeps under FreeType (its least is 0.73 px) and GDI's
  // metrics of it raise (to 0.97 px).
  QTest::newRow("main window's boxes: the labels' spacing") << 0.75 << 27 << false << false;
  QTest::newRow("a spacing that runs the digits together: raised") << -3.0 << 27 << true << false;
  QTest::newRow("three digits too wide for the line: condensed") << 1.0 << 20 << false << true;
}

// Every two digits keep a pixel between their outlines, and three of the
// widest fit the line with the cursor's pixel after them.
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
  const QFontMetricsF metrics(Spaced(font, 0));
  // The narrowest gap between two digits' outlines at a spacing.
  const auto narrowest = [&](qreal at) {
    qreal least = std::numeric_limits<qreal>::infinity();
    QString pair;
    for (const QChar first : QStringLiteral("0123456789")) {
      for (const QChar second : QStringLiteral("0123456789")) {
        QPainterPath left;
        left.addText(0, 0, font, QString(first));
        QPainterPath right;
        right.addText(metrics.horizontalAdvance(first) + at, 0, font, QString(second));
        const qreal gap = right.boundingRect().left() - left.boundingRect().right();
        if (gap < least) {
          least = gap;
          pair = QString(first) + second;
        }
      }
    }
    return std::make_pair(least, pair);
  };
  const auto [gap, pair] = narrowest(font.letterSpacing());
  QVERIFY2(gap >= 1 - 1e-6, qPrintable(QStringLiteral("%1: %2 px").arg(pair).arg(gap)));
  // Raised no further than it takes: a step less runs two digits closer.
  if (font.letterSpacing() > spacing) {
    QVERIFY(narrowest(font.letterSpacing() - 1.0 / SpacingSteps).first < 1 - 1e-6);
  }
  QVERIFY(std::round(QFontMetricsF(font).horizontalAdvance(QStringLiteral("808"))) + 1 <= width);
}

QTEST_MAIN(FontFitTest)

#include "FontFitTest.moc"
