/*
 * Checks that the accessibility bridge keeps a web page's copy of the program's windows in step
 * with the widgets, and that actions coming from the page reach those widgets. The bridge hands
 * each batch of JSON updates to a callback, which replays it into a model of the page; the tests
 * compare that model with the widgets. A test changes the program, flushes the bridge, and only
 * then looks at the model. Checks on a modal window are registered as a callback before the click
 * that opens it, because they must run while the window is up.
 */
#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <map>
#include <memory>
#include <vector>

#include "tests/support/RecordingOpenService.h"
#include "tests/support/WhenModal.h"
#include "ui/mainwindow/frmVudavaduZiviVI.h"
#include "ui/textbox/TextBox.h"
#include "ui/webaccess/PageBridge.h"

using zoridozo::WhenModal;

namespace {

// What the page holds once it has applied every batch the bridge sent, as
// page-access.js applies them: the elements with their fields, each
// parent's children in order, the focus and the live region's texts. It
// also counts the operations of the last batch, to show what a change costs.
class AppliedPage {
 public:
  // `fields` is the whole add operation with later sets merged over it, so it also holds keys such
  // as op and id. The current parent is the member below; a move changes that and leaves `fields`
  // as it was.
  struct Element {
    QJsonObject fields;
    // 0 is the page itself and not an element, so an element with parent 0 is a window and is
    // listed in `top`.
    unsigned parent = 0;
    std::vector<unsigned> children;
  };

  // An empty batch fails as well as one that is not a JSON array: the bridge must send nothing
  // when nothing changed. QVERIFY2 returns from the function it stands in, which is why the
  // methods that check return void and hand nothing back.
  void Apply(const QByteArray& batch) {
    const QJsonArray updates = QJsonDocument::fromJson(batch).array();
    QVERIFY2(!updates.isEmpty(), batch.constData());
    // Replaced and not appended to. If a flush sends nothing, the batch before it is still here.
    last_batch = updates;
    for (const QJsonValue& value : updates) {
      ApplyOne(value.toObject());
    }
  }

  // The element whose name is `name` (and role `role`, if given); 0 if none.
  [[nodiscard]] unsigned Named(const QString& name, const QString& role = {}) const {
    // The map runs in id order, so of several elements with the same name the lowest id wins. Pass
    // a role where names repeat: "About Programmer" is a button in the main window and also the
    // title of a dialog.
    for (const auto& [id, element] : elements) {
      if (Text(id, "name") == name && (role.isNull() || Text(id, "role") == role)) {
        return id;
      }
    }
    return 0;
  }

  [[nodiscard]] QString Text(unsigned id, const char* field) const {
    const auto it = elements.find(id);
    // An unknown id, an absent field and a field that is not a string all give an empty text. A
    // test that expects an empty text therefore has to make sure of the id first, as
    // mainWindowControls does.
    return it == elements.end() ? QString()
                                : it->second.fields.value(QLatin1String(field)).toString();
  }
  [[nodiscard]] bool Flag(unsigned id, const char* field) const {
    const auto it = elements.find(id);
    // A flag the bridge never sent counts as false, the same as one sent as false.
    return it != elements.end() && it->second.fields.value(QLatin1String(field)).toBool();
  }
  [[nodiscard]] QStringList ChildNames(unsigned id) const {
    QStringList names;
    // A child without a name still takes its place, as an empty string, so the list is as long as
    // the list of children.
    for (const unsigned child : Children(id)) {
      names.append(Text(child, "name"));
    }
    return names;
  }
  // Id 0 gives the windows. The result is a reference into the page and changes with it; `none` is
  // static so that an unknown id also has something lasting to refer to.
  [[nodiscard]] const std::vector<unsigned>& Children(unsigned id) const {
    static const std::vector<unsigned> none;
    if (id == 0) {
      return top;
    }
    const auto it = elements.find(id);
    return it == elements.end() ? none : it->second.children;
  }
  // The window (top element) that `id` is in.
  [[nodiscard]] unsigned WindowOf(unsigned id) const {
    // Climbs until the parent is 0: from OK to its row, from the row to the alert, and there it
    // stops. Id 0 comes back as 0, but any other id must be on the page, since at() throws for one
    // that is not.
    while (id != 0 && elements.at(id).parent != 0) {
      id = elements.at(id).parent;
    }
    return id;
  }

  // A std::map leaves its other entries where they are when one is added or erased, so Remove can
  // keep its iterator while the children go.
  std::map<unsigned, Element> elements;
  std::vector<unsigned> top;
  // 0 while no element has the focus.
  unsigned focus = 0;
  // Grows for as long as the page lives and is never cleared, so tests count from the first
  // announcement on.
  QStringList announced;
  QJsonArray last_batch;

