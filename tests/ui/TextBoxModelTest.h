#pragma once

#include <QObject>

// The text box's model on its own, without a widget or a display: the
// direction as the text changes, undo steps, and a composition ended by a
// move.
class TextBoxModelTest : public QObject {
  Q_OBJECT

 private slots:
  void direction_data();
  void direction();
  void deleteSelectedIsAStep();
  void moveEndsComposition();
};
