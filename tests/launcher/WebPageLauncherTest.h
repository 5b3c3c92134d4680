/*
 * Declares a Qt Test class whose private slots are run in the order declared, between initTestCase
 * and cleanupTestCase; a slot ending in _data fills the table of rows for the slot it is named
 * after.
 */
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTemporaryDir>

class WebPageLauncherTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void platformServiceIsBoundAtFirstRequestAndKept();
  void requestCarriesTheFixedValues_data();
  void requestCarriesTheFixedValues();
  void ownerIsReadAtEachRequest();
  void everyCallMakesOneRequest();
  void openerGetsTheTextAsItsOnlyArgument_data();
  void openerGetsTheTextAsItsOnlyArgument();
  void failedStartLeavesNothing_data();
  void failedStartLeavesNothing();
  void startWithClosedStreams();
  void missingOpenerIsSilentUntilFound();
  void pipelineEndsWithTheProgram_data();
  void pipelineEndsWithTheProgram();
  void endProgramEndsAtOnce_data();
  void endProgramEndsAtOnce();

 private:
  /* Both directories are deleted with the test object. */
  QTemporaryDir opener_dir_;
  QTemporaryDir empty_dir_;
  QByteArray original_path_;
};