 private:
  // JSON numbers are doubles, which hold every 32-bit id exactly. A missing key reads as 0, which
  // Place takes as the page itself for "parent" and as the first position for "after".
  static unsigned Id(const QJsonObject& update, const char* key) {
    return static_cast<unsigned>(update.value(QLatin1String(key)).toDouble());
  }

  std::vector<unsigned>& ChildrenOf(unsigned parent) {
    return parent == 0 ? top : elements.at(parent).children;
  }

  // Puts `id` right behind the sibling `after`, or first if that is 0. With siblings 3, 5, 8,
  // placing 3 after 8 first leaves 5, 8, then finds 8, steps past it and inserts, giving 5, 8, 3.
  void Place(unsigned id, unsigned parent, unsigned after) {
    QVERIFY2(parent == 0 || elements.contains(parent), "a parent that is not there");
    std::vector<unsigned>& siblings = ChildrenOf(parent);
    // Must come before the search, as erasing would invalidate the position found. For an element
    // just added there is nothing to erase.
    std::erase(siblings, id);
    auto at = siblings.begin();
    if (after != 0) {
      at = std::find(siblings.begin(), siblings.end(), after);
      QVERIFY2(at != siblings.end(), "a sibling that is not there");
      ++at;
    }
    siblings.insert(at, id);
    // Remove and WindowOf find their way by this, so it has to agree with the list the id was just
    // put in.
    elements[id].parent = parent;
  }

  void Remove(unsigned id) {
    const auto it = elements.find(id);
    if (it == elements.end()) {
      return;  // went with its parent
    }
    // Walks a copy, because each child's Remove erases that child from the list being walked. The
    // children go first: each looks up this element's entry to leave its list, and at() would
    // throw if the entry were already gone.
    for (const unsigned child : std::vector<unsigned>(it->second.children)) {
      Remove(child);
    }
    std::erase(ChildrenOf(it->second.parent), id);
    elements.erase(id);
  }

  void ApplyOne(const QJsonObject& update) {
    const QString op = update.value(QStringLiteral("op")).toString();
    const unsigned id = Id(update, "id");
    if (op == QLatin1String("announce")) {
      announced.append(update.value(QStringLiteral("text")).toString());
    } else if (op == QLatin1String("focus")) {
      // Operations apply in order, so a batch that adds an element and focuses it must put the add
      // first.
      QVERIFY2(id == 0 || elements.contains(id), "focus on an element that is not there");
      focus = id;
    } else if (op == QLatin1String("remove")) {
      Remove(id);
    } else if (op == QLatin1String("add")) {
      QVERIFY2(!elements.contains(id), "an element added twice");
      // The entry is filled before Place, which then writes only the parent into it.
      elements[id].fields = update;
      Place(id, Id(update, "parent"), Id(update, "after"));
    } else if (op == QLatin1String("move")) {
      Place(id, Id(update, "parent"), Id(update, "after"));
    } else if (op == QLatin1String("set")) {
      QVERIFY2(elements.contains(id), "a change to an element that is not there");
      // Merges key by key: a field the update does not name keeps its value, so the bridge need
      // send only what changed.
      for (auto it = update.begin(); it != update.end(); ++it) {
        elements[id].fields.insert(it.key(), it.value());
      }
    } else {
      QFAIL(qPrintable(QStringLiteral("unknown operation ") + op));
    }
  }
};

// The program's main window with a bridge and the page it keeps.
class Fixture {
 public:
  // The callback writes into `page`, so `page` must be constructed before the bridge. Activation
  // may take a while to arrive, so the tests that depend on the program's focus also wait for the
  // window to become active.
  Fixture()
      : bridge(std::make_unique<zoridozo::PageBridge>(
            [this](const QByteArray& batch) { page.Apply(batch); })) {
    window.show();
    window.activateWindow();
  }

  // The page once the bridge has sent what changed.
  AppliedPage& Read() {
    // The same object is returned each time, so a reference taken from an earlier Read shows the
    // new state after the next one.
    bridge->Flush();
    return page;
  }
  // Flushes first, so unlike page.Named it also finds what has opened since the last Read.
  unsigned Id(const QString& name, const QString& role = {}) { return Read().Named(name, role); }

  // Looks through all descendants of the main window by object name and gives null if there is
  // none of that type.
  template <class T = QWidget>
  T* Find(const char* name) {
    return window.findChild<T*>(QLatin1String(name));
  }

