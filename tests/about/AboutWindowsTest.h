/*
 * Declares a Qt Test suite for the about windows' look, input handling and relation to the main
 * window. Qt Test runs the private slots in declared order, calling a slot once per row that its
 * _data partner supplies.
 */
#pragma once

#include <QObject>
#include <vector>

#include "tests/support/RecordingOpenService.h"

class AboutWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  /* Qt Test finds this slot by name and runs it after each test function or data row, even a
     failed one. */
  void cleanup();

  void windowFrame_data();
  void windowFrame();
  void controls_data();
  void controls();
  void stackingOrder_data();
  void stackingOrder();
  void pixels_data();
  void pixels();
  void titleShowsTheBannerAroundItsLetters();
  void captionsFitTheirLabels_data();
  void captionsFitTheirLabels();

  void clickMap_data();
  void clickMap();
  void linkAsksOncePerClickOwnedByTheWindow();
  void keysDoNothing_data();
  void keysDoNothing();

  void showHideAndClose_data();
  void showHideAndClose();
  void belongsToTheMainWindow_data();
  void belongsToTheMainWindow();
  void mainWindowTakesNoInputAndStaysAsItWas_data();
  void mainWindowTakesNoInputAndStaysAsItWas();
  void oneModalWindowAtATime_data();
  void oneModalWindowAtATime();
  void hiddenWindowsElementsDoNothing_data();
  void hiddenWindowsElementsDoNothing();

  void donationDomain_data();
  void donationDomain();
  void noteAndLinkCaptions();

 private:
  /* Shared by all the slots, so its state outlasts a single row unless reset. */
  zoridozo::RecordingOpenService service_;
};
