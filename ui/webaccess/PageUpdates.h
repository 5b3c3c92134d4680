#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include "ui/webaccess/PageNode.h"

namespace zoridozo {

// The fewest changes that turn the page's elements for `before` into those
// for `after`, as the page script (page-access.js) applies them, in order:
//
//   {"op": "remove", "id": N}   the element and everything in it go
//   {"op": "add", "id": N, "parent": P, "after": S, ...every field}
//                               a new element in P (0: the page's top), after
//                               its sibling S (0: first)
//   {"op": "move", "id": N, "parent": P, "after": S}
//   {"op": "set", "id": N, ...the fields that changed}
//   {"op": "focus", "id": N}    the page's focus goes there (0: nowhere)
//
// Removals come first, then the rest in document order, so that a parent and
// the sibling an element follows are always there before it; the focus last.
// A field is one of "role", "name", "description", "value", "shortcut",
// "selection" ([start, end, cursor]), "focusable", "disabled", "editable",
// "modal", "hidden" and "describedBy" (ids). Empty when nothing changed.
// Never throws, except std::bad_alloc.
[[nodiscard]] QJsonArray PageUpdates(const PageSnapshot& before, const PageSnapshot& after);

// The focus operation alone, to put the page's focus back where the
// program's is.
[[nodiscard]] QJsonObject FocusUpdate(unsigned id);

}  // namespace zoridozo