  // The order of these members matters. They are built from the top down and destroyed from the
  // bottom up, so the bridge is there before the window's widgets are made, and the page is still
  // there for anything the bridge sends while the window goes.
  zoridozo::RecordingOpenService launcher;
  AppliedPage page;
  std::unique_ptr<zoridozo::PageBridge> bridge;
  zoridozo::frmVudavaduZiviVI window;
};

const QString Title = QStringLiteral("Zoridozo Dovu Devivived Erevavuzid");
// What the pictures say for the boxes' starting values, 50 and 400. The count of periods goes with
// the frequency: 400 Hz gives about 74, so 50 Hz gives about 9, and the 300 Hz set in
// pageActsOnTheProgram gives about 55.
const QString Audio =
    QString::fromUtf8("Audio sine, 50 Hz, about 9 periods across, amplitude \u00b11");
const QString Carrier =
    QString::fromUtf8("Carrier 400 Hz, about 74 periods across, amplitude \u00b11");

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once for each row, here with a new Fixture each time.
class PageBridgeTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowControls_data();
  void mainWindowControls();
  void mainWindowReadsInRows();
  void updatesRebuildThePage();
  void boxValueIsTheWholeText_data();
  void boxValueIsTheWholeText();
  void focusFollowsTheTabOrder();
  void pageActsOnTheProgram();
  void eachDrawingIsAnnounced();
  void warningIsAnAlertDialog();
  void informationWindows_data();
  void informationWindows();
  void closedInformationWindowGoes();
  void actionsThatNameNothing_data();
  void actionsThatNameNothing();
};

void PageBridgeTest::mainWindowControls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("role");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("shortcut");
  QTest::addColumn<bool>("focusable");
  // As a desktop screen reader reads them through AT-SPI: the frame, images,
  // push buttons with their access keys, texts and labels.
  QTest::newRow("the window, named by its title") << Title << "application"
                                                  << ""
                                                  << "" << false;
  QTest::newRow("audio picture") << "Audio frequency waveform"
                                 << "img"
                                 << ""
                                 << "" << true;
  QTest::newRow("radio picture") << "Radio frequency waveform"
                                 << "img"
                                 << ""
                                 << "" << true;
  QTest::newRow("modulated picture") << "Amplitude modulated waveform"
                                     << "img"
                                     << ""
                                     << "" << true;
  // Alt+A belongs to four buttons: two of the draw buttons and both About buttons. The shortcut is
  // checked on each element, so the sharing does no harm here.
  QTest::newRow("audio draw button") << "Draw Audio Frequency"
                                     << "button"
                                     << ""
                                     << "Alt+A" << true;
  QTest::newRow("radio draw button") << "Draw Radio Frequency"
                                     << "button"
                                     << ""
                                     << "Alt+R" << true;
  QTest::newRow("modulated draw button, the word spelt right") << "Draw Amplitude Modulated Signal"
                                                               << "button"
                                                               << ""
                                                               << "Alt+A" << true;
  QTest::newRow("audio box") << "Audio frequency in hertz"
                             << "textbox"
                             << "50"
                             << "" << true;
  QTest::newRow("radio box") << "Radio frequency in hertz"
                             << "textbox"
                             << "400"
                             << "" << true;
  QTest::newRow("percentage box") << "Percentage modulation"
                                  << "textbox"
                                  << "80"
                                  << "" << true;
  QTest::newRow("audio label, one blank for the run") << "Audio Frequency: Hz"
                                                      << "label"
                                                      << ""
                                                      << "" << false;
  QTest::newRow("radio label") << "Radio Frequency: Hz"
                               << "label"
                               << ""
                               << "" << false;
  QTest::newRow("percentage label") << "Percentage Modulation: %"
                                    << "label"
                                    << ""
                                    << "" << false;
  QTest::newRow("exit") << "Exit"
                        << "button"
                        << ""
                        << "Alt+E" << true;
  QTest::newRow("about product") << "About Product"
                                 << "button"
                                 << ""
                                 << "Alt+A" << true;
  QTest::newRow("about programmer") << "About Programmer"
                                    << "button"
                                    << ""
                                    << "Alt+A" << true;
}

