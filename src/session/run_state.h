// State of one run of the program; never saved.
#pragma once

#include <cstdint>
#include <string>

#include "text/flags.h"

struct RunState {
  std::string currentTaskName;
  int exitStatus = 0;  // the program's exit status (a command-line Task sets it)
  std::string commandLineTask;
  std::string commandLineTaskFile;
  Flag productionMode = kFalse;
  Flag simulationMode = kFalse;
  std::string filesDirectory;
  std::string setupFilePath;
  int16_t helpItem = 0;
  std::string pendingMessage;
  std::string statusDataSource = "?";
  std::string statusSumcheck = "?";
  std::string familyPinoutCode;
  Flag deviceListsPresent = kFalse;
  int16_t errorFileStatus = 0;
  Flag programmerContacted = kFalse;
  std::string openedProgrammerSettings;
  int16_t programmerPortHandle = 0;
  int16_t hostPortHandle = 0;
  int16_t terminalPort = 0;
  Flag ioError = kFalse;
  std::string ioErrorText;
  Flag ioErrorsQuiet = kFalse;
  Flag escPressed = kFalse;
  Flag f1Pressed = kFalse;
  int16_t startCursorRow = 1;
  int32_t deviceCount = 0;    // devices processed in the current or last session
  int16_t devicesPerSet = 1;  // physical devices in a set, kept by the programmer set-up
  int32_t recordPosition = 0;
};
