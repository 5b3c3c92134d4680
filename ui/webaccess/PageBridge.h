#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "ui/webaccess/PageNode.h"

class QAccessibleEvent;
class QTimer;
class QWidget;

namespace zoridozo {

// What a browser's screen reader gets of the program where Qt has no
// accessibility of its own (WebAssembly): a mirror of the shown windows'
// accessible objects (see PageNode, ReadPage), kept in step with Qt's
// accessibility events and handed to the page as JSON updates (see
// PageUpdates), and the page's actions routed back to those objects.
//
// While it lives it is Qt's accessibility update handler and keeps Qt's
// accessibility on, so every widget tells of its changes. Any event (focus,
// value, text, name, description or state changes, windows shown and
// hidden) makes it read the windows again at the next turn of the event
// loop and send what changed; a drawing's notification shown adds
// {"op": "announce", "text": "<area>. <words>"} after the tree's updates, once
// per drawing, also when the words are the same. A window is mirrored from
// its first show on (hidden while not shown) until it is deleted. At most
// one bridge lives at a time.
//
// The page's actions do what a desktop screen reader's do, through the same
// accessible objects, and are refused the same way: an element whose window
// is hidden or blocked by a modal window, or which is disabled, does
// nothing; an id that names nothing (any more) does nothing. Never throws,
// except std::bad_alloc.
class PageBridge final : public QObject {
 public:
  // `send` gets each batch of updates as a compact JSON array.
  using Sink = std::function<void(const QByteArray& updates)>;

  explicit PageBridge(Sink send, QObject* parent = nullptr);
  ~PageBridge() override;
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // Reads the windows now and sends what changed since the last batch, if
  // anything did.
  void Flush();

  // The element's press: a button's click, a text's or picture's click, the
  // link's request for the product web page. Nothing for an element without
  // one.
  void Activate(unsigned id);
  // Gives the element the program's focus where a desktop screen reader
  // could; the page's focus then goes back to wherever the program's is.
  void Focus(unsigned id);
  // Makes `value` a text box's whole text, as a desktop screen reader's
  // edit does.
  void SetValue(unsigned id, const QString& value);
  // One action as the page script sends it: {"op": "activate", "id": N},
  // {"op": "focus", "id": N} or {"op": "value", "id": N, "value": "..."}.
  // Anything else is ignored.
  void Act(const QByteArray& action);

 private:
  static void OnUpdate(QAccessibleEvent* event);
  void Take(QAccessibleEvent& event);
  void Schedule();
  void AddWindow(QWidget* window);

  Sink send_;
  QTimer* flush_;
  QList<QPointer<QWidget>> windows_;  // in the order first shown
  PageSnapshot page_;
  QStringList announcements_;
  QList<unsigned> value_again_;  // text boxes the page edited
  bool focus_again_ = false;
  bool activated_ = false;  // this bridge turned Qt's accessibility on
};

}  // namespace zoridozo