void PageBridgeTest::mainWindowControls() {
  QFETCH(QString, name);
  QFETCH(QString, role);
  QFETCH(QString, value);
  QFETCH(QString, shortcut);
  QFETCH(bool, focusable);
  Fixture fixture;
  const AppliedPage& page = fixture.Read();
  const unsigned id = page.Named(name);
  QVERIFY2(id != 0, qPrintable(name));
  QCOMPARE(page.Text(id, "role"), role);
  QCOMPARE(page.Text(id, "value"), value);
  QCOMPARE(page.Text(id, "shortcut"), shortcut);
  QCOMPARE(page.Flag(id, "focusable"), focusable);
  // Nothing has been drawn yet, so even the pictures have no description.
  QCOMPARE(page.Text(id, "description"), QString());
  QVERIFY(!page.Flag(id, "disabled"));
  QVERIFY(!page.Flag(id, "hidden"));
  // Everything is in the one window; the notifications are not elements.
  QCOMPARE(page.WindowOf(id), page.Named(Title));
  QCOMPARE(page.top.size(), 1U);
  // The window and its fifteen children, which are also the sixteen rows of the table. A new
  // control needs a row there and a new count here.
  QCOMPARE(page.elements.size(), 16U);
}

void PageBridgeTest::mainWindowReadsInRows() {
  // Each picture, then the row under it, as the eye reads them.
  Fixture fixture;
  const AppliedPage& page = fixture.Read();
  // Three groups of five: a picture, its label, box and draw button, then one of the other three
  // buttons. This is not the order of the Tab key, which focusFollowsTheTabOrder checks.
  const QStringList rows = {"Audio frequency waveform",
                            "Audio Frequency: Hz",
                            "Audio frequency in hertz",
                            "Draw Audio Frequency",
                            "About Product",
                            "Radio frequency waveform",
                            "Radio Frequency: Hz",
                            "Radio frequency in hertz",
                            "Draw Radio Frequency",
                            "About Programmer",
                            "Amplitude modulated waveform",
                            "Percentage Modulation: %",
                            "Percentage modulation",
                            "Draw Amplitude Modulated Signal",
                            "Exit"};
  QCOMPARE(page.ChildNames(page.Named(Title)), rows);
}

void PageBridgeTest::updatesRebuildThePage() {
  // After any run of changes, the page the updates built is the page a
  // fresh bridge would build from nothing: the same elements, fields, order
  // and focus.
  Fixture fixture;
  QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
  // Sends the page as it starts, so that what follows reaches it as changes and not as part of the
  // first build.
  fixture.Read();
  // The steps below mix a change made by the program, a click, typed text, a backward selection
  // and moves of the focus, so that different kinds of update are replayed.
  fixture.Find<zoridozo::TextBox>("RF")->SetText(QStringLiteral("123"));
  QTest::mouseClick(fixture.Find("RFBtn"), Qt::LeftButton);
  fixture.Find("PercT")->setFocus();
  QTest::keyClicks(fixture.Find("PercT"), QStringLiteral("5"));
  QTest::keyClick(fixture.Find("PercT"), Qt::Key_Left, Qt::ShiftModifier);
  fixture.Find("AF")->setFocus();
  const AppliedPage& built = fixture.Read();

  AppliedPage fresh;
  // The old bridge goes before the new one is made, so the two never run side by side. The page it
  // built belongs to the fixture and stays.
  fixture.bridge.reset();
  fixture.bridge = std::make_unique<zoridozo::PageBridge>(
      [&fresh](const QByteArray& batch) { fresh.Apply(batch); });
  fixture.bridge->Flush();
  // Ids are compared as they are, so a second bridge has to give an element the same id as the
  // first did.
  QCOMPARE(fresh.top, built.top);
  QCOMPARE(fresh.focus, built.focus);
  // Equal counts, and every fresh id found in the built page, together mean that neither page has
  // an element the other lacks.
  QCOMPARE(fresh.elements.size(), built.elements.size());
  for (const auto& [id, element] : fresh.elements) {
    QVERIFY(built.elements.contains(id));
    const AppliedPage::Element& other = built.elements.at(id);
    QCOMPARE(other.children, element.children);
    // Fields are compared one by one because the whole objects may differ: `op` reads "set" on an
    // element that was changed and "add" on one just built.
    for (const char* field : {"role", "name", "description", "value", "shortcut"}) {
      QCOMPARE(built.Text(id, field), fresh.Text(id, field));
    }
    for (const char* field : {"focusable", "disabled", "editable", "modal", "hidden"}) {
      QCOMPARE(built.Flag(id, field), fresh.Flag(id, field));
    }
    QCOMPARE(other.fields.value("selection"), element.fields.value("selection"));
  }
}

void PageBridgeTest::boxValueIsTheWholeText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("text");
  QTest::newRow("a digit typed after 50") << "7"
                                          << "507";
  QTest::newRow("letters and blanks") << " Hz x"
                                      << "50 Hz x";
  // Each emoji is two UTF-16 units, so this text is 6 units long: two digits and two pairs.
  QTest::newRow("two emoji, whole pairs")
      << QString::fromUtf8("\U0001F600\U0001F600") << QString::fromUtf8("50\U0001F600\U0001F600");
  QTest::newRow("a thousand digits, past what the box shows")
      << QString(1000, QLatin1Char('9')) << "50" + QString(1000, QLatin1Char('9'));
}

