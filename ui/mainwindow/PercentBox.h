#pragma once

#include "ui/textbox/TextBox.h"

class QKeyEvent;

namespace zoridozo {

// The percentage box: a text box whose editing keys are refused while its
// text reads as a number above 100.
//
// The guard splits the keys the way a Windows edit box receives them: some it
// acts on when they go down, the others reach it as characters. While
// TextToNumber(Text()) > 100 (a double comparison; a text that overflows reads
// as no number and lets every key pass) a key-down key is accepted and dropped
// before the box sees it; a character key always goes through:
//
//   character keys (always pass)         key-down keys (refused above 100)
//   ----------------------------------   --------------------------------------
//   any key whose text is printable,     Delete, Insert, the arrows, Home, End,
//   without Ctrl (digits, letters,       Page Up, Page Down, with or without
//   blank, punctuation, keypad digits;   Shift, Ctrl or Alt
//   Ctrl+Alt counts as AltGr)
//   Backspace, with any modifier         Ctrl+Delete, Shift+Delete (cut),
//   Ctrl+H (the box does nothing)        Ctrl+Insert (copy), Shift+Insert (paste)
//   Ctrl+A (select all)                  Ctrl+Y and Ctrl+Shift+Y (redo)
//   Ctrl+C (copy)                        Ctrl+K, Ctrl+U and every other Ctrl
//   Ctrl+V (paste)                       combination not on the left
//   Ctrl+X (cut)                         Enter, Escape, function keys and any
//   Ctrl+Z, Ctrl+Shift+Z (undo, redo)    other key without printable text
//
// Shift is not looked at for the Ctrl letters, as Windows turns Ctrl+Shift+Z
// into the same character as Ctrl+Z. Ctrl+H is a backspace character to
// Windows, but the box binds nothing to it and passes it on, as it does every
// key it has no use for. Tab and Backtab move the focus before any key
// handling and are not affected. The guard never changes the text and
// never shows anything. Never throws.
class PercentBox : public TextBox {
  Q_OBJECT

 public:
  explicit PercentBox(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zoridozo
