#pragma once

#include <QObject>
#include <vector>

#include "ui/platform/WebPageLauncher.h"

// Keeps every request for a web page instead of opening it.
class RecordingService final : public zoridozo::OpenService {
 public:
  void Open(const zoridozo::OpenRequest& request) override { requests.push_back(request); }
  std::vector<zoridozo::OpenRequest> requests;
};

class AboutWindowsTest : public QObject {
  Q_OBJECT

 private slots:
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

  void donationDomain_data();
  void donationDomain();
  void noteAndLinkCaptions();

 private:
  RecordingService service_;
};