void PageBridgeTest::boxValueIsTheWholeText() {
  QFETCH(QString, typed);
  QFETCH(QString, text);
  Fixture fixture;
  auto* box = fixture.Find<zoridozo::TextBox>("AF");
  const unsigned id = fixture.Id("Audio frequency in hertz");
  box->setFocus();
  // The cursor must be behind the 50, or the typed text would not land at the end as the table
  // expects.
  QTest::keyClick(box, Qt::Key_End);
  // Counted in UTF-16 units, as the selection is.
  const int last = static_cast<int>(text.size());
  // In one key's text, as an input method hands in what it composed.
  QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, typed, Qt::NoModifier);
  const AppliedPage& page = fixture.Read();
  QCOMPARE(page.Text(id, "value"), text);
  // The three numbers are the start of the selection, its end and the cursor. With nothing
  // selected they are equal: 3, 3, 3 for "507".
  QCOMPARE(page.elements.at(id).fields.value("selection").toArray(),
           (QJsonArray{last, last, last}));
  // One change of the box, nothing else on the page.
  QCOMPARE(page.last_batch.size(), 1);
  QCOMPARE(page.last_batch.at(0).toObject().value("op").toString(), QString("set"));

  // A selection made backwards: the cursor at its start.
  QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
  fixture.Read();
  // One step to the left crosses a whole character. "507" gives 2, 3, 2, but a text that ends in
  // an emoji ends in a low surrogate and the step is two units, so the 6 units give 4, 6, 4.
  QCOMPARE(page.elements.at(id).fields.value("selection").toArray(),
           (QJsonArray{last - (text.back().isLowSurrogate() ? 2 : 1), last,
                       last - (text.back().isLowSurrogate() ? 2 : 1)}));
}

void PageBridgeTest::focusFollowsTheTabOrder() {
  Fixture fixture;
  QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
  const AppliedPage& page = fixture.Read();
  QCOMPARE(page.focus, page.Named("Audio frequency waveform"));
  // Twelve stops, one for each focusable element. The last is the picture the focus started on, so
  // the loop also shows that Tab wraps round.
  const QStringList order = {"Radio frequency waveform",
                             "Amplitude modulated waveform",
                             "Draw Audio Frequency",
                             "Draw Radio Frequency",
                             "Draw Amplitude Modulated Signal",
                             "Audio frequency in hertz",
                             "Radio frequency in hertz",
                             "Percentage modulation",
                             "Exit",
                             "About Product",
                             "About Programmer",
                             "Audio frequency waveform"};
  for (const QString& next : order) {
    // Asked for anew at each step, because a key must go to the widget that has the focus now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    fixture.Read();
    QCOMPARE(page.Text(page.focus, "name"), next);
  }
  // Goes back over the wrap, from the first stop to the last.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  fixture.Read();
  QCOMPARE(page.Text(page.focus, "name"), QString("About Programmer"));
}

void PageBridgeTest::pageActsOnTheProgram() {
  Fixture fixture;
  QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
  AppliedPage& page = fixture.Read();
  auto* rf = fixture.Find<zoridozo::TextBox>("RF");
  const unsigned box = page.Named("Radio frequency in hertz");

  // The page's edit becomes the box's text, and the page hears it back.
  fixture.bridge->Act(R"({"op": "value", "id": )" + QByteArray::number(box) +
                      R"(, "value": "300"})");
  // The box has changed by the time Act returns; only the page's copy has to wait for a flush.
  QCOMPARE(rf->Text(), QString("300"));
  fixture.Read();
  QCOMPARE(page.Text(box, "value"), QString("300"));

  // Focus given by the page is the program's focus.
  fixture.bridge->Focus(page.Named("Exit"));
  QCOMPARE(QApplication::focusWidget(), fixture.Find("cmdExit"));
  fixture.Read();
  QCOMPARE(page.focus, page.Named("Exit"));
  // A label takes no focus: the page's focus is put back on Exit.
  fixture.bridge->Focus(page.Named("Radio Frequency: Hz"));
  fixture.Read();
  QCOMPARE(QApplication::focusWidget(), fixture.Find("cmdExit"));
  // The program's focus never left Exit, yet the bridge sends it again, because the page's own
  // focus had moved to the label and would otherwise stay there.
  QCOMPARE(page.last_batch.last().toObject().value("op").toString(), QString("focus"));
  QCOMPARE(page.focus, page.Named("Exit"));

  // The press of a draw button draws, as its click does.
  fixture.bridge->Activate(page.Named("Draw Radio Frequency"));
  // The press clicks only after a delay, so this reads the page again and again until the drawing
  // shows. The 300 is the value the page set above.
  QTRY_COMPARE(fixture.Read().Text(page.Named("Radio frequency waveform"), "description"),
               QString::fromUtf8("Carrier 300 Hz, about 55 periods across, amplitude \u00b11"));
  // A picture has no press.
  fixture.bridge->Activate(page.Named("Audio frequency waveform"));
  // Longer than the 100 ms a press takes to click, so a press that got through would show by now.
  QTest::qWait(150);
  QCOMPARE(fixture.Read().Text(page.Named("Audio frequency waveform"), "description"), QString());
}

