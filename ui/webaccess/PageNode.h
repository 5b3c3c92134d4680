#pragma once

#include <QString>
#include <vector>

namespace zoridozo {

// One element of the page's accessibility mirror: what a screen reader in a
// browser should find for one accessible object of a shown window. Plain
// data, compared field by field to find what changed.
struct PageNode {
  // The object's QAccessible::Id: stable while the object lives, never
  // reused in a run, and the key a page action comes back with.
  unsigned id = 0;
  unsigned parent = 0;  // 0 for a window, which sits at the page's top
  // The ARIA role the element takes: "application" (the main window),
  // "dialog", "alertdialog", "button", "textbox", "img", "link", "label" (a
  // text, made a <label>), or "" for a plain container.
  QString role;
  QString name;
  QString description;
  QString value;     // a text box's whole text; empty for the rest
  QString shortcut;  // the access key as aria-keyshortcuts writes it ("Alt+E")
  // A text box's selection as offsets into `value`; with nothing selected
  // both are the cursor. `cursor` tells which end the cursor is at.
  int selection_start = 0;
  int selection_end = 0;
  int cursor = 0;
  bool focusable = false;
  bool disabled = false;               // refused, as while a modal window is shown
  bool editable = false;               // a text box that takes edits now
  bool modal = false;                  // a window shown modally
  bool hidden = false;                 // a window not shown now, with everything in it
  std::vector<unsigned> described_by;  // a dialog's texts, which describe it

  friend bool operator==(const PageNode&, const PageNode&) = default;
};

// The whole mirror at one moment: the windows and everything shown in them,
// each parent before its children and the children in reading order, and
// the node that has the program's focus (0 for none).
struct PageSnapshot {
  std::vector<PageNode> nodes;
  unsigned focus = 0;
};

}  // namespace zoridozo
