#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ui/textbox/TextBox.h"

namespace zoridozo {

// A text box and a Qt line edit of the same font, size and text, each in a
// window of its own, driven by the same steps and compared after each.
//
// A step is one line of text:
//   key:Ctrl+Shift+Left   a key as QKeySequence spells it
//   type:ש                a key press that types this text (no key code)
//   dir:R, dir:L          the Windows direction keys (Ctrl+right or left Shift)
//   click:20,9            a left click; shiftclick:20,9 with Shift
//   dclick:20,9           a double click
//   drag:10,9,20,24       press, move, release with the left button
//   compose:ka,2          an input method's composition, its cursor at 2
//   commit:か,-1,1        an input method's commit, replacing 1 unit at -1
//   menu:Delete           the context menu's entry of that name
//   clip:42               puts this text on the clipboard (once, for both)
// The two windows take turns being active, as a user would switch between
// them, so that neither box loses its selection to the other.
class SideBySide {
 public:
  explicit SideBySide(const QString& text, int width = 120);
  ~SideBySide();
  SideBySide(const SideBySide&) = delete;
  SideBySide& operator=(const SideBySide&) = delete;

  // Applies one step to both; returns an empty string when they agree
  // afterwards, else what each shows.
  QString Step(const QString& step);
  // Applies the steps in turn; the first disagreement, with the steps that
  // led to it, or an empty string.
  QString Run(const QStringList& steps);

  // What the user sees: text, cursor, selection, undo and redo, and the last
  // menu's entries.
  [[nodiscard]] QString EditState() const;
  [[nodiscard]] QString BoxState() const;

  [[nodiscard]] QLineEdit& Edit() { return *edit_; }
  [[nodiscard]] TextBox& Box() { return *box_; }

  // A seeded random sequence of steps over digits, signs, blanks,
  // right-to-left letters, combining marks and surrogate pairs.
  static QStringList RandomSteps(std::uint64_t seed, int count);
  // Steps from arbitrary bytes, for the fuzzer: each byte picks one.
  static QStringList StepsFromBytes(const std::uint8_t* data, std::size_t size);

 private:
  void Apply(QWidget* widget, const QString& step);
  // The line edit's own faults, and the box's deliberate differences,
  // brought back in step; see the .cpp.
  void Reconcile(const QString& step);
  [[nodiscard]] bool TextFits() const;
  [[nodiscard]] QString Where(QWidget& widget) const;

  std::unique_ptr<QWidget> edit_window_;
  std::unique_ptr<QWidget> box_window_;
  QLineEdit* edit_;
  TextBox* box_;
  QString edit_menu_;
  QString box_menu_;
  // An upper bound of what the box's history holds, in its bytes.
  std::size_t history_bound_ = 0;
};

}  // namespace zoridozo
