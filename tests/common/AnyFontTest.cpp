#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <utility>

#include "ProductInfo.h"
#include "ui/about/frmAboutProduct.h"
#include "ui/about/frmAboutProgrammer.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/textbox/TextBox.h"

// The windows laid out in faces other than the ones they were made for: run
// under font configurations that offer fonts-dejavu-core's faces alone, once
// hinted slightly and once fully (see CMakeLists.txt); boxesShowEveryDigit
// also under one that offers a face whose blank is twenty times as wide,
// where no spacing makes the sentences read.
class AnyFontTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheOfferedFacesResolve();
  void sentencesRead_data();
  void sentencesRead();
  void captionsFit_data();
  void captionsFit();
  void authorTitleIsWhole();
  void boxesShowEveryDigit_data();
  void boxesShowEveryDigit();
};

namespace {

constexpr QRgb Olive = 0x808000;

QImage Rgb32(QImage image) {
  image.setDevicePixelRatio(1);
  return image.convertToFormat(QImage::Format_RGB32);
}

// The columns, relative to the image, that hold a pixel other than `blank`.
QList<int> InkColumns(const QImage& image, QRgb blank) {
  QList<int> columns;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if ((image.pixel(x, y) & 0xFFFFFF) != (blank & 0xFFFFFF)) {
        columns << x;
        break;
      }
    }
  }
  return columns;
}

// The label's caption as it paints it, but on a canvas with room to its right,
// so nothing the label's own edge would clip is lost.
QImage Unclipped(const QLabel& label) {
  QImage canvas(label.width() + 200, label.height(), QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.setFont(label.font());
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, canvas.width(), canvas.height()), int(label.alignment()),
                   label.text());
  return canvas;
}

// The runs of adjacent columns, within `inner`, holding a pixel at least
// halfway from `blank` to `ink` in any colour channel: one run a glyph when
// the glyphs keep a lighter column between them.
QList<std::pair<int, int>> InkRuns(const QImage& image, const QRect& inner, QRgb blank, QRgb ink) {
  const auto halfway = [&](QRgb pixel) {
    const auto channel = [](int value, int from, int to) {
      return from != to && 2 * std::abs(value - from) >= std::abs(to - from);
    };
    return channel(qRed(pixel), qRed(blank), qRed(ink)) ||
           channel(qGreen(pixel), qGreen(blank), qGreen(ink)) ||
           channel(qBlue(pixel), qBlue(blank), qBlue(ink));
  };
  QList<std::pair<int, int>> runs;
  for (int x = inner.left(); x <= inner.right(); ++x) {
    bool inked = false;
    for (int y = inner.top(); y <= inner.bottom() && !inked; ++y) {
      inked = halfway(image.pixel(x, y));
    }
    if (!inked) {
      continue;
    }
    if (!runs.isEmpty() && runs.last().second == x - 1) {
      runs.last().second = x;
    } else {
      runs.append({x, x});
    }
  }
  return runs;
}

std::unique_ptr<QDialog> MakeWindow(const QString& kind) {
  if (kind == QLatin1String("product")) {
    return std::make_unique<zoridozo::frmAboutProduct>(zoridozo::ProductWebHost);
  }
  return std::make_unique<zoridozo::frmAboutProgrammer>();
}

}  // namespace

// Without this the test would only show the faces it was made for, or the
// ones a machine happens to have.
void AnyFontTest::onlyTheOfferedFacesResolve() {
  const QStringList families = QFontDatabase::families();
  QVERIFY(!families.isEmpty());
  // Qt adds aliases such as "Monospace" to the families; each is drawn with
  // one of the faces.
  for (const QString& family : families) {
    QVERIFY2(QFontInfo(QFont(family)).family().startsWith(QLatin1String("DejaVu")),
             qPrintable(family));
  }
  zoridozo::frmVudavaduZiviVI window;
  const auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
  QVERIFY(QFontInfo(label->font()).family().startsWith(QLatin1String("DejaVu")));
}

