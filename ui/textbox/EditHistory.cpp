/*
 * Keeps the edits of a text box as a list of records and replays them backwards or forwards
 * through the Text callbacks. Every new record goes through Add(), which drops the undone ones,
 * puts a separator where a step ends and merges typing runs. undo_state_ divides the done records
 * from those a redo can replay, and held_ must follow each change to a record's text, since Fit()
 * trims by it. Undo() and Redo() walk the records until UndoStops() or RedoStops() finds the end
 * of a step.
 */
#include "ui/textbox/EditHistory.h"

#include <utility>

namespace zoridozo {

namespace {

// A run grows by prepending or appending; past this length a new record is
// started instead, so that holding Backspace never copies a long run again.
constexpr int MergeLimit = 4096;

bool Removal(EditHistory::Kind kind) noexcept {
  return kind == EditHistory::Kind::Remove || kind == EditHistory::Kind::Delete ||
         kind == EditHistory::Kind::RemoveSelection || kind == EditHistory::Kind::DeleteSelection;
}

}  // namespace

void EditHistory::Clear() noexcept {
  records_.clear();
  records_.shrink_to_fit();
  undo_state_ = 0;
  held_ = 0;
  separate_ = false;
  discarding_ = false;
}

// RecordBytes stands for the fixed part, whatever a record really takes: ten removed units count
// 64 + 10 * 2 = 84 bytes.
std::size_t EditHistory::Bytes(const Record& record) noexcept {
  return RecordBytes + static_cast<std::size_t>(record.text.size()) * sizeof(QChar);
}

// An undo replays records from the newest back and stops before an older
// record of another kind, unless the newer one belongs to a selection that a
// removal or a paste replaced.
bool EditHistory::UndoStops(Kind older, Kind newer) noexcept {
  // Insert then Remove stops, so typing and erasing undo apart; SetSelection, RemoveSelection,
  // Insert does not, so a replaced selection comes back in one step. The comparisons with < rest
  // on the order of the enumerators in Kind.
  return newer != Kind::Separator && older != newer && older < Kind::RemoveSelection &&
         (newer < Kind::RemoveSelection || older == Kind::Separator);
}

// Gives the same answer as UndoStops() for the same pair, so that undo and redo agree on where a
// step ends; a change to one must be made in both.
bool EditHistory::RedoStops(Kind older, Kind newer) noexcept {
  return newer != older && older < Kind::RemoveSelection && newer != Kind::Separator &&
         (newer < Kind::RemoveSelection || older == Kind::Separator);
}

void EditHistory::AddInsert(int position, int length, int cursor, int selection_start,
                            int selection_end) {
  Add(Record{Kind::Insert, position, length, QString(), cursor, selection_start, selection_end});
}

void EditHistory::AddRemoval(Kind kind, int position, const QString& text, int cursor,
                             int redo_selection_end) {
  Add(Record{kind, position, static_cast<int>(text.size()), text, cursor, -1, redo_selection_end});
}

void EditHistory::AddSetSelection(int cursor, int selection_start, int selection_end) {
  Add(Record{Kind::SetSelection, cursor, 0, QString(), cursor, selection_start, selection_end});
}

void EditHistory::Add(Record record) {
  // A step that was too large to keep stays out whole: records that continue it are dropped here,
  // until a separation or a kind at which an undo would stop begins a new step.
  if (discarding_) {
    if (!separate_ && !UndoStops(discarded_, record.kind)) {
      discarded_ = record.kind;
      return;
    }
    discarding_ = false;
  }
  for (std::size_t i = undo_state_; i < records_.size(); ++i) {
    held_ -= Bytes(records_[i]);
  }
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(undo_state_), records_.end());
  if (separate_ && !records_.empty() && records_.back().kind != Kind::Separator) {
    // The separator keeps the cursor and selection from before the next step.
    const int start =
        record.kind == Kind::SetSelection || !Removal(record.kind) ? record.selection_start : -1;
    // A removal's selection_end is what a redo leaves, not the selection before the edit, so its
    // separator stores -1 for both ends.
    const int end =
        record.kind == Kind::SetSelection || !Removal(record.kind) ? record.selection_end : -1;
    // An insertion is recorded with its first character already in: the
    // separator before it keeps the cursor after that character.
    const int cursor = record.kind == Kind::Insert ? record.position + 1 : record.cursor;
    records_.push_back(Record{Kind::Separator, cursor, 0, QString(), cursor, start, end});
    held_ += Bytes(records_.back());
  }
  const bool separated = separate_;
  separate_ = false;
  if (!separated && !records_.empty() && records_.back().kind == record.kind) {
    Record& last = records_.back();
    const std::size_t before = Bytes(last);
    bool merged = false;
    // Typing at 5 after a record at 3 of length 2 extends it to length 3, as 3 + 2 = 5; an
    // insertion elsewhere gets a record of its own.
    if (record.kind == Kind::Insert && last.position + last.length == record.position) {
      last.length += record.length;
      merged = true;
    } else if (record.kind == Kind::Remove && last.text.size() < MergeLimit &&
               record.position + record.length == last.position) {
      // Backspace works leftwards: after "c" was removed at 2, removing "b" at 1 fits, as 1 + 1 =
      // 2, and the record becomes "bc" at 1.
      last.text.prepend(record.text);
      last.position = record.position;
      last.length = static_cast<int>(last.text.size());
      merged = true;
    } else if (record.kind == Kind::Delete && last.text.size() < MergeLimit &&
               record.position == last.position) {
      last.text.append(record.text);
      last.length = static_cast<int>(last.text.size());
      merged = true;
    }
    if (merged) {
      held_ = held_ - before + Bytes(last);
      undo_state_ = records_.size();
      Fit(true);
      return;
    }
  }
  held_ += Bytes(record);
  records_.push_back(std::move(record));
  undo_state_ = records_.size();
  Fit(true);
}

