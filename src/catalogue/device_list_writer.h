// The device file as the device list update writes it. One 40-byte record is filled field by
// field and copied out after each change, so a field a record does not assign keeps the bytes
// of the record before it: a section header's code field holds six 0 bytes after the version
// header, "CUSTOM" after the custom section, else the code of the device before it. The
// builder of the shipped device files writes through the same writer, so both give the same
// bytes for the same list.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/device_list_line.h"
#include "session/device_record_layout.h"

struct DeviceListWriter {
  std::array<uint8_t, kDeviceRecordSize> record{};  // all 0 before the first record
  std::vector<uint8_t> written;                     // records not yet taken by the caller
  bool customHeaderWritten = false;
  int devices = 0;  // device records written from the programmer's list
};

// Record 1: flag -1 and the programmer's version; the code field is still six 0 bytes.
void WriteVersionRecord(DeviceListWriter& writer, std::string_view version);
// One line of the custom name file. Blank lines write nothing; the first other line writes
// the "CUSTOM" header (code "CUSTOM"); a line holding ":" then writes a device named by the
// text before the first ":" (trimmed, capitals, double spaces reduced), code left "CUSTOM".
void WriteCustomLine(DeviceListWriter& writer, std::string_view line);
// A manufacturer (section header, code field kept) or a device of the programmer's list;
// other lines write nothing.
void WriteListLine(DeviceListWriter& writer, const DeviceListLine& line);
// A section header named as stored, code field kept; a device record with its code.
void WriteSectionRecord(DeviceListWriter& writer, std::string_view sectionName);
void WriteDeviceRecord(DeviceListWriter& writer, std::string_view deviceName,
                       std::string_view code);
