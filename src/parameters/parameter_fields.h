// The values each parameter dialog edits, held by reference, so one dialog edits either the
// session's programming parameters or the same fields of a Task.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "session/programming_parameters.h"
#include "text/flags.h"

struct GeneralParameterFields {
  int16_t& verifyPasses;       // 1 one pass at nominal Vcc, 2 two passes at low and high Vcc
  int16_t& rejectCountOption;  // 0 manufacturer-specified, 1 single pulse
  int16_t& electronicIdCheck;  // 0/1
  int16_t& bulkEraseEE;        // 0/1
  int16_t& securityOption;
  Flag& programFromMaster;
  Flag& enableSpecialData;
  Flag& continuityCheck;
  std::span<std::string, 3> customCommands;
};

struct MemoryParameterFields {
  int16_t& setSize;
  int16_t& wordWidth;
  std::string& ioOffset;  // 8 hex digits
  std::string& ioBlockSize;
  std::string& beginRam;
  std::string& beginDevice;
  std::string& deviceBlockSize;
  int16_t& ramFillMode;       // 0 None, 1 Default, 2 Specific
  std::string& ramFillValue;  // 2 hex digits
  int16_t& oddEvenByteSwap;   // 0/1
  std::string& ioBegin;
  // A Task's set size is 1..8, though the entry takes two digits: a larger one is corrected
  // to this limit like an empty one is to 1. 0: no limit.
  int16_t setSizeLimit = 0;
};

struct LogicParameterFields {
  int16_t& logicVerifyOption;  // 0 fuse verify and functional test, 1 fuse only, 2 test only
  int16_t& dipLccTranslation;  // 0/1
  Flag& highSpeedDrivers;
  Flag& compensatedVectors;
  Flag& serialVectorTest;
};

inline GeneralParameterFields GeneralFieldsOf(ProgrammingParameters& p) {
  return {p.verifyPasses,      p.rejectCountOption, p.electronicIdCheck,
          p.bulkEraseEE,       p.securityOption,    p.programFromMaster,
          p.enableSpecialData, p.continuityCheck,   p.customCommands};
}

inline MemoryParameterFields MemoryFieldsOf(ProgrammingParameters& p) {
  return {p.setSize,      p.wordWidth,       p.ioOffset,        p.ioBlockSize,
          p.beginRam,     p.beginDevice,     p.deviceBlockSize, p.ramFillMode,
          p.ramFillValue, p.oddEvenByteSwap, p.ioBegin};
}

inline LogicParameterFields LogicFieldsOf(ProgrammingParameters& p) {
  return {p.logicVerifyOption, p.dipLccTranslation, p.highSpeedDrivers, p.compensatedVectors,
          p.serialVectorTest};
}
