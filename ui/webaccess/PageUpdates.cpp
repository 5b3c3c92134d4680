/*
 * Compares two snapshots of the mirror and writes the JSON operations that turn the first into the
 * second. PageUpdates indexes both by id, lists the removals, then goes once through the new nodes
 * and gives each an add, or a move and a set where needed. Places derives each node's position
 * from the flat list, and Fields picks out the changed members. Nothing is kept between calls, so
 * the caller must pass the snapshot it last sent as `before`.
 */
#include "ui/webaccess/PageUpdates.h"

#include <unordered_map>
#include <utility>

namespace zoridozo {

namespace {

// Where an element sits: its parent and the sibling it follows (0: first).
using Place = std::pair<unsigned, unsigned>;

std::unordered_map<unsigned, Place> Places(const PageSnapshot& page) {
  std::unordered_map<unsigned, Place> places;
  std::unordered_map<unsigned, unsigned> last_child;
  for (const PageNode& node : page.nodes) {
    // A parent met for the first time starts at 0, meaning no sibling yet. Children 5 and 7 of
    // parent 2 get the places {2, 0} and {2, 5}. This relies on siblings standing in the list in
    // their page order.
    unsigned& previous = last_child[node.parent];
    places[node.id] = {node.parent, previous};
    previous = node.id;
  }
  return places;
}

QJsonArray Ids(const std::vector<unsigned>& ids) {
  QJsonArray list;
  for (const unsigned id : ids) {
    // JSON numbers are doubles here, which hold every 32-bit id exactly.
    list.append(static_cast<double>(id));
  }
  return list;
}

// The fields of `after` that differ from `before`; every field when `before`
// is null.
QJsonObject Fields(const PageNode* before, const PageNode& after) {
  QJsonObject fields;
  const auto differs = [before, &after](auto member) {
    // The null test comes first, so a new node counts as different in every field and `before` is
    // not read.
    return before == nullptr || before->*member != after.*member;
  };
  // A member added to PageNode needs its own line in this list, or its changes will not reach the
  // page.
  if (differs(&PageNode::role)) fields.insert(QStringLiteral("role"), after.role);
  if (differs(&PageNode::name)) fields.insert(QStringLiteral("name"), after.name);
  if (differs(&PageNode::description)) {
    fields.insert(QStringLiteral("description"), after.description);
  }
  if (differs(&PageNode::value)) fields.insert(QStringLiteral("value"), after.value);
  if (differs(&PageNode::shortcut)) fields.insert(QStringLiteral("shortcut"), after.shortcut);
  // The three offsets travel together: a change of the cursor alone from 4 to 1 in a selection
  // from 1 to 4 sends [1, 4, 1].
  if (differs(&PageNode::selection_start) || differs(&PageNode::selection_end) ||
      differs(&PageNode::cursor)) {
    fields.insert(QStringLiteral("selection"),
                  QJsonArray{after.selection_start, after.selection_end, after.cursor});
  }
  if (differs(&PageNode::focusable)) fields.insert(QStringLiteral("focusable"), after.focusable);
  if (differs(&PageNode::disabled)) fields.insert(QStringLiteral("disabled"), after.disabled);
  if (differs(&PageNode::editable)) fields.insert(QStringLiteral("editable"), after.editable);
  if (differs(&PageNode::modal)) fields.insert(QStringLiteral("modal"), after.modal);
  if (differs(&PageNode::hidden)) fields.insert(QStringLiteral("hidden"), after.hidden);
  if (differs(&PageNode::described_by)) {
    fields.insert(QStringLiteral("describedBy"), Ids(after.described_by));
  }
  return fields;
}

QJsonObject Operation(const char* op, unsigned id) {
  return {{QStringLiteral("op"), QLatin1String(op)},
          {QStringLiteral("id"), static_cast<double>(id)}};
}

void PutPlace(QJsonObject& operation, const Place& place) {
  operation.insert(QStringLiteral("parent"), static_cast<double>(place.first));
  operation.insert(QStringLiteral("after"), static_cast<double>(place.second));
}

}  // namespace

QJsonObject FocusUpdate(unsigned id) {
  return Operation("focus", id);
}

QJsonArray PageUpdates(const PageSnapshot& before, const PageSnapshot& after) {
  std::unordered_map<unsigned, const PageNode*> old_nodes;
  for (const PageNode& node : before.nodes) {
    // The pointers stay good because `before` is not changed during the call.
    old_nodes[node.id] = &node;
  }
  std::unordered_map<unsigned, bool> kept;
  for (const PageNode& node : after.nodes) {
    kept[node.id] = true;
  }
  QJsonArray updates;
  for (const PageNode& node : before.nodes) {
    if (!kept.contains(node.id)) {
      updates.append(Operation("remove", node.id));
    }
  }
  const std::unordered_map<unsigned, Place> old_places = Places(before);
  const std::unordered_map<unsigned, Place> new_places = Places(after);
  for (const PageNode& node : after.nodes) {
    const Place& place = new_places.at(node.id);
    const auto old = old_nodes.find(node.id);
    if (old == old_nodes.end()) {
      QJsonObject add = Fields(nullptr, node);
      add.insert(QStringLiteral("op"), QStringLiteral("add"));
      add.insert(QStringLiteral("id"), static_cast<double>(node.id));
      PutPlace(add, place);
      updates.append(add);
      continue;
    }
    // A place also changes when the sibling before it goes: with 5 removed from 5 and 7 under
    // parent 2, 7 goes from {2, 5} to {2, 0} and gets a move.
    if (old_places.at(node.id) != place) {
      QJsonObject move = Operation("move", node.id);
      PutPlace(move, place);
      updates.append(move);
    }
    QJsonObject set = Fields(old->second, node);
    // The op and id are put in only after this test, since with them the object would never be
    // empty.
    if (!set.isEmpty()) {
      set.insert(QStringLiteral("op"), QStringLiteral("set"));
      set.insert(QStringLiteral("id"), static_cast<double>(node.id));
      updates.append(set);
    }
  }
  if (before.focus != after.focus) {
    updates.append(FocusUpdate(after.focus));
  }
  return updates;
}

}  // namespace zoridozo
