// Device catalogue state: file paths, the manufacturer table and the buffered record reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "session/device_record_layout.h"
#include "text/flags.h"

inline constexpr int kManufacturerTableSize = 100;  // entry 0 the version header, 1..99 sections
inline constexpr int kReaderRecords = 200;          // records read per block
inline constexpr int kDeviceListCapacity = 500;     // entries of one listing
inline constexpr int kDeviceFileNumber = 4;

struct ManufacturerEntry {
  std::string name;      // section name, trailing spaces removed
  int32_t position = 0;  // byte position (from 1) of the record after the section header
};

struct RecordReaderState {
  std::array<uint8_t, kReaderRecords * kDeviceRecordSize> buffer{};
  int recordCount = 0;    // whole records in the buffer
  int currentRecord = 0;  // index of the next record to hand out
};

struct CatalogueState {
  std::string deviceFilePath;
  std::string customFilePath;
  Flag customSectionFirst = kFalse;
  int16_t manufacturerCount = 0;  // number of the last table entry filled
  std::array<ManufacturerEntry, kManufacturerTableSize> manufacturers{};
  RecordReaderState reader{};
  int customFileNumber = 0;  // the custom name file while it is being read
  uint64_t bytesRead = 0;    // bytes the reader has taken from device files, for measurements
};
