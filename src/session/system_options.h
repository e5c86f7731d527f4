// Options of the whole system, saved in the setup file only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "text/flags.h"

struct SystemOptions {
  int16_t programmerType = 5;
  std::string programmerPortSettings = "COM1: 9600,N,8,1";
  std::string hostPortSettings = "None: 9600,N,8,1";
  int16_t displayType = 1;  // 1 Color, 2 Color/CGA, 3 Monochrome, 4 Monochrome/CGA
  int16_t ioTimeoutSeconds = 30;
  int16_t sumcheckDigits = 8;
  std::string terminalProgram;
  std::string taskDatabaseFile = "cm.tsk";
  std::string lastImportSource;
  std::string deviceName;
  int16_t deviceVariant = 0;  // 0 plain, 1 " [EXT]", 2 " [KC]"
  std::string lastDataFile;
  std::string hostCommand;
  Flag logEnabled = kFalse;
  std::string logFileName = "cm.log";
  Flag sumcheckPopup = kTrue;
  Flag soundEnabled = kTrue;
  Flag beepAfterOperations = kFalse;
  Flag showFamilyPinout = kFalse;
  Flag rightButtonHelp = kFalse;

  // Stored without a dialog: read, validated and saved, never changed by a command.
  int16_t handlerType = 0;
  Flag handlerCableOption = kTrue;
  int16_t errorLimit = 6;
  std::array<int16_t, 15> handlerSorting{1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  int16_t labelSetting8 = 15;
  int16_t labelSetting9 = 1;
  Flag promptPassLimit = kTrue;
  Flag showStatistics = kTrue;
};
