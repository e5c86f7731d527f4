// The commands of the main menu, one per pull-down item.
#pragma once

#include <cstdint>

inline constexpr int kMenuCount = 8;  // pull-downs on the menu bar

enum class MenuCommand : uint8_t {
  kNone,  // separator lines
  kSelectDevice,
  kSelectProcess,
  kGeneralParameters,
  kMemoryParameters,
  kLogicParameters,
  kRestoreDefaults,
  kSessionLogging,
  kExit,
  kLoadFromMaster,
  kLoadFromFile,
  kCreateFile,
  kLoadFromHost,
  kIoFormat,
  kViewEditRam,
  kFillRam,
  kClearRam,
  kSplitRam,
  kShuffleRam,
  kFillFuseMap,
  kProcessDevices,
  kBlankCheckOnly,
  kIllegalBitCheckOnly,
  kProgramVerifyOnly,
  kVerifyOnly,
  kLoadTask,
  kEditTask,
  kAddTask,
  kDuplicateTask,
  kRemoveTask,
  kImportTask,
  kProgrammerInterface,
  kVt100HostPort,
  kVt100ProgrammerPort,
  kExternalTerminal,
  kDeviceListUpdate,
  kTaskFileDeviceCheck,
  kProgrammerType,
  kProgrammerPort,
  kHostPort,
  kIoTimeout,
  kTerminalEmulation,
  kDisplayType,
  kSumcheckDigits,
  kPreferences,
  kDosShell,
  kHelpForHelp,
  kKeysHelp,
  kDialogsHelp,
  kGeneralHelpIndex,
  kMessagesHelpIndex,
  kAbout,
};

// When an item is part of its pull-down.
enum class MenuCondition : uint8_t {
  kAlways,
  kMemoryDevices,
  kLogicMenu,  // offersLogicMenu and logicDevices
  kRamGroups,  // memoryDevices or ramEditor or splitShuffle
  kRamEditor,
  kRamFill,   // memoryDevices and ramFill
  kRamClear,  // memoryDevices and not ramFill
  kSplitShuffle,
  kFuseMapFill,
  kProgrammerInterface,
  kTerminalProgram,   // an external terminal program is set
  kDeviceListUpdate,  // deviceListWidth > 0
};
