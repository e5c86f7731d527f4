// Writing device file records field by field over the record before.
#include "catalogue/device_list_writer.h"

#include "catalogue/custom_names.h"
#include "catalogue/device_record.h"

namespace {

RecordBytes Record(DeviceListWriter& writer) {
  return RecordBytes(writer.record);
}

void CopyOut(DeviceListWriter& writer) {
  writer.written.insert(writer.written.end(), writer.record.begin(), writer.record.end());
}

}  // namespace

void WriteVersionRecord(DeviceListWriter& writer, std::string_view version) {
  SetRecordFlag(kSectionHeaderFlag, Record(writer));
  SetRecordName(version, Record(writer));
  CopyOut(writer);
}

void WriteCustomLine(DeviceListWriter& writer, std::string_view line) {
  if (NormaliseCustomLine(line).empty()) return;
  if (!writer.customHeaderWritten) {
    SetRecordFlag(kSectionHeaderFlag, Record(writer));
    SetRecordName(kCustomSectionName, Record(writer));
    SetRecordCode(kCustomSectionName, Record(writer));
    CopyOut(writer);
    writer.customHeaderWritten = true;
  }
  const auto entry = ParseCustomLine(line);
  if (!entry) return;
  SetRecordFlag(kDeviceRecordFlag, Record(writer));
  SetRecordName(entry->customName, Record(writer));
  CopyOut(writer);
}

void WriteSectionRecord(DeviceListWriter& writer, std::string_view sectionName) {
  SetRecordFlag(kSectionHeaderFlag, Record(writer));
  SetRecordName(sectionName, Record(writer));
  CopyOut(writer);
}

void WriteDeviceRecord(DeviceListWriter& writer, std::string_view deviceName,
                       std::string_view code) {
  SetRecordFlag(kDeviceRecordFlag, Record(writer));
  SetRecordName(deviceName, Record(writer));
  SetRecordCode(code, Record(writer));
  CopyOut(writer);
  ++writer.devices;
}

void WriteListLine(DeviceListWriter& writer, const DeviceListLine& line) {
  if (line.kind == DeviceListLineKind::kManufacturer) WriteSectionRecord(writer, line.name);
  if (line.kind == DeviceListLineKind::kDevice) WriteDeviceRecord(writer, line.name, line.code);
}
