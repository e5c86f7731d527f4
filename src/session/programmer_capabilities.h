// What the chosen programmer model can do; filled from the programmer type, never saved.
#pragma once

#include <cstdint>
#include <string>

#include "text/flags.h"

struct ProgrammerCapabilities {
  Flag memoryDevices = kFalse;        // memory parameters, RAM fill, I/O and device addresses
  Flag logicDevices = kFalse;         // logic parameters; translation formats 14, 91 and 92
  Flag setProgramming = kFalse;       // several physical devices form one set
  Flag socketStatus = kFalse;         // per-socket status: processing uses the socket-set variant
  Flag blankCheckInProgram = kFalse;  // blank check during programming, switched by "022A]"/"022B]"
  std::string sumcheckCommand;        // returns the RAM sumcheck
  int16_t sumcheckArgWidth = 0;       // digits of the set-member number before the command
  int16_t sumcheckDigitCount = 0;     // digits of sumcheck the programmer returns
  Flag selectByName = kFalse;         // devices selected by manufacturer and name ("33]", "34]")
  int16_t configField = 0;      // "/"-separated field of the configuration answer; 0 = no inquiry
  std::string configCommand;    // SYSTEM CONFIGURATION INQUIRY
  Flag deviceInquiry = kFalse;  // "140]" after RESPOND DEVICE
  Flag ramEditor = kFalse;
  Flag programmerInterface = kFalse;  // the programmer's own menu system can be reached
  std::string terminalStartText1;
  std::string terminalEndText1;
  std::string terminalStartText2;
  std::string terminalEndText2;

  // Parameters offered by the parameter dialogs and reported when not at their defaults.
  Flag offersVerifyPasses = kFalse;
  Flag offersSecurityOption = kFalse;
  Flag offersLogicMenu = kFalse;
  Flag offersVectorOptions = kFalse;
  Flag offersByteSwap = kFalse;
  Flag offersRejectCount = kFalse;
  Flag offersElectronicId = kFalse;
  Flag offersBulkErase = kFalse;
  Flag offersFromMaster = kFalse;
  Flag offersContinuity = kFalse;
  Flag offersSpecialData = kFalse;

  int16_t moduleBOffset = 0;  // socket where the second module starts in the status answer
  Flag masterSingleWhenOneDevice = kFalse;
  std::string leverText;  // what the operator does to start a set
  Flag highSpeedLoad = kFalse;
  int16_t deviceListWidth = 0;  // code width of the uploaded device list; 0 = no update
  Flag splitShuffle = kFalse;
  Flag ramFill = kFalse;  // Fill RAM; otherwise Clear RAM
  Flag autoRamFill = kFalse;
  Flag fillBlock = kFalse;  // Fill RAM works on a block instead of all RAM
  Flag fuseMapFill = kFalse;
  std::string startText;    // sent before the socket Start prompt
  std::string startPrompt;  // sent by the programmer when the operator starts a set there
  Flag noIncompleteMarking = kFalse;
  std::string loadFromPortCommand;
  std::string sendToPortCommand;
  Flag illegalBitCheck = kFalse;
  std::string formatList;  // two-digit format codes, blank-separated; empty = all
  int16_t defaultFormat = 0;
  Flag anyFormat = kFalse;      // formatList is not enforced
  Flag algorithmFlag = kFalse;  // "4D]" is sent with the device selection
  Flag memberSumchecks = kFalse;
  Flag narrowMemberSumchecks = kFalse;
};
