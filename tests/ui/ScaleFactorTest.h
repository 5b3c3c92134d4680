#pragma once

#include <QObject>

// The picture areas of the main window at the scale factor the test runs
// under (QT_SCALE_FACTOR), against waveform-trace's pictures at that scale.
class ScaleFactorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void picturesMatchTheTrace_data();
  void picturesMatchTheTrace();
  void audioCurveKeepsItsPieces();

 private:
  double scale_ = 1;
};