void PageBridgeTest::eachDrawingIsAnnounced() {
  Fixture fixture;
  AppliedPage& page = fixture.Read();
  // Both clicks come before a single flush, so neither announcement may be dropped or merged,
  // although the second drawing leaves the description as it was.
  QTest::mouseClick(fixture.Find("AFBtn"), Qt::LeftButton);
  QTest::mouseClick(fixture.Find("AFBtn"), Qt::LeftButton);
  fixture.Read();
  // Two drawings of the same words are two announcements.
  const QString audio = "Audio frequency waveform. " + Audio;
  QCOMPARE(page.announced, (QStringList{audio, audio}));
  QCOMPARE(page.Text(page.Named("Audio frequency waveform"), "description"), Audio);
  // The announcements come after the change they tell of.
  QCOMPARE(page.last_batch.last().toObject().value("op").toString(), QString("announce"));

  QTest::mouseClick(fixture.Find("RFBtn"), Qt::LeftButton);
  fixture.Read();
  QCOMPARE(page.announced.last(), "Radio frequency waveform. " + Carrier);
  QCOMPARE(page.announced.size(), 3);
}

void PageBridgeTest::warningIsAnAlertDialog() {
  Fixture fixture;
  AppliedPage& page = fixture.Read();
  QTest::mouseClick(fixture.Find("AMBtn"), Qt::LeftButton);
  fixture.Read();
  // The first drawing, at 50 and 400 Hz, is allowed and announced. Its words are kept to show at
  // the end that the warning added none.
  const QString words = page.announced.value(0);
  // Equal to the radio frequency, the edge of the rule: the radio frequency has to be higher, and
  // 400 against 400 is refused.
  fixture.Find<zoridozo::TextBox>("AF")->SetText(QStringLiteral("400"));
  bool checked = false;
  WhenModal(fixture.window, [&](QWidget* modal) {
    // A failed check returns from this callback early. The guard hides the window even then, so
    // that the click which opened it can end.
    const auto hide = qScopeGuard([modal] { modal->hide(); });
    fixture.Read();
    const unsigned alert = page.Named("Error!");
    QCOMPARE(page.Text(alert, "role"), QString("alertdialog"));
    QVERIFY(page.Flag(alert, "modal"));
    const unsigned text =
        page.Named("Radio Frequency must be high than the Audio Frequency", "label");
    QCOMPARE(page.WindowOf(text), alert);
    // The ids travel as JSON numbers, hence the conversion to double.
    QCOMPARE(page.elements.at(alert).fields.value("describedBy").toArray(),
             QJsonArray{static_cast<double>(text)});
    const unsigned ok = page.Named("OK", "button");
    QCOMPARE(page.WindowOf(ok), alert);
    QCOMPARE(page.focus, ok);
    // The text, then the row that holds OK; the icon says nothing and is
    // left out.
    QCOMPARE(page.ChildNames(alert),
             (QStringList{"Radio Frequency must be high than the Audio Frequency", QString()}));
    // The nameless last child is the row, and OK is all it holds.
    QCOMPARE(page.Children(page.Children(alert).back()), std::vector<unsigned>{ok});
    // Behind it the main window is refused.
    QVERIFY(page.Flag(page.Named("Draw Audio Frequency"), "disabled"));
    fixture.bridge->Activate(ok);
    QTRY_VERIFY(!modal->isVisible());
    // Reached only if every check above passed. Without it, a callback that never ran would look
    // like a success.
    checked = true;
  });
  QTest::mouseClick(fixture.Find("AMBtn"), Qt::LeftButton);
  QVERIFY(checked);
  fixture.Read();
  // Unlike the information windows, which stay on the page hidden, the message box leaves it
  // altogether.
  QCOMPARE(page.Named("Error!"), 0U);
  QCOMPARE(page.top.size(), 1U);
  // The warning drew nothing, so it announced nothing.
  QCOMPARE(page.announced, QStringList{words});
  QVERIFY(!page.Flag(page.Named("Draw Audio Frequency"), "disabled"));
}