void AnyFontTest::sentencesRead_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("coveredBy");  // what lies over the label's right end
  QTest::newRow("Label1") << "AF" << QString();
  QTest::newRow("Label2") << "RF" << QString();
  QTest::newRow("Label3") << "PercT"
                          << "AMBtn";
}

// "Audio Frequency:", the box, "Hz": every letter outside the box, the ones
// after it painted on the window, none past what covers the label.
void AnyFontTest::sentencesRead() {
  QFETCH(QString, box);
  QFETCH(QString, coveredBy);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* label = window.findChild<QLabel*>(QTest::currentDataTag());
  auto* edit = window.findChild<QWidget*>(box);
  if (label == nullptr || edit == nullptr) {
    QFAIL("label or box missing");
  }
  const int left = label->x();
  const int box_start = edit->x() - left;
  const int box_end = edit->x() + edit->width() - left;  // first column past the box
  int visible_end = label->width();
  if (!coveredBy.isEmpty()) {
    visible_end = window.findChild<QWidget*>(coveredBy)->x() - left;
  }
  QVERIFY(box_end < visible_end);

  const QList<int> ink = InkColumns(Unclipped(*label), qRgb(255, 255, 255));
  QVERIFY(!ink.isEmpty());
  int before = 0;
  int after = 0;
  for (const int x : ink) {
    QVERIFY2(x < box_start || (x >= box_end && x < visible_end),
             qPrintable(QStringLiteral("ink at column %1: box %2..%3, visible to %4")
                            .arg(x)
                            .arg(box_start)
                            .arg(box_end - 1)
                            .arg(visible_end - 1)));
    (x < box_start ? before : after) += 1;
  }
  QVERIFY(before > 0);
  QVERIFY(after > 0);

  // The window shows those letters as the label paints them: nothing covers
  // them, and the label does not clip them.
  const QColor face = label->palette().color(label->backgroundRole());
  const QImage own = Rgb32(label->grab().toImage());
  const QImage shown = Rgb32(window.grab(label->geometry()).toImage());
  const QList<int> painted = InkColumns(own, face.rgb());
  QCOMPARE(painted.size(), ink.size());
  for (int x = box_end; x < visible_end; ++x) {
    for (int y = 0; y < own.height(); ++y) {
      QCOMPARE(shown.pixel(x, y), own.pixel(x, y));
    }
  }
  QCOMPARE(
      InkColumns(shown.copy(box_end, 0, visible_end - box_end, own.height()), face.rgb()).size(),
      after);
}

void AnyFontTest::captionsFit_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("name");
  for (const char* name : {"lbl0", "lbl1", "lbl2", "lblLink", "lbl3"}) {
    QTest::addRow("product %s", name) << "product" << name;
  }
  for (const char* name : {"Label1", "lblLabel0", "lblLabel1", "lblLabel2", "lblLabel3"}) {
    QTest::addRow("author %s", name) << "programmer" << name;
  }
}

void AnyFontTest::captionsFit() {
  QFETCH(QString, kind);
  QFETCH(QString, name);
  const auto window = MakeWindow(kind);
  const auto* label = window->findChild<QLabel*>(name);
  QVERIFY(label != nullptr);
  QVERIFY(QFontInfo(label->font()).family().startsWith(QLatin1String("DejaVu")));
  const int needed = label->heightForWidth(label->width());
  QVERIFY2(needed <= label->height(),
           qPrintable(QStringLiteral("needs %1 px of %2").arg(needed).arg(label->height())));
  const QFontMetrics metrics(label->font());
  const QRect used = metrics.boundingRect(QRect(0, 0, label->width(), 1000),
                                          Qt::TextWordWrap | label->alignment(), label->text());
  QVERIFY2(used.width() <= label->width(), qPrintable(QString::number(used.width())));
}

