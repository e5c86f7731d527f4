// Parameters of the programming job: saved in the setup file and carried by every Task.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "text/flags.h"

// Holds the job's settings as plain values whose initialisers are the defaults themselves:
// RestoreDefaultParameters builds a fresh object and copies from it, so changing an initialiser
// also changes the reset. A new field is reset only once default_parameters.cpp has a table row or
// an assignment for it. Some starting values differ from those of a new TaskRecord; labelSetting3,
// for example, is 490 here and 10001 there.
struct ProgrammingParameters {
  // A reset turns this back on, while the five process flags below keep their values.
  Flag continuityCheck = kTrue;
  Flag processIllegalBitCheck = kTrue;
  Flag processBlankCheck = kTrue;
  Flag processProgram = kTrue;
  Flag processVerify = kTrue;
  Flag processLabel = kFalse;
  Flag programFromMaster = kFalse;
  int16_t verifyPasses = 2;
  int16_t rejectCountOption = 0;
  int16_t securityOption = 0;
  int16_t electronicIdCheck = 1;
  int16_t bulkEraseEE = 0;
  Flag enableSpecialData = kFalse;
  // Being an array, it fits neither reset table and is reset by an assignment of its own.
  std::array<std::string, 3> customCommands{};
  int16_t setSize = 1;
  int16_t wordWidth = 8;
  std::string ioOffset = "FFFFFFFF";
  std::string ioBegin = "000000";
  std::string ioBlockSize = "000000";
  std::string beginRam = "000000";
  std::string beginDevice = "000000";
  std::string deviceBlockSize = "000000";
  int16_t ramFillMode = 0;  // 0 None, 1 Default, 2 Specific
  std::string ramFillValue = "00";
  int16_t oddEvenByteSwap = 0;
  int16_t logicVerifyOption = 0;
  int16_t dipLccTranslation = 1;
  Flag serialVectorTest = kFalse;
  Flag highSpeedDrivers = kTrue;
  Flag compensatedVectors = kTrue;
  int16_t ioFormat = 91;

  // Label and serialization settings: stored, validated and carried by Tasks only.
  std::array<std::string, 8> labelText{};
  // Kept by a reset, whereas labelSetting2 to labelSetting7 return to the values given here.
  int16_t labelSetting1 = 1;
  int16_t labelSetting2 = 0;
  int16_t labelSetting3 = 490;
  int16_t labelSetting4 = 20;
  int16_t labelSetting5 = 255;
  int16_t labelSetting6 = 1;
  int16_t labelSetting7 = 23;
  int16_t labelFlag1 = 0;
  int16_t labelFlag2 = 0;
  int16_t labelFlag3 = 0;
  Flag serialSetting1 = kFalse;
  std::string serialHex1 = "000000";
  std::string serialText1;
  Flag serialFlag1 = kFalse;
  int16_t serialSetting2 = 0;
  int16_t serialSetting3 = 4;
  int16_t serialSetting4 = 0;
  int16_t serialSetting5 = 1;
  int16_t serialSetting6 = 0;
  int16_t serialSetting7 = 0;
  std::string serialHex2 = "000000";
  int16_t serialSetting8 = 4;
  int16_t serialSetting9 = 0;
  int16_t serialSetting10 = 0;
  Flag serialFlag2 = kFalse;
  std::string serialText2;
};
