/*
 * Declares a data-driven Qt test whose init() runs before each data row.
 */
#pragma once

#include <QObject>

class SmallWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void shrunkWindowPaintsWithoutWarnings_data();
  void shrunkWindowPaintsWithoutWarnings();
};
