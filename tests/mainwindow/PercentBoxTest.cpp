#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QTest>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/mainwindow/PercentBox.h"
#include "ui/textbox/TextBox.h"

class PercentBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void keyTable_data();
  void keyTable();
  void singleKeys_data();
  void singleKeys();
  void editingShortcuts_data();
  void editingShortcuts();
  void typingPastHundredAndBack();
  void guardReadsALongTextWhole();
};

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

const KeyCase Keys[] = {
    {"Delete", Qt::Key_Delete, false,
     [](QString t, int c) {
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
       return c == 0 ? Effect{t, c} : Effect{t.remove(c - 1, 1), c - 1};
     }},
    {"digit 7", Qt::Key_7, true,
     [](QString t, int c) {
       return Effect{t.insert(c, '7'), c + 1};
     }},
};

// What one key event leaves behind in a box.
struct BoxState {
  QString text;
  int cursor;
  int selection_start;
  int selection_end;
  QString clipboard;
  bool accepted;  // false: the box passed it on to its parent

  bool operator==(const BoxState&) const = default;
};

// A box where every key of the table shows whether it was let through: the
// second character is selected (cut, copy, deletes and moves all change
// something), a typed "0" has just been undone (redo brings it back), and the
// clipboard holds "9" (paste). A key the box ignores is passed on.
void Prepare(zoridozo::TextBox& box, const QString& text) {
  box.SetText(text);
  box.Insert(QStringLiteral("0"));
  box.Undo();
  box.SetSelection(1, 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("9"));
}

BoxState Observe(const zoridozo::TextBox& box, bool accepted) {
  return {box.Text(),
          box.CursorPosition(),
          box.SelectionStart(),
          box.SelectionEnd(),
          QGuiApplication::clipboard()->text(),
          accepted};
}

BoxState Press(zoridozo::TextBox& box, int key, int modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
  press.setAccepted(false);
  QCoreApplication::sendEvent(&box, &press);
  return Observe(box, press.isAccepted());
}

QByteArray Describe(const BoxState& outcome) {
  return (QStringLiteral("\"%1\" cursor %2 selection %3..%4 clipboard \"%5\" %6")
              .arg(outcome.text)
              .arg(outcome.cursor)
              .arg(outcome.selection_start)
              .arg(outcome.selection_end)
              .arg(outcome.clipboard)
              .arg(outcome.accepted ? "accepted" : "passed on"))
      .toUtf8();
}

}  // namespace

