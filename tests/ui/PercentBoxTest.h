/*
 * Declares the percent box tests, where a slot ending in _data supplies its namesake's rows.
 */
#pragma once

#include <QObject>

class PercentBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void keyTable_data();
  void keyTable();
  void singleKeys_data();
  void singleKeys();
  void editingShortcuts_data();
  void editingShortcuts();
  void typingPastHundredAndBack();
  void guardReadsALongTextWhole();
};
