#pragma once

#include <QObject>

// The windows laid out in faces other than the ones they were made for: run
// under a font configuration that offers DejaVu only (see CMakeLists.txt).
class AnyFontTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheOfferedFacesResolve();
  void sentencesRead_data();
  void sentencesRead();
  void captionsFit_data();
  void captionsFit();
  void authorTitleIsWhole();
};