// "About Programmer" on one line, every letter painted: the olive on the
// window spans the whole caption, not just its first word.
void AnyFontTest::authorTitleIsWhole() {
  zoridozo::frmAboutProgrammer window;
  const auto* title = window.findChild<QLabel*>(QStringLiteral("Label1"));
  QVERIFY(title != nullptr);
  QCOMPARE(title->text(), QString("About Programmer"));
  const QFontMetrics metrics(title->font());
  QVERIFY(title->heightForWidth(title->width()) < 2 * metrics.lineSpacing());
  QVERIFY2(metrics.horizontalAdvance(title->text()) <= title->width(),
           qPrintable(QString::number(metrics.horizontalAdvance(title->text()))));

  const QList<int> ink = InkColumns(Unclipped(*title), qRgb(255, 255, 255));
  QVERIFY(!ink.isEmpty());
  QVERIFY2(ink.last() < title->width(), qPrintable(QString::number(ink.last())));

  const QImage shown = Rgb32(window.grab(title->geometry()).toImage());
  int first = shown.width();
  int last = -1;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if ((shown.pixel(x, y) & 0xFFFFFF) == Olive) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  // Antialiased edges are not pure olive: allow two columns at either end.
  QVERIFY2(first <= ink.first() + 2 && last >= ink.last() - 2,
           qPrintable(QStringLiteral("olive %1..%2, caption %3..%4")
                          .arg(first)
                          .arg(last)
                          .arg(ink.first())
                          .arg(ink.last())));
}

void AnyFontTest::boxesShowEveryDigit_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("number");
  QTest::newRow("AF as it starts") << QString("AF") << QString("50");
  QTest::newRow("RF as it starts") << QString("RF") << QString("400");
  QTest::newRow("PercT as it starts") << QString("PercT") << QString("80");
  QTest::newRow("AF with every digit apart from 0") << QString("AF") << QString("123");
  QTest::newRow("RF with the widest digits") << QString("RF") << QString("808");
  QTest::newRow("PercT at full modulation") << QString("PercT") << QString("100");
}

// The number in the box shows every digit apart and whole: as many runs of
// ink as digits, none at the edge of the box's text area. Painted as the
// box paints it, and again unclipped, where a digit drawn over another
// would merge their runs.
void AnyFontTest::boxesShowEveryDigit() {
  QFETCH(QString, box);
  QFETCH(QString, number);
  zoridozo::frmVudavaduZiviVI window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* edit = window.findChild<zoridozo::TextBox*>(box);
  if (edit == nullptr) {
    QFAIL("box missing");
  }
  QVERIFY(!edit->hasFocus());
  edit->SetText(number);

  const QRgb base = edit->palette().color(QPalette::Base).rgb();
  const QRgb text = edit->palette().color(QPalette::Text).rgb();
  const QImage shown = Rgb32(edit->grab().toImage());
  // Inside the frame, which the style draws in the outer two pixels.
  const QRect inner = shown.rect().adjusted(2, 2, -2, -2);
  const QList<std::pair<int, int>> runs = InkRuns(shown, inner, base, text);
  QVERIFY2(runs.size() == number.size(),
           qPrintable(QStringLiteral("%1 runs of ink for \"%2\" at spacing %3, stretch %4")
                          .arg(runs.size())
                          .arg(number)
                          .arg(edit->font().letterSpacing())
                          .arg(edit->font().stretch())));
  QVERIFY(runs.first().first > inner.left());
  QVERIFY(runs.last().second < inner.right());

  QImage canvas(400, edit->height(), QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.setFont(edit->font());
  painter.setPen(Qt::black);
  painter.drawText(canvas.rect().adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, number);
  painter.end();
  QCOMPARE(InkRuns(canvas, canvas.rect(), qRgb(255, 255, 255), qRgb(0, 0, 0)).size(),
           number.size());
}

QTEST_MAIN(AnyFontTest)

#include "AnyFontTest.moc"
