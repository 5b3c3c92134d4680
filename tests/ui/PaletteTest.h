/*
 * Declares the palette tests; Qt Test calls initTestCase once before the first test and cleanup
 * after each one, while light_ lasts through the whole run.
 */
#pragma once

#include <QObject>
#include <QPalette>

class PaletteTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void contrastRatio_data();
  void contrastRatio();
  void readableOverWhatShowsThrough_data();
  void readableOverWhatShowsThrough();
  void pairsReadOnPaintedPixels_data();
  void pairsReadOnPaintedPixels();
  void buttonFacesAreFlat_data();
  void buttonFacesAreFlat();
  void pressedAndFocusedButtonsShowIt();
  void runningWindowsFollowANewPalette();

 private:
  QPalette light_;
};
