/*
 * Turns Qt's accessible objects into the flat list of nodes that the page mirrors. ReadPage runs
 * one Reader over the windows; it writes a window's node, then walks down the children depth
 * first, choosing them with OnPage and sorting each group of siblings with ReadingOrder. A node's
 * role is settled before its other details, since it decides whether a shortcut or the text box
 * fields are read. The focus is looked up last, because NodeOf may only name a node already in the
 * list.
 */
#include "ui/webaccess/PageReader.h"

#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>

namespace zoridozo {

namespace {

// Reader compares these strings again to pick the fields it reads and the texts that describe a
// dialog, so a role renamed here must be renamed there too.
QString RoleOf(const QAccessibleInterface& face, bool window) {
  switch (face.role()) {
    case QAccessible::Window:
      return QStringLiteral("application");
    case QAccessible::AlertMessage:
      return QStringLiteral("alertdialog");
    case QAccessible::Button:
      return QStringLiteral("button");
    case QAccessible::EditableText:
      return QStringLiteral("textbox");
    case QAccessible::Graphic:
      return QStringLiteral("img");
    case QAccessible::Link:
      return QStringLiteral("link");
    case QAccessible::StaticText:
      return QStringLiteral("label");
    default:
      // Any other window is a dialog; anything else in one holds its children.
      return window ? QStringLiteral("dialog") : QString();
  }
}

// aria-keyshortcuts spells the keys as the DOM's KeyboardEvent.key does.
QString AriaShortcut(const QString& binding) {
  // Portable text names the keys alike on every platform and in every language, unlike the native
  // text parsed here. "Ctrl+E" then becomes "Control+E", while "Alt+E" stays as it is.
  const QKeySequence key = QKeySequence::fromString(binding, QKeySequence::NativeText);
  QString portable = key.toString(QKeySequence::PortableText);
  portable.replace(QLatin1String("Ctrl+"), QLatin1String("Control+"));
  return portable;
}

QString ShortcutOf(QAccessibleInterface& face) {
  QAccessibleActionInterface* actions = face.actionInterface();
  if (actions == nullptr) {
    return {};
  }
  const QStringList bindings =
      actions->keyBindingsForAction(QAccessibleActionInterface::pressAction());
  // Only the first binding reaches the page; an object with none gives an empty shortcut.
  return bindings.isEmpty() ? QString() : AriaShortcut(bindings.first());
}

unsigned IdOf(QAccessibleInterface* face) {
  // Qt registers the object on the first request and gives the same id from then on, which lets
  // PageUpdates match nodes between two snapshots.
  return QAccessible::uniqueId(face);
}

// Whether a child is on the page: what the window shows, or for a window
// not shown now, what it would show.
bool OnPage(QAccessibleInterface& child, bool window_shown) {
  const QAccessible::Role role = child.role();
  if (role == QAccessible::Separator || role == QAccessible::Notification) {
    return false;
  }
  // A picture without a name tells nothing (a message box's icon).
  if (role == QAccessible::Graphic && child.text(QAccessible::Name).isEmpty()) {
    return false;
  }
  auto* widget = qobject_cast<QWidget*>(child.object());
  if (widget != nullptr && !window_shown) {
    // In a hidden window no child is visible, so the invisible state would drop them all. isHidden
    // tells only whether the child itself was hidden, and so keeps what would appear with the
    // window.
    return !widget->isHidden();
  }
  return !child.state().invisible;
}

bool SameLine(const QRect& first, const QRect& other) {
  // QRect's bottom is top + height - 1, hence the + 1. Spans 10 to 29 and 22 to 31 overlap by 29 -
  // 22 + 1 = 8; twice that is 16, at least the smaller height of 10, so they share a line. Spans
  // that lie apart give a negative overlap and fail.
  const int overlap =
      std::min(first.bottom(), other.bottom()) - std::max(first.top(), other.top()) + 1;
  return 2 * overlap >= std::min(first.height(), other.height());
}

// The children in the order a sighted reader takes them: line by line from
// the top, left to right within a line. The window's own order of children
// is its stacking (back to front), not what one reads first.
std::vector<QAccessibleInterface*> ReadingOrder(std::vector<QAccessibleInterface*> children) {
  std::vector<std::pair<QRect, QAccessibleInterface*>> placed;
  placed.reserve(children.size());
  for (QAccessibleInterface* child : children) {
    // The accessible rectangle is empty while the window is hidden; the
    // widget keeps its place in it.
    const auto* widget = qobject_cast<const QWidget*>(child->object());
    placed.emplace_back(widget != nullptr
                            ? QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size())
                            : child->rect(),
                        child);
  }
  const auto top_first = [](const auto& a, const auto& b) {
    return std::pair(a.first.top(), a.first.left()) < std::pair(b.first.top(), b.first.left());
  };
  const auto left_first = [](const auto& a, const auto& b) {
    return std::pair(a.first.left(), a.first.top()) < std::pair(b.first.left(), b.first.top());
  };
  // Sorting by top makes the first child not yet placed the start of the next line. With height
  // 20, A at top 10, left 200, B at top 12, left 20 and C at top 50 come as A, B, C; A and B form
  // a line, which the sort by left turns into B, A, and C follows.
  std::stable_sort(placed.begin(), placed.end(), top_first);
  std::vector<QAccessibleInterface*> ordered;
  ordered.reserve(placed.size());
  for (auto line = placed.begin(); line != placed.end();) {
    // Each child is compared with the first of its line, not with its neighbour, so a staircase of
    // children, each a little lower, does not run together into one line.
    const QRect first = line->first;
    auto end = std::find_if(line + 1, placed.end(),
                            [&first](const auto& other) { return !SameLine(first, other.first); });
    std::stable_sort(line, end, left_first);
    for (auto it = line; it != end; ++it) {
      ordered.push_back(it->second);
    }
    // The search began after `line`, so `end` is at least one further on and the loop always
    // advances.
    line = end;
  }
  return ordered;
}

class Reader {
 public:
  explicit Reader(PageSnapshot& page) : page_(page) {}