void PageBridgeTest::informationWindows_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QStringList>("children");  // in reading order
  QTest::addColumn<QString>("start");         // where the focus is
  QTest::addColumn<QString>("hider");         // whose press hides the window
  QTest::newRow("product window")
      << "cmdAboutProduct"
      << "About Vudavadu Zivi VI"
      << QStringList{Title,
                     "D.A.E. (Electronics) and (Electrical) students study in their books that "
                     "how to draw Amplitude Modulated signal and that how the audio signal is "
                     "amplitude modelated on the radio signal. This software helps them "
                     "understand this topic.",
                     "This product is quite free and available on the Dazozuro Website",
                     "www.example.com",
                     "Note: Contribute on page example.com/donate if you liked this utility "
                     "software."}
      << "www.example.com"
      << "This product is quite free and available on the Dazozuro Website";
  // "About Programmer" is the dialog's title, a text inside it and a button of the main window, so
  // the test looks the dialog up by its role as well.
  QTest::newRow("author window") << "Command1"
                                 << "About Programmer"
                                 << QStringList{"Banner",
                                                "About Programmer",
                                                "Photograph of the author",
                                                "A. N. Author",
                                                "B.Sc. Electronics",
                                                "Teacher of electronics and electrical technology",
                                                "Contact #. 555-0123"}
                                 << "Photograph of the author"
                                 << "Photograph of the author";
}

void PageBridgeTest::informationWindows() {
  QFETCH(QString, button);
  QFETCH(QString, title);
  QFETCH(QStringList, children);
  QFETCH(QString, start);
  QFETCH(QString, hider);
  Fixture fixture;
  QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
  AppliedPage& page = fixture.Read();
  // These ids are taken while the main window is alone, and are used while the dialog is up and
  // after it is hidden.
  const unsigned draw = page.Named("Draw Audio Frequency");
  const unsigned box = page.Named("Audio frequency in hertz");
  const unsigned picture = page.Named("Audio frequency waveform");
  // Set inside the callback but declared here, because the dialog is looked at again once it is
  // hidden.
  unsigned dialog = 0;
  unsigned link = 0;
  bool checked = false;
  WhenModal(fixture.window, [&](QWidget* modal) {
    const auto hide = qScopeGuard([modal] { modal->hide(); });
    fixture.Read();
    dialog = page.Named(title, "dialog");
    QVERIFY(dialog != 0);
    QVERIFY(page.Flag(dialog, "modal"));
    QCOMPARE(page.ChildNames(dialog), children);
    QCOMPARE(page.Text(page.focus, "name"), start);
    QCOMPARE(page.WindowOf(page.focus), dialog);
    // 0 for the author window, which has no link; the link checks below are then skipped.
    link = page.Named("www.example.com", "link");
    // The texts describe the dialog.
    QVERIFY(!page.elements.at(dialog).fields.value("describedBy").toArray().isEmpty());

    // Behind it the main window says it is refused, and refuses.
    for (const unsigned id : {draw, box, picture}) {
      QVERIFY2(page.Flag(id, "disabled"), qPrintable(page.Text(id, "name")));
    }
    QVERIFY(!page.Flag(box, "editable"));
    // Five actions on the refused window: three presses, an edit and a focus. Each would leave a
    // trace in one of the checks after the wait.
    fixture.bridge->Activate(draw);
    fixture.bridge->Activate(page.Named("Exit"));
    fixture.bridge->Activate(page.Named("About Product"));
    fixture.bridge->SetValue(box, QStringLiteral("1"));
    fixture.bridge->Focus(box);
    QTest::qWait(200);  // a press that got through clicks after 100 ms
    fixture.Read();
    QCOMPARE(page.Text(picture, "description"), QString());
    QVERIFY(fixture.launcher.requests.empty());
    QCOMPARE(fixture.Find<zoridozo::TextBox>("AF")->Text(), QString("50"));
    QCOMPARE(page.Text(box, "value"), QString("50"));
    QCOMPARE(page.Text(page.focus, "name"), start);
    QCOMPARE(QApplication::activeModalWidget(), modal);

    if (link != 0) {
      fixture.bridge->Activate(link);
      // The link opens once, and its press leaves the window up, unlike the press of the hider
      // below.
      QCOMPARE(fixture.launcher.requests.size(), 1U);
      QVERIFY(modal->isVisible());
    }
    fixture.bridge->Activate(page.Named(hider));
    // Checked without waiting: this press hides the window within the call, unlike that of a push
    // button.
    QVERIFY(!modal->isVisible());
    checked = true;
  });
  QTest::mouseClick(fixture.Find(button.toLatin1().constData()), Qt::LeftButton);
  QVERIFY(checked);
  fixture.Read();
  // Hidden, the window stays on the page, not shown, and its elements do
  // nothing.
  QVERIFY(page.Flag(dialog, "hidden"));
  QVERIFY(!page.Flag(dialog, "modal"));
  QCOMPARE(page.ChildNames(dialog), children);
  // Compared with the count so far and not with 0, because the product window's link has already
  // made one request.
  const std::size_t requests = fixture.launcher.requests.size();
  for (const unsigned id : page.Children(dialog)) {
    fixture.bridge->Activate(id);
  }
  QCOMPARE(fixture.launcher.requests.size(), requests);
  // A null result passes too, for a run in which no such window was made.
  QVERIFY(!fixture.Find("frmAboutProduct") || !fixture.Find("frmAboutProduct")->isVisible());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  // The main window takes the page's actions again.
  QVERIFY(!fixture.Read().Flag(draw, "disabled"));
  fixture.bridge->Activate(draw);
  // The audio box still holds 50, so the drawing has the starting words; the edit to 1 that was
  // refused has left nothing behind.
  QTRY_COMPARE(fixture.Read().Text(picture, "description"), Audio);
}

