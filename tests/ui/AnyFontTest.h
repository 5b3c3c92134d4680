#pragma once

#include <QObject>

// The windows laid out in faces other than the ones they were made for: run
// under a font configuration that offers DejaVu only (see CMakeLists.txt);
// boxesShowEveryDigit also under one that offers a face whose blank is
// twenty times as wide, where no spacing makes the sentences read.
class AnyFontTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheOfferedFacesResolve();
  void sentencesRead_data();
  void sentencesRead();
  void captionsFit_data();
  void captionsFit();
  void authorTitleIsWhole();
  void boxesShowEveryDigit_data();
  void boxesShowEveryDigit();
};
