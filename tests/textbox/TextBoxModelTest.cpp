#include <QInputMethodEvent>
#include <QObject>
#include <QTest>

#include "ui/textbox/TextBoxModel.h"

// The text box's model on its own, without a widget or a display: the
// direction as the text changes, undo steps, and a composition ended by a
// move.
class TextBoxModelTest : public QObject {
  Q_OBJECT

 private slots:
  void direction_data();
  void direction();
  void deleteSelectedIsAStep();
  void moveEndsComposition();
};

namespace {

// Records what the model says, and commits nothing: an input method that
// drops its composition.
struct Recorder final : zoridozo::TextBoxModel::Listener {
  QStringList replaced;
  int commits = 0;
  void TextReplaced(int position, const QString& removed, const QString& inserted) override {
    replaced << QStringLiteral("%1:-%2+%3").arg(position).arg(removed, inserted);
  }
  void CommitComposition() override { ++commits; }
};

}  // namespace

// Each row edits the text at the cursor: "+text" inserts, "-n" removes n
// units after the cursor, "@n" moves the cursor.
void TextBoxModelTest::direction_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("edits");
  QTest::addColumn<bool>("rightToLeft");
  QTest::newRow("digits only") << "50" << QStringList{"@0", "+7"} << false;
  QTest::newRow("Hebrew typed before the first Latin letter")
      << "abc 50" << QStringList{"@0", "+\u05E9"} << true;
  QTest::newRow("Latin typed before the first Hebrew letter")
      << "\u05E9\u05DC" << QStringList{"@0", "+x"} << false;
  QTest::newRow("Arabic typed before Hebrew, the Hebrew removed")
      << "\u05DC" << QStringList{"@0", "+\u062D", "-1"} << true;
  QTest::newRow("the first strong letter removed, a later one decides")
      << "a 5 \u05E9" << QStringList{"@0", "-1"} << true;
  QTest::newRow("digits typed before the first strong letter")
      << "\u05E9" << QStringList{"@0", "+12 "} << true;
  QTest::newRow("a surrogate pair of a left-to-right letter")
      << "5 \u05E9" << QStringList{"@0", "+\U0001D400"} << false;
}

void TextBoxModelTest::direction() {
  QFETCH(QString, text);
  QFETCH(QStringList, edits);
  QFETCH(bool, rightToLeft);
  Recorder recorder;
  zoridozo::TextBoxModel model(recorder);
  model.SetText(text);
  for (const QString& edit : edits) {
    if (edit.startsWith(u'@')) {
      model.MoveCursor(edit.mid(1).toInt(), false);
    } else if (edit.startsWith(u'+')) {
      model.Insert(edit.mid(1));
    } else {
      model.Delete(model.Cursor() + edit.mid(1).toInt());
    }
  }
  QCOMPARE(model.Direction(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

// The menu's Delete is a step of its own: typing after it undoes alone.
void TextBoxModelTest::deleteSelectedIsAStep() {
  Recorder recorder;
  zoridozo::TextBoxModel model(recorder);
  model.SetText(QStringLiteral("4."));
  model.MoveCursor(1, true);
  model.DeleteSelected();
  model.Insert(QStringLiteral("0"));
  QCOMPARE(model.Text(), QStringLiteral("40"));
  model.Undo();
  QCOMPARE(model.Text(), QStringLiteral("4"));
  model.Undo();
  QCOMPARE(model.Text(), QStringLiteral("4."));
  QCOMPARE(model.SelectedText(), QStringLiteral("."));
  QCOMPARE(recorder.replaced, (QStringList{"1:-.+", "1:-+0", "1:-0+", "1:-+."}));
}

// A move during a composition asks the input method to commit it, then
// drops what is left; the cursor stays within the text.
void TextBoxModelTest::moveEndsComposition() {
  Recorder recorder;
  zoridozo::TextBoxModel model(recorder);
  QInputMethodEvent compose(QStringLiteral("ka"), {{QInputMethodEvent::Cursor, 2, 1, {}}});
  QVERIFY(model.InputMethod(compose).input);
  QVERIFY(model.IsComposing());
  QCOMPARE(model.Cursor(), 0);
  model.MoveCursor(2, false);
  QCOMPARE(recorder.commits, 1);
  QVERIFY(!model.IsComposing());
  QCOMPARE(model.Cursor(), 0);
  model.Insert(QStringLiteral("5"));
  model.Backspace();
  QCOMPARE(model.Text(), QString());
}

QTEST_GUILESS_MAIN(TextBoxModelTest)

#include "TextBoxModelTest.moc"