// Every row of the guard's table, with the text a keyboard gives each key
// (X11 gives the Ctrl letters their control characters), above and below 100.
void PercentBoxTest::keyTable_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("keyText");
  QTest::addColumn<bool>("refused");
  const int none = Qt::NoModifier;
  const int shift = Qt::ShiftModifier;
  const int ctrl = Qt::ControlModifier;
  const int alt = Qt::AltModifier;
  struct Row {
    QByteArray name;
    int key;
    int modifiers;
    QString text;
    bool character;
  };
  std::vector<Row> rows = {
      {"digit 7", Qt::Key_7, none, "7", true},
      {"letter q", Qt::Key_Q, none, "q", true},
      {"Shift+Q", Qt::Key_Q, shift, "Q", true},
      {"blank", Qt::Key_Space, none, " ", true},
      {"comma", Qt::Key_Comma, none, ",", true},
      {"keypad 7", Qt::Key_7, int(Qt::KeypadModifier), "7", true},
      {"Alt+7", Qt::Key_7, alt, "7", true},
      {"AltGr+Q as Ctrl+Alt, typing @", Qt::Key_Q, ctrl | alt, "@", true},
      {"Ctrl+H", Qt::Key_H, ctrl, "\x08", true},
      {"Ctrl+A", Qt::Key_A, ctrl, "\x01", true},
      {"Ctrl+C", Qt::Key_C, ctrl, "\x03", true},
      {"Ctrl+Shift+C", Qt::Key_C, ctrl | shift, "\x03", true},
      {"Ctrl+V", Qt::Key_V, ctrl, "\x16", true},
      {"Ctrl+X", Qt::Key_X, ctrl, "\x18", true},
      {"Ctrl+Z", Qt::Key_Z, ctrl, "\x1a", true},
      {"Ctrl+Shift+Z", Qt::Key_Z, ctrl | shift, "\x1a", true},
      {"Ctrl+Y", Qt::Key_Y, ctrl, "\x19", false},
      {"Ctrl+Shift+Y", Qt::Key_Y, ctrl | shift, "\x19", false},
      {"Ctrl+K", Qt::Key_K, ctrl, "\x0b", false},
      {"Ctrl+U", Qt::Key_U, ctrl, "\x15", false},
      {"Ctrl+Q", Qt::Key_Q, ctrl, "\x11", false},
      {"Ctrl+7", Qt::Key_7, ctrl, "7", false},
      {"Enter", Qt::Key_Return, none, "\r", false},
      {"keypad Enter", Qt::Key_Enter, int(Qt::KeypadModifier), "\r", false},
      {"Escape", Qt::Key_Escape, none, "\x1b", false},
      {"F1", Qt::Key_F1, none, "", false},
      {"Menu", Qt::Key_Menu, none, "", false},
  };
  for (const auto& [name, modifiers] :
       {std::pair{"", none}, {"Shift+", shift}, {"Ctrl+", ctrl}, {"Alt+", alt}}) {
    rows.push_back({QByteArray(name) + "Backspace", Qt::Key_Backspace, modifiers, "\b", true});
    for (const auto& [key_name, key, text] : {std::tuple{"Delete", Qt::Key_Delete, "\x7f"},
                                              {"Insert", Qt::Key_Insert, ""},
                                              {"Left", Qt::Key_Left, ""},
                                              {"Right", Qt::Key_Right, ""},
                                              {"Up", Qt::Key_Up, ""},
                                              {"Down", Qt::Key_Down, ""},
                                              {"Home", Qt::Key_Home, ""},
                                              {"End", Qt::Key_End, ""},
                                              {"Page Up", Qt::Key_PageUp, ""},
                                              {"Page Down", Qt::Key_PageDown, ""}}) {
      // The box swallows Ctrl+Up and Ctrl+Down itself, let through or not.
      if (modifiers != ctrl || (key != Qt::Key_Up && key != Qt::Key_Down)) {
        rows.push_back({QByteArray(name) + key_name, key, modifiers, text, false});
      }
    }
  }
  for (const char* text : {"150", "50"}) {
    for (const Row& row : rows) {
      QTest::addRow("%s, %s", text, row.name.constData())
          << QString(text) << row.key << row.modifiers << row.text
          << (!row.character && QString(text) == "150");
    }
  }
}

// A refused key leaves the box as it was and goes no further; a key let
// through does exactly what it does in a plain text box.
void PercentBoxTest::keyTable() {
  QFETCH(QString, text);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, keyText);
  QFETCH(bool, refused);
  zoridozo::TextBox plain;
  Prepare(plain, text);
  const BoxState untouched = Observe(plain, true);
  const BoxState through = Press(plain, key, modifiers, keyText);
  zoridozo::PercentBox box;
  Prepare(box, text);
  const BoxState outcome = Press(box, key, modifiers, keyText);
  if (refused) {
    QVERIFY2(through != untouched, "the fixture does not show this key's refusal");
    QVERIFY2(outcome == untouched, Describe(outcome).constData());
  } else {
    QVERIFY2(outcome == through, Describe(outcome).constData());
  }
}

// Each text with the cursor after its first character, so that every key
// would visibly do something if let through.
void PercentBoxTest::singleKeys_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("expectedText");
  QTest::addColumn<int>("expectedCursor");
  const struct {
    const char* text;
    bool above100;
  } texts[] = {{"80", false},    {"100", false}, {"100.5", true}, {"101", true},
               {"150abc", true}, {"abc", false}, {"", false},     {"1e999", false}};
  for (const auto& [text, above100] : texts) {
    const int cursor = QString(text).isEmpty() ? 0 : 1;
    for (const KeyCase& key : Keys) {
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
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClick(&box, Qt::Key_0);
  QCOMPARE(box.Text(), QString("1000"));
  QTest::keyClick(&box, Qt::Key_Home);
  QCOMPARE(box.CursorPosition(), 4);
  // Ctrl+A still selects, and Ctrl+Z still undoes the typed "0".
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(box.SelectedText(), QString("1000"));
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(box.Text(), QString("100"));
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
  QCOMPARE(box.CursorPosition(), static_cast<int>(blanks.size()) + 3);
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Home);
  QCOMPARE(box.CursorPosition(), 0);
  QCOMPARE(box.Text(), blanks + QStringLiteral("15"));
}

QTEST_MAIN(PercentBoxTest)

#include "PercentBoxTest.moc"
