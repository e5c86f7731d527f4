// The 976-byte settings record: the layout of CM.SET and the form a Task's settings are
// validated and applied in. Encoded and decoded field by field, little-endian.
#pragma once

#include <array>
#include <cstdint>

struct SystemOptions;
struct ProgrammingParameters;

inline constexpr int kSettingsRecordSize = 976;

struct SettingsRecord {
  std::array<uint8_t, kSettingsRecordSize> bytes{};
};

// Builds the record from the shared state: numbers as they are, texts padded with blanks or
// cut to their width. Every field is filled, the Task-only tail at 850..873 included.
[[nodiscard]] SettingsRecord EncodeSettingsRecord(const SystemOptions& options,
                                                  const ProgrammingParameters& parameters);

// Zeroes the bytes 850..873 (serialSetting10, serialFlag2, serialText2), which the setup
// file does not keep.
void ClearTaskOnlyFields(SettingsRecord& record);

// True when any test fails; tests marked as whole-record only are made when full is true.
[[nodiscard]] bool ValidateSettingsRecord(const SettingsRecord& record, bool full);

// Copies the record into the shared state: the fields of both modes always, the system
// fields only when full is true. Does not test lastImportSource as a file name.
void ApplySettingsRecord(const SettingsRecord& record, bool full, SystemOptions& options,
                         ProgrammingParameters& parameters);

// Little-endian 16-bit access at a byte offset, for callers that patch single fields.
[[nodiscard]] int16_t RecordInt16(const SettingsRecord& record, int offset);
void SetRecordInt16(SettingsRecord& record, int offset, int16_t value);

// Byte offsets that callers outside the table need.
inline constexpr int kRecordProgrammerType = 0;
inline constexpr int kRecordLastImportSource = 912;
inline constexpr int kRecordTaskOnlyFirst = 850;
inline constexpr int kRecordTaskOnlyEnd = 874;
