#pragma once

#include <QObject>

// The text box against Qt's line edit, side by side with the same font, size
// and text: what users rely on must come out the same, pixels included; and
// what the line edit cannot do: long texts with a bounded undo history.
class TextBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void pixels_data();
  void pixels();
  void keySequences_data();
  void keySequences();
  void randomEditing_data();
  void randomEditing();
  void mouse_data();
  void mouse();
  void focus();
  void drop();
  void contextMenu();
  void inputMethod();
  void accessibility();
  void longTextViewMatches_data();
  void longTextViewMatches();
  void undoOfALongText();
  void historyStaysBounded();
  void drawingReadsTheWholeText();
  void sideBySide_data();
  void sideBySide();
  void differential_data();
  void differential();
};
