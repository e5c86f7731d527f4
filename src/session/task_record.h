// A Task: the named job set-up kept in the task database, as the program holds it in memory.
// Its 1000-byte form on disk is coded by tasks/task_record_codec.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kTaskRecordSize = 1000;
inline constexpr int kTaskProcesses = 3;
inline constexpr int kTaskDeviceEntries = 5;
inline constexpr int kTaskNameWidth = 25;
inline constexpr int kTaskDescriptionWidth = 40;
inline constexpr int kTaskDeviceNameWidth = 64;
inline constexpr int kTaskDataSourceWidth = 64;

using TaskRecordBytes = std::array<uint8_t, kTaskRecordSize>;
using ProcessFlags = std::array<int16_t, kTaskProcesses>;

// Texts are held without their trailing blanks; flags are -1/0 as stored. The initialisers
// are the defaults of a new Task for the default labelling setting (1); DefaultTaskRecord
// sets the date and the four labelling defaults that follow the system's setting.
struct TaskRecord {
  std::string taskName;
  std::string description;
  std::string dateStamp;  // "MM-DD-YYYY"
  int16_t processCount = 1;
  ProcessFlags processContinuity{-1, 0, 0};  // obsolete; moved to continuityCheck when read
  ProcessFlags processIllegalBitCheck{-1, 0, 0};
  ProcessFlags processBlankCheck{0, 0, 0};
  ProcessFlags processProgram{-1, 0, 0};
  ProcessFlags processVerify{-1, 0, 0};
  ProcessFlags processLabel{0, 0, 0};
  int16_t logicVerifyOption = 0;
  int16_t verifyPasses = 2;
  int16_t rejectCountOption = 0;
  int16_t securityOption = 0;
  int16_t electronicIdCheck = 1;
  int16_t bulkEraseEE = 0;
  int16_t oddEvenByteSwap = 0;
  int16_t dipLccTranslation = 1;
  int16_t wordWidth = 8;
  int16_t ioFormat = 91;
  int16_t labelSetting2 = 0;
  int16_t labelSetting4 = 20;
  std::string ioOffset = "FFFFFFFF";
  std::string ioBlockSize = "000000";
  std::string beginRam = "000000";
  std::string beginDevice = "000000";
  std::string deviceBlockSize = "000000";
  std::string dataSource;  // see TaskDataSource in tasks/task_data_source.h
  std::array<std::string, kTaskDeviceEntries> deviceNames{};
  std::string ramFillValue = "00";
  std::string ioBegin = "000000";
  std::array<uint8_t, 6> reserved625{};  // carried as read; no routine gives it a meaning
  std::array<std::string, 8> labelText{};
  int16_t labelSetting5 = 255;
  int16_t labelSetting6 = 7;
  int16_t ramFillMode = 0;
  int16_t labelSetting3 = 10001;
  int16_t labelSetting7 = 23;
  int16_t labelSetting1 = 1;
  int16_t serialVectorTest = 0;
  int16_t highSpeedDrivers = -1;
  int16_t compensatedVectors = -1;
  std::array<std::string, 3> customCommands{};
  int16_t serialSetting1 = 0;
  std::string serialHex1 = "000000";
  std::string serialText1;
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
  std::string serialText2;
  int16_t serialFlag1 = -1;
  int16_t serialFlag2 = -1;
  int16_t setSize = 1;
  int16_t programmerTypeIndex = 0;  // 0 keeps the session's programmer type
  int16_t labelFlag1 = 0;
  int16_t labelFlag2 = 0;
  int16_t labelFlag3 = 0;
  int16_t programFromMaster = 0;
  int16_t enableSpecialData = 0;
  int16_t continuityCheck = -1;
  std::string dataSumcheck;  // hex; empty = none

  bool operator==(const TaskRecord&) const = default;
};