void EditHistory::Fit(bool adding) {
  // Exactly Limit still fits: a lone removal of 524256 units costs 64 + 1048512 = 1048576 bytes
  // and is kept, one unit more is not.
  if (held_ <= Limit) {
    return;
  }
  for (std::size_t i = undo_state_; i < records_.size(); ++i) {
    held_ -= Bytes(records_[i]);
  }
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(undo_state_), records_.end());
  // Whole steps from the oldest: a step is never half undone.
  std::size_t drop = 0;
  while (drop < records_.size() && held_ > Limit) {
    held_ -= Bytes(records_[drop]);
    ++drop;
    // A separator goes with the step before it, so the list is not left beginning with one.
    while (drop < records_.size() && (records_[drop].kind == Kind::Separator ||
                                      !UndoStops(records_[drop - 1].kind, records_[drop].kind))) {
      held_ -= Bytes(records_[drop]);
      ++drop;
    }
  }
  if (adding && drop == records_.size() && drop > 0) {
    discarding_ = true;
    // Read before the erase below; Add() compares the next record with this kind to tell whether
    // it continues the dropped step.
    discarded_ = records_.back().kind;
  }
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(drop));
  undo_state_ = records_.size();
  if (records_.empty()) {
    records_.shrink_to_fit();
    held_ = 0;
  }
}

EditHistory::Outcome EditHistory::Undo(Text& text, int cursor) {
  Outcome outcome{false, cursor, 0, 0};
  if (!CanUndo()) {
    outcome.selection_start = outcome.selection_end = -1;
    return outcome;
  }
  outcome.changed = true;
  while (undo_state_ > 0) {
    Record& record = records_[--undo_state_];
    const std::size_t before = Bytes(record);
    switch (record.kind) {
      case Kind::Insert:
        // The record now holds the text for a redo and costs more, which held_ takes in below.
        record.text = text.RemoveText(record.position, record.length);
        outcome.cursor = record.position;
        break;
      case Kind::SetSelection:
        outcome.selection_start = record.selection_start;
        outcome.selection_end = record.selection_end;
        outcome.cursor = record.cursor;
        break;
      case Kind::Remove:
      case Kind::RemoveSelection:
        text.InsertText(record.position, record.text);
        outcome.cursor = record.position + record.length;
        record.text = QString();
        break;
      case Kind::Delete:
      case Kind::DeleteSelection:
        text.InsertText(record.position, record.text);
        outcome.cursor = record.position;
        record.text = QString();
        break;
      case Kind::Separator:
        continue;
    }
    held_ = held_ - before + Bytes(record);
    if (undo_state_ > 0 && UndoStops(records_[undo_state_ - 1].kind, record.kind)) {
      break;
    }
  }
  // Undoing a long insertion can push held_ past Limit; the redo records go first, so that
  // insertion may then not be redoable.
  Fit(false);
  return outcome;
}

EditHistory::Outcome EditHistory::Redo(Text& text, int cursor) {
  Outcome outcome{false, cursor, 0, 0};
  if (!CanRedo()) {
    outcome.selection_start = outcome.selection_end = -1;
    return outcome;
  }
  outcome.changed = true;
  while (undo_state_ < records_.size()) {
    Record& record = records_[undo_state_++];
    const std::size_t before = Bytes(record);
    switch (record.kind) {
      case Kind::Insert:
        text.InsertText(record.position, record.text);
        outcome.cursor = record.position + record.length;
        record.text = QString();
        break;
      case Kind::SetSelection:
      // A separator is replayed at the end of the step before it, and sets the cursor and
      // selection that the next step started from.
      case Kind::Separator:
        outcome.selection_start = record.selection_start;
        outcome.selection_end = record.selection_end;
        outcome.cursor = record.cursor;
        break;
      case Kind::Remove:
      case Kind::Delete:
      case Kind::RemoveSelection:
      case Kind::DeleteSelection:
        record.text = text.RemoveText(record.position, record.length);
        outcome.selection_start = record.selection_start;
        outcome.selection_end = record.selection_end;
        outcome.cursor = record.position;
        break;
    }
    held_ = held_ - before + Bytes(record);
    if (undo_state_ < records_.size() && RedoStops(record.kind, records_[undo_state_].kind)) {
      break;
    }
  }
  Fit(false);
  return outcome;
}

}  // namespace zoridozo
