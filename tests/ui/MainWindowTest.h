/*
 * Declares the tests of the main window, from its frame, controls and tab order through the
 * drawings to modal windows and leaving the program. Qt Test calls the tests in the order of
 * declaration. A test with a partner of the same name plus _data runs once for each row, and the
 * others run once.
 */
#pragma once

#include <QObject>

/* A new test must be declared under private slots, or Qt Test will not find it. */
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowFrame();
  void controls_data();
  void controls();
  void textsFitTheirSentences_data();
  void textsFitTheirSentences();
  void stacking_data();
  void stacking();
  void tabOrderRoundTrip();
  void pictureAreaShowsNoFocusMark();
  void keysThatDoNothing_data();
  void keysThatDoNothing();
  void enterClicksTheFocusedButton_data();
  void enterClicksTheFocusedButton();
  void resizeRule_data();
  void resizeRule();
  void drawButtons_data();
  void drawButtons();
  void drawingsSurviveExposure();
  void accessKeyRDrawsTheCarrier();
  void frequencyWarningKeepsThePicture_data();
  void frequencyWarningKeepsThePicture();
  void informationWindowsLeaveTheWindowAlone_data();
  void informationWindowsLeaveTheWindowAlone();
  void clickAfterAModalWindowOpensDoesNothing_data();
  void clickAfterAModalWindowOpensDoesNothing();
  void pressOnAHiddenWindowDoesNothing_data();
  void pressOnAHiddenWindowDoesNothing();
  void modalWindowsBelongToTheMainWindow_data();
  void modalWindowsBelongToTheMainWindow();
  void closeWhileModalEndsOnce_data();
  void closeWhileModalEndsOnce();
  void blockedWindowBringsModalBack_data();
  void blockedWindowBringsModalBack();
  void windowManagerCloseTakesOnlyItsMessage_data();
  void windowManagerCloseTakesOnlyItsMessage();
  void leavingOpensThePageOnceThenEnds_data();
  void leavingOpensThePageOnceThenEnds();
  void leavingWithoutAServiceStillEnds();
};
