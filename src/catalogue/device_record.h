// The 40-byte record of a device file: version header, section headers and device records,
// encoded and decoded field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "session/device_record_layout.h"

inline constexpr int16_t kSectionHeaderFlag = -1;
inline constexpr int16_t kDeviceRecordFlag = 0;
inline constexpr std::string_view kCustomSectionName = "CUSTOM";

struct DeviceRecord {
  int16_t recordFlag = kDeviceRecordFlag;
  std::string recordName;  // up to the first 0 byte
  std::string recordCode;  // up to the first 0 byte, trailing spaces removed
};

using RecordBytes = std::span<uint8_t, kDeviceRecordSize>;
using ConstRecordBytes = std::span<const uint8_t, kDeviceRecordSize>;

[[nodiscard]] DeviceRecord DecodeDeviceRecord(ConstRecordBytes bytes);

// A section header or version header is any record with a nonzero flag.
[[nodiscard]] inline bool IsHeaderRecord(const DeviceRecord& record) {
  return record.recordFlag != kDeviceRecordFlag;
}

// Single fields written into a record; the other bytes are left as they are. A name shorter
// than the field ends in a 0 byte and is padded with spaces; a longer one is cut and fills the
// field without the 0. A code is padded with spaces and cut to the field.
void SetRecordFlag(int16_t flag, RecordBytes out);
void SetRecordName(std::string_view name, RecordBytes out);
void SetRecordCode(std::string_view code, RecordBytes out);

// The version header: the programmer's software version, code field six 0 bytes.
void EncodeVersionHeader(std::string_view version, RecordBytes out);
// A manufacturer section header; `code` is whatever the code field held before.
void EncodeSectionHeader(std::string_view name, std::string_view code, RecordBytes out);
// A device record: name and family/pinout code (or "CUSTOM" in the custom section).
void EncodeDeviceEntry(std::string_view name, std::string_view code, RecordBytes out);

// Section names as stored: capitals, every space replaced by "_".
[[nodiscard]] std::string SectionNameOf(std::string_view manufacturer);
// Device names as stored: every "*" replaced by "#".
[[nodiscard]] std::string StoredDeviceName(std::string_view device);
