#pragma once

#include <QString>
#include <cstddef>
#include <vector>

namespace zoridozo {

// The undo history of a one-line text box, in memory bounded by HeldBytes().
//
// It records the same steps as a Qt line edit, with the same grouping: typed
// characters in a row undo together, a removal after typing is a step of its
// own, a paste or a replaced selection undoes with the selection it replaced.
// A run of typed characters, of Backspaces or of Deletes is one record holding
// its text, not one record per character. An insertion holds no text while it
// is done: undoing it takes the text back out, and only then is it held for
// redo.
//
// Whenever what the history holds (its texts, two bytes a UTF-16 unit, plus
// a fixed cost per record) passes Limit, the redo steps are dropped first, and
// then the oldest steps, whole, until it fits again; a single step larger than
// the limit (replacing a long text) is not kept at all, so that the text it
// removed is freed. Never throws, except std::bad_alloc when memory runs out.
class EditHistory {
 public:
  // What the box must do to its text and selection for one record.
  enum class Kind {
    Separator,
    Insert,
    Remove,
    Delete,
    RemoveSelection,
    DeleteSelection,
    SetSelection
  };

  // The state of the box an undo or redo leaves behind: the text is changed
  // through the callbacks; cursor and selection are these.
  struct Outcome {
    bool changed = false;  // a record was replayed
    int cursor = 0;
    int selection_start = -1;
    int selection_end = -1;
  };

  // The interface the history edits the text through.
  class Text {
   public:
    virtual void InsertText(int position, const QString& text) = 0;
    // Returns the removed text.
    virtual QString RemoveText(int position, int length) = 0;

   protected:
    ~Text() = default;
  };

  static constexpr std::size_t Limit = std::size_t{1} << 20;
  static constexpr std::size_t RecordBytes = 64;

  // Marks the end of a step: the next record starts a new one.
  void Separate() noexcept { separate_ = true; }
  // Forgets everything, as setting a new text does.
  void Clear() noexcept;

  // Records, after the box did it, one edit with the cursor and selection
  // before it. `text` is what a removal took away; insertions pass their
  // length only.
  void AddInsert(int position, int length, int cursor, int selection_start, int selection_end);
  // `redo_selection_end` is the selection end a redo leaves (start -1).
  void AddRemoval(Kind kind, int position, const QString& text, int cursor,
                  int redo_selection_end = -1);
  void AddSetSelection(int cursor, int selection_start, int selection_end);

  [[nodiscard]] bool CanUndo() const noexcept { return undo_state_ > 0; }
  [[nodiscard]] bool CanRedo() const noexcept { return undo_state_ < records_.size(); }

  // One step back or forward, applied to `text`. `cursor` is the box's cursor
  // before it, kept if nothing is replayed.
  Outcome Undo(Text& text, int cursor);
  Outcome Redo(Text& text, int cursor);

  [[nodiscard]] std::size_t HeldBytes() const noexcept { return held_; }
  [[nodiscard]] std::size_t Records() const noexcept { return records_.size(); }

 private:
  struct Record {
    Kind kind;
    int position;
    int length;    // of an insertion; of a removal, text.size()
    QString text;  // removed text; an insertion's only once undone
    int cursor;
    int selection_start;
    int selection_end;
  };

  void Add(Record record);
  // Drops what passes the limit; after an addition, a step that does not fit
  // is dropped whole, its later records included.
  void Fit(bool adding);
  // The cost of one record: its text and a fixed part.
  static std::size_t Bytes(const Record& record) noexcept;
  // Whether an undo stops between `older` and `newer`.
  static bool UndoStops(Kind older, Kind newer) noexcept;
  static bool RedoStops(Kind older, Kind newer) noexcept;

  std::vector<Record> records_;
  std::size_t undo_state_ = 0;  // records before it are done
  std::size_t held_ = 0;
  bool separate_ = false;
  // The step being recorded did not fit: its further records are dropped too.
  bool discarding_ = false;
  Kind discarded_ = Kind::Separator;
};

}  // namespace zoridozo
