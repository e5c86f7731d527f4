// Field-by-field encoding of the 40-byte device file record.
#include "catalogue/device_record.h"

#include <algorithm>
#include <cctype>

namespace {

std::string TextUpToZero(const uint8_t* first, std::size_t size) {
  const uint8_t* last = std::find(first, first + size, uint8_t{0});
  return std::string(first, last);
}

void TrimRight(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

void Encode(int16_t flag, std::string_view name, std::string_view code, RecordBytes out) {
  SetRecordFlag(flag, out);
  SetRecordName(name, out);
  SetRecordCode(code, out);
  out[kRecordReservedOffset] = 0;
  out[kRecordReservedOffset + 1] = 0;
}

}  // namespace

void SetRecordFlag(int16_t flag, RecordBytes out) {
  const auto value = static_cast<uint16_t>(flag);
  out[kRecordFlagOffset] = static_cast<uint8_t>(value & 0xFF);
  out[kRecordFlagOffset + 1] = static_cast<uint8_t>(value >> 8);
}

void SetRecordName(std::string_view name, RecordBytes out) {
  uint8_t* field = out.data() + kRecordNameOffset;
  std::fill(field, field + kRecordNameSize, uint8_t{' '});
  const std::size_t length = std::min(name.size(), kRecordNameSize);
  std::copy_n(name.begin(), length, field);
  if (length < kRecordNameSize) field[length] = 0;
}

void SetRecordCode(std::string_view code, RecordBytes out) {
  uint8_t* field = out.data() + kRecordCodeOffset;
  std::fill(field, field + kRecordCodeSize, uint8_t{' '});
  std::copy_n(code.begin(), std::min(code.size(), kRecordCodeSize), field);
}

DeviceRecord DecodeDeviceRecord(ConstRecordBytes bytes) {
  DeviceRecord record;
  const auto low = static_cast<uint16_t>(bytes[kRecordFlagOffset]);
  const auto high = static_cast<uint16_t>(bytes[kRecordFlagOffset + 1]);
  record.recordFlag = static_cast<int16_t>(low | (high << 8));
  record.recordName = TextUpToZero(bytes.data() + kRecordNameOffset, kRecordNameSize);
  record.recordCode = TextUpToZero(bytes.data() + kRecordCodeOffset, kRecordCodeSize);
  TrimRight(record.recordCode);
  return record;
}

void EncodeVersionHeader(std::string_view version, RecordBytes out) {
  Encode(kSectionHeaderFlag, version, "", out);
  std::fill_n(out.data() + kRecordCodeOffset, kRecordCodeSize, uint8_t{0});
}

void EncodeSectionHeader(std::string_view name, std::string_view code, RecordBytes out) {
  Encode(kSectionHeaderFlag, name, code, out);
}

void EncodeDeviceEntry(std::string_view name, std::string_view code, RecordBytes out) {
  Encode(kDeviceRecordFlag, name, code, out);
}

std::string SectionNameOf(std::string_view manufacturer) {
  std::string name(manufacturer);
  for (char& c : name) {
    c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

std::string StoredDeviceName(std::string_view device) {
  std::string name(device);
  std::replace(name.begin(), name.end(), '*', '#');
  return name;
}
