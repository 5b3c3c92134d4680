/*
 * Sends key presses to a PercentBox and checks the text, cursor and selection they leave, above
 * all that a text reading above 100 refuses keys such as Home and Delete but lets characters
 * through. The Keys table models what a key does, singleKeys_data crosses it with a list of texts
 * to work out the expected results, and singleKeys presses the key on a real box. The other tests
 * cover shortcuts, undo and a very long text.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <functional>

#include "PercentBoxTest.h"
#include "ui/mainwindow/PercentBox.h"

namespace {

// What a key does to the box when it is let through, from the cursor.
struct Effect {
  QString text;
  int cursor;
};
using KeyEffect = std::function<Effect(QString text, int cursor)>;

struct KeyCase {
  const char* name;
  Qt::Key key;
  bool character;  // reaches the box as a character: never refused
  KeyEffect effect;
};

// The functions take the text by value, so remove and insert change only their own copy.
const KeyCase Keys[] = {
    {"Delete", Qt::Key_Delete, false,
     [](QString t, int c) {
       // remove does nothing at the end of the text, so the empty text stays as it is.
       return Effect{t.remove(c, 1), c};
     }},
    {"Home", Qt::Key_Home, false,
     [](QString t, int) {
       return Effect{t, 0};
     }},
    {"End", Qt::Key_End, false,
     [](QString t, int) {
       return Effect{t, static_cast<int>(t.size())};
     }},
    {"Left", Qt::Key_Left, false,
     [](QString t, int c) {
       return Effect{t, std::max(0, c - 1)};
     }},
    {"Right", Qt::Key_Right, false,
     [](QString t, int c) {
       return Effect{t, std::min(static_cast<int>(t.size()), c + 1)};
     }},
    {"Backspace", Qt::Key_Backspace, true,
     [](QString t, int c) {
       // From "80" with the cursor at 1 this gives "0" with the cursor at 0; at the start of the
       // text nothing happens.
       return c == 0 ? Effect{t, c} : Effect{t.remove(c - 1, 1), c - 1};
     }},
    {"digit 7", Qt::Key_7, true,
     [](QString t, int c) {
       return Effect{t.insert(c, '7'), c + 1};
     }},
};

}  // namespace

// Each text with the cursor after its first character, so that every key
// would visibly do something if let through.
void PercentBoxTest::singleKeys_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("expectedText");
  QTest::addColumn<int>("expectedCursor");
  // The flag is set by hand, so the expected result does not depend on how the box reads numbers.
  // Exactly 100 is not above, 100.5 is, "150abc" counts by its leading number, and the overflowing
  // 1e999 does not count as above.
  const struct {
    const char* text;
    bool above100;
  } texts[] = {{"80", false},    {"100", false}, {"100.5", true}, {"101", true},
               {"150abc", true}, {"abc", false}, {"", false},     {"1e999", false}};
  for (const auto& [text, above100] : texts) {
    const int cursor = QString(text).isEmpty() ? 0 : 1;
    for (const KeyCase& key : Keys) {
      // A refused key leaves text and cursor alone: Home on "101" keeps the cursor at 1, while
      // Backspace still gives "01" with the cursor at 0. Eight texts and seven keys make 56 rows.
      const Effect effect =
          above100 && !key.character ? Effect{text, cursor} : key.effect(text, cursor);
      QTest::addRow("\"%s\" + %s", text, key.name)
          << QString(text) << int(key.key) << effect.text << effect.cursor;
    }
  }
}

void PercentBoxTest::singleKeys() {
  QFETCH(QString, text);
  QFETCH(int, key);
  QFETCH(QString, expectedText);
  QFETCH(int, expectedCursor);
  zoridozo::PercentBox box;
  box.SetText(text);
  // Must be the same cursor that singleKeys_data assumed when it worked out the row.
  box.SetCursorPosition(text.isEmpty() ? 0 : 1);
  QTest::keyClick(&box, static_cast<Qt::Key>(key));
  QCOMPARE(box.Text(), expectedText);
  QCOMPARE(box.CursorPosition(), expectedCursor);
}

// The text is selected and the clipboard holds "9"; the cursor stands after
// the first character when nothing is selected.
void PercentBoxTest::editingShortcuts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("selected");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("expectedText");
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  // Keys that act at key-down: refused above 100.
  QTest::newRow("80, Shift+Insert pastes") << "80" << true << int(Qt::Key_Insert) << shift << "9";
  QTest::newRow("150, Shift+Insert refused")
      << "150" << true << int(Qt::Key_Insert) << shift << "150";
  QTest::newRow("80, Shift+Delete cuts") << "80" << true << int(Qt::Key_Delete) << shift << "";
  QTest::newRow("150, Shift+Delete refused")
      << "150" << true << int(Qt::Key_Delete) << shift << "150";
  // With the cursor after the 8, the rest of the word is the "0", so "8" remains.
  QTest::newRow("80, Ctrl+Delete deletes a word")
      << "80" << false << int(Qt::Key_Delete) << ctrl << "8";
  QTest::newRow("150, Ctrl+Delete refused")
      << "150" << false << int(Qt::Key_Delete) << ctrl << "150";
  // Control characters: always let through.
  QTest::newRow("150, Ctrl+V pastes") << "150" << true << int(Qt::Key_V) << ctrl << "9";
  QTest::newRow("150, Ctrl+X cuts") << "150" << true << int(Qt::Key_X) << ctrl << "";
  QTest::newRow("150, Ctrl+Backspace deletes a word")
      << "150" << false << int(Qt::Key_Backspace) << ctrl << "50";
}

void PercentBoxTest::editingShortcuts() {
  QFETCH(QString, text);
  QFETCH(bool, selected);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, expectedText);
  // Set anew for each row, because the rows that cut replace the clipboard with their own text.
  QGuiApplication::clipboard()->setText("9");
  zoridozo::PercentBox box;
  box.SetText(text);
  if (selected) {
    box.SelectAll();
  } else {
    box.SetCursorPosition(1);
  }
  QTest::keyClick(&box, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(box.Text(), expectedText);
}

void PercentBoxTest::typingPastHundredAndBack() {
  zoridozo::PercentBox box;
  box.SetText("100");
  QTest::keyClick(&box, Qt::Key_Home);
  QCOMPARE(box.CursorPosition(), 0);
  // Puts the cursor behind the last digit, so that the typed 0 makes 1000 and not 0100.
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClick(&box, Qt::Key_0);
  QCOMPARE(box.Text(), QString("1000"));
  // The text now reads above 100, so Home is refused and the cursor stays at 4.
  QTest::keyClick(&box, Qt::Key_Home);
  QCOMPARE(box.CursorPosition(), 4);
  // Ctrl+A still selects, and Ctrl+Z still undoes the typed "0".
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(box.SelectedText(), QString("1000"));
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(box.Text(), QString("100"));
  // Goes above 100 and back once more, this time with Backspace; Home must then work again, since
  // the guard goes by the present text.
  QTest::keyClick(&box, Qt::Key_0);
  QTest::keyClick(&box, Qt::Key_Backspace);
  QCOMPARE(box.Text(), QString("100"));
  QTest::keyClick(&box, Qt::Key_Home);
  QCOMPARE(box.CursorPosition(), 0);
}

// Blanks count for nothing, so a megabyte of them before "150" reads as 150:
// the guard refuses Home until Backspace brings the text to "15".
void PercentBoxTest::guardReadsALongTextWhole() {
  zoridozo::PercentBox box;
  const QString blanks(1 << 20, QLatin1Char(' '));
  box.SetText(blanks + QStringLiteral("150"));
  QTest::keyClick(&box, Qt::Key_Home);
  // The refused Home leaves the cursor at the end, at 1048576 + 3.
  QCOMPARE(box.CursorPosition(), static_cast<int>(blanks.size()) + 3);
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Home);
  QCOMPARE(box.CursorPosition(), 0);
  QCOMPARE(box.Text(), blanks + QStringLiteral("15"));
}

QTEST_MAIN(PercentBoxTest)