void PageBridgeTest::closedInformationWindowGoes() {
  // The close box discards the window: its elements leave the page, and a
  // later show brings a new one.
  Fixture fixture;
  AppliedPage& page = fixture.Read();
  unsigned first = 0;
  WhenModal(fixture.window, [&](QWidget* modal) {
    // The dialog has only just opened, so its id is fetched with a flush.
    first = fixture.Id("About Vudavadu Zivi VI", "dialog");
    modal->close();
  });
  QTest::mouseClick(fixture.Find("cmdAboutProduct"), Qt::LeftButton);
  QVERIFY(first != 0);
  // A closed window may be deleted only once the event loop runs again, so this waits for it to
  // go.
  QTRY_VERIFY(fixture.window.findChild<QDialog*>() == nullptr);
  fixture.Read();
  QVERIFY(!page.elements.contains(first));
  QCOMPARE(page.Named("www.example.com"), 0U);
  QCOMPARE(page.top.size(), 1U);
}

void PageBridgeTest::actionsThatNameNothing_data() {
  QTest::addColumn<QByteArray>("action");
  QTest::newRow("not JSON") << QByteArray("activate 1");
  QTest::newRow("no id") << QByteArray(R"({"op": "activate"})");
  QTest::newRow("id 0") << QByteArray(R"({"op": "activate", "id": 0})");
  QTest::newRow("a negative id") << QByteArray(R"({"op": "focus", "id": -5})");
  // Converting a double this large to an integer type is undefined in C++, so the range has to be
  // looked at before any cast.
  QTest::newRow("an id past any int") << QByteArray(R"({"op": "activate", "id": 1e300})");
  // The largest 32-bit id: it fits the type, so it can be turned down only because no element has
  // it.
  QTest::newRow("an id never given") << QByteArray(R"({"op": "activate", "id": 4294967295})");
  // BOX and EXIT stand for ids that are known only once a window is up. The element is real in
  // both rows, so the one wrong part is the value or the operation.
  QTest::newRow("a value that is no text")
      << QByteArray(R"({"op": "value", "id": BOX, "value": 7})");
  QTest::newRow("an unknown operation") << QByteArray(R"({"op": "press", "id": EXIT})");
}

void PageBridgeTest::actionsThatNameNothing() {
  QFETCH(QByteArray, action);
  Fixture fixture;
  const AppliedPage& page = fixture.Read();
  // Changes this run's own copy; a row without the placeholder stays as it is.
  action.replace("BOX", QByteArray::number(page.Named("Audio frequency in hertz")));
  action.replace("EXIT", QByteArray::number(page.Named("Exit")));
  fixture.bridge->Act(action);
  // Leaves time for a delayed click, so that nothing is still to come when the checks run.
  QTest::qWait(150);
  QVERIFY(fixture.launcher.requests.empty());
  QCOMPARE(fixture.Find<zoridozo::TextBox>("AF")->Text(), QString("50"));
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(PageBridgeTest)

#include "PageBridgeTest.moc"
