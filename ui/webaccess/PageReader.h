#pragma once

#include <QList>

#include "ui/webaccess/PageNode.h"

class QWidget;

namespace zoridozo {

// Reads what the accessible objects of `windows` say into a snapshot of the
// page's mirror, asking the same interfaces a desktop screen reader asks.
//
// Each window is a node at the top, in the order given; one not shown now is
// kept, hidden, with what it would show. A null window is left out. Within a
// window the children come in reading order: line by line from the top (two
// children share a line when they overlap by half the lower one's height),
// left to right within a line. Left out: what the window hides, rules
// (separators), the drawings' notifications (the page announces those), and
// pictures without a name, which say nothing. A dialog is described by its
// texts. The focus is the node of the application's focus widget, or of its
// nearest ancestor that has one, or the active window's. Never throws,
// except std::bad_alloc.
[[nodiscard]] PageSnapshot ReadPage(const QList<QWidget*>& windows);

}  // namespace zoridozo
