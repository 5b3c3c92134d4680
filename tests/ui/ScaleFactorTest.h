#pragma once

#include <QObject>

// The picture areas of the main window at the scale factor the test runs
// under (QT_SCALE_FACTOR), against waveform-trace's pictures at that scale;
// the borders of the areas and the buttons at that scale; and the areas
// after the window moves to a second screen (RIGHT) of another scale and
// back, against waveform-trace's pictures at each.
class ScaleFactorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void picturesMatchTheTrace_data();
  void picturesMatchTheTrace();
  void audioCurveKeepsItsPieces();
  void bordersAreOneDevicePixelWide_data();
  void bordersAreOneDevicePixelWide();
  void drawingsFollowTheWindowToAnotherScreen_data();
  void drawingsFollowTheWindowToAnotherScreen();

 private:
  double scale_ = 1;
};
