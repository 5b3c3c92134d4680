/*
 * Raises SIGTERM and SIGHUP with one shared main window shown and checks that each closes it.
 */
#pragma once

#include <QObject>

#include "ui/mainwindow/frmVudavaduZiviVI.h"

class SessionEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void signalClosesTheWindow_data();
  void signalClosesTheWindow();
  void signalEndsTheProgram_data();
  void signalEndsTheProgram();

 private:
  zoridozo::frmVudavaduZiviVI window_;
};
