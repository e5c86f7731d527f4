// Fuzz target: any bytes as the lines of a custom name file and of the programmer's device list
// reply, read and written record by record as the device list update does. The first byte picks
// the code width; lines before a line "--" are custom file lines, the rest reply lines. Traps
// when a reply line is read past its end (the sanitizers), a record leaves its 40 bytes, or a
// record breaks the file's rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/device_list_line.h"
#include "catalogue/device_list_writer.h"
#include "catalogue/device_record.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckLine(const DeviceListLine& line) {
  Check(line.code.size() <= kRecordCodeSize);
  if (line.kind == DeviceListLineKind::kDevice) {
    Check(line.name.find('*') == std::string::npos);
  }
  if (line.kind == DeviceListLineKind::kManufacturer) {
    Check(line.name.find(' ') == std::string::npos);
    for (char c : line.name) Check(!(c >= 'a' && c <= 'z'));
  }
}

void CheckRecords(const DeviceListWriter& writer) {
  Check(writer.written.size() % kDeviceRecordSize == 0);
  for (std::size_t at = 0; at < writer.written.size(); at += kDeviceRecordSize) {
    const ConstRecordBytes bytes(writer.written.data() + at, kDeviceRecordSize);
    const DeviceRecord record = DecodeDeviceRecord(bytes);
    Check(record.recordFlag == kSectionHeaderFlag || record.recordFlag == kDeviceRecordFlag);
    Check(bytes[kRecordReservedOffset] == 0 && bytes[kRecordReservedOffset + 1] == 0);
    Check(record.recordName.size() <= kRecordNameSize);
    Check(record.recordCode.size() <= kRecordCodeSize);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int width = data[0] % 10;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  DeviceListWriter writer;
  WriteVersionRecord(writer, "FUZZ");
  bool custom = true;
  bool ended = false;
  for (std::size_t at = 0; at <= text.size() && !ended;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (custom && line == "--") {
      custom = false;
    } else if (custom) {
      WriteCustomLine(writer, line);
    } else {
      const DeviceListLine read = ReadDeviceListLine(line, width);
      CheckLine(read);
      if (read.kind == DeviceListLineKind::kEnd) break;
      WriteListLine(writer, read);
      ended = read.endsList;
    }
  }
  CheckRecords(writer);
  return 0;
}
