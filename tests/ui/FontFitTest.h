/*
 * Declares three font-fitting tests, each run for the rows of its _data slot.
 */
#pragma once

#include <QObject>

class FontFitTest : public QObject {
  Q_OBJECT

 private slots:
  void sentenceSpacing_data();
  void sentenceSpacing();
  void captionFont_data();
  void captionFont();
  void digitsFont_data();
  void digitsFont();
};
