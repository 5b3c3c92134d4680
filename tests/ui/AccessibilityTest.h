/*
 * Declares the accessibility tests for windows, text boxes and drawings; Qt Test runs a slot once
 * for each row that its partner ending in _data adds.
 */
#pragma once

#include <QObject>

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowIsAFrame();
  void descriptionsFollowTheDrawings();
  void modalWindowRefusesTheMainWindow_data();
  void modalWindowRefusesTheMainWindow();
  void textBoxReadsAndEdits();
  void textBoxEditsTheRangeAsked_data();
  void textBoxEditsTheRangeAsked();
  void productWindowForAssistiveTechnology();
  void drawingsAreAnnounced();
  void textRunCoversTheWholeText_data();
  void textRunCoversTheWholeText();
  void informationWindowStartsAtAChild_data();
  void informationWindowStartsAtAChild();
};