  void ReadWindow(QWidget* window) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
    if (face == nullptr || !face->isValid()) {
      return;
    }
    const bool shown = window->isVisible();
    PageNode node = Node(*face, 0, true);
    node.hidden = !shown;
    // A window that is not shown blocks nothing, so it is not reported as modal whatever its
    // setting.
    node.modal = shown && (face->state().modal || window->isModal());
    // An index and not a reference, because ReadChildren appends to the same vector and may move
    // its elements.
    const std::size_t at = page_.nodes.size();
    page_.nodes.push_back(node);
    // Windows are read one after another, so from here to the end of the list stand this window's
    // descendants alone, at any depth.
    const std::size_t texts_from = page_.nodes.size();
    ReadChildren(*face, node.id, shown);
    if (node.role == QLatin1String("dialog") || node.role == QLatin1String("alertdialog")) {
      for (std::size_t i = texts_from; i < page_.nodes.size(); ++i) {
        if (page_.nodes[i].role == QLatin1String("label")) {
          page_.nodes[at].described_by.push_back(page_.nodes[i].id);
        }
      }
    }
  }

 private:
  void ReadChildren(QAccessibleInterface& face, unsigned id, bool window_shown) {
    std::vector<QAccessibleInterface*> children;
    const int count = face.childCount();
    for (int i = 0; i < count; ++i) {
      QAccessibleInterface* child = face.child(i);
      // A child left out takes everything below it along, since only the children kept here are
      // descended into.
      if (child != nullptr && child->isValid() && OnPage(*child, window_shown)) {
        children.push_back(child);
      }
    }
    for (QAccessibleInterface* child : ReadingOrder(std::move(children))) {
      page_.nodes.push_back(Node(*child, id, false));
      // The id is passed by value, as the nodes added further down may move the one just appended.
      ReadChildren(*child, page_.nodes.back().id, window_shown);
    }
  }

  static PageNode Node(QAccessibleInterface& face, unsigned parent, bool window) {
    PageNode node;
    node.id = IdOf(&face);
    node.parent = parent;
    node.role = RoleOf(face, window);
    node.name = face.text(QAccessible::Name);
    node.description = face.text(QAccessible::Description);
    const QAccessible::State state = face.state();
    node.focusable = state.focusable;
    node.disabled = state.disabled;
    if (node.role == QLatin1String("button")) {
      node.shortcut = ShortcutOf(face);
    }
    if (node.role == QLatin1String("textbox")) {
      node.value = face.text(QAccessible::Value);
      node.editable = state.editable;
      if (QAccessibleTextInterface* text = face.textInterface()) {
        node.cursor = text->cursorPosition();
        // With nothing selected both ends stay at the cursor, as 4, 4 for a cursor at 4. Otherwise
        // the first selection overwrites them, while `cursor` still tells the end it is at.
        node.selection_start = node.selection_end = node.cursor;
        if (text->selectionCount() > 0) {
          text->selection(0, &node.selection_start, &node.selection_end);
        }
      }
    }
    return node;
  }

  PageSnapshot& page_;
};

// The node of `widget` or of its nearest ancestor that has one.
unsigned NodeOf(const PageSnapshot& page, QWidget* widget) {
  // The climb stops at the window, so focus inside a window that is not mirrored is not credited
  // to the window that owns it. A widget without a node of its own passes the focus to its parent.
  for (; widget != nullptr; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr) {
      continue;
    }
    const unsigned id = IdOf(face);
    const bool listed = std::any_of(page.nodes.begin(), page.nodes.end(),
                                    [id](const PageNode& node) { return node.id == id; });
    if (listed) {
      return id;
    }
  }
  return 0;
}

}  // namespace

PageSnapshot ReadPage(const QList<QWidget*>& windows) {
  PageSnapshot page;
  Reader reader(page);
  for (QWidget* window : windows) {
    if (window != nullptr) {
      reader.ReadWindow(window);
    }
  }
  QWidget* focus = QApplication::focusWidget();
  // With neither a focus widget nor an active window, NodeOf gets null and the focus is 0.
  page.focus = NodeOf(page, focus != nullptr ? focus : QApplication::activeWindow());
  return page;
}

}  // namespace zoridozo
