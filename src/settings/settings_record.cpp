// The 976-byte settings record: one table row per field, at its byte offset.
#include "settings/settings_record.h"

#include <string>

#include "session/programming_parameters.h"
#include "session/system_options.h"

namespace {

// Carries both settings structures, so that one accessor signature serves fields of either. It
// owns neither, and both must outlive it.
struct Target {
  SystemOptions* options;
  ProgrammingParameters* parameters;
};
using NumberRef = int16_t& (*)(Target);
using TextRef = std::string& (*)(Target);

// The member is a template argument, so each instantiation is a plain function whose address fits
// in the constant table. Returning a reference lets the same accessor read a field when encoding
// and write it when applying.
template <auto M>
int16_t& Opt(Target t) {
  return t.options->*M;
}
// The index is fixed at compile time and not checked against the array, so each element needs its
// own row in the table.
template <auto M, int I>
int16_t& OptAt(Target t) {
  return (t.options->*M)[I];
}
template <auto M>
int16_t& Par(Target t) {
  return t.parameters->*M;
}
template <auto M>
std::string& OptText(Target t) {
  return t.options->*M;
}
template <auto M>
std::string& ParText(Target t) {
  return t.parameters->*M;
}
template <auto M, int I>
std::string& ParTextAt(Target t) {
  return (t.parameters->*M)[I];
}

// Decides what validation accepts: anything, a number between low and high, text made only of hex
// digits, or a number listed in kPinCounts.
enum class Check : uint8_t { None, Range, Hex, PinCount };
enum class Mode : uint8_t { Both, Full };  // applied in both modes, or for the whole record only
// Governs only how blanks are treated when a text is taken out of the record; encoding ignores it.
enum class ReadAs : uint8_t { Whole, TrimBoth, TrimRight };

// One row of the table. Exactly one of number and text is set, and the code tells the two kinds
// apart by testing number for null. The bounds have a meaning only for Check::Range.
struct Field {
  int offset;
  int width;
  Check check;
  bool checkFullOnly;
  int16_t low;
  int16_t high;
  Mode mode;
  ReadAs readAs;
  NumberRef number;
  TextRef text;
};

// Without bounds any 16-bit value passes validation, so a limit on such a field has to be enforced
// elsewhere.
constexpr Field Number(int offset, NumberRef ref, Mode mode) {
  return {offset, 2, Check::None, false, 0, 0, mode, ReadAs::Whole, ref, nullptr};
}
// Both bounds are inclusive. Checking and applying are switched separately: the row at offset 902
// is range-tested in either kind of validation, yet applied only from a whole record.
constexpr Field Number(int offset, NumberRef ref, int16_t low, int16_t high, Mode mode) {
  return {offset, 2, Check::Range, false, low, high, mode, ReadAs::Whole, ref, nullptr};
}
// A system field, tested only when the whole record is checked.
constexpr Field NumberF(int offset, NumberRef ref, int16_t low, int16_t high) {
  return {offset, 2, Check::Range, true, low, high, Mode::Full, ReadAs::Whole, ref, nullptr};
}
// A flag is stored as 0 or -1, so a record holding 1 in this place is refused.
constexpr Field Flag(int offset, NumberRef ref) {
  return Number(offset, ref, -1, 0, Mode::Both);
}
constexpr Field FlagF(int offset, NumberRef ref) {
  return NumberF(offset, ref, -1, 0);
}
constexpr Field PinCount(int offset, NumberRef ref) {
  return {offset, 2, Check::PinCount, false, 0, 0, Mode::Both, ReadAs::Whole, ref, nullptr};
}
// Texts built here are never refused, whatever bytes they hold.
constexpr Field Text(int offset, int width, TextRef ref, ReadAs readAs, Mode mode) {
  return {offset, width, Check::None, false, 0, 0, mode, readAs, nullptr, ref};
}
// The digits stay text and are not converted. Each character of the width must be a digit, so a
// short value padded on encoding, such as "1F" followed by four blanks, fails validation later.
constexpr Field Hex(int offset, int width, TextRef ref) {
  return {offset, width, Check::Hex, false, 0, 0, Mode::Both, ReadAs::Whole, nullptr, ref};
}

using O = SystemOptions;
using P = ProgrammingParameters;
constexpr Mode B = Mode::Both;
constexpr Mode F = Mode::Full;

// Rows stand in offset order, each starting where the one before ends: offset 34 with width 2 is
// followed by 36. Changing a width moves the offsets after it, and records written with the old
// layout would then be read wrongly.
constexpr Field kFields[] = {
    Number(0, Opt<&O::programmerType>, F),  // selectable type: checked at start-up
    Text(2, 16, OptText<&O::programmerPortSettings>, ReadAs::Whole, F),
    Text(18, 16, OptText<&O::hostPortSettings>, ReadAs::Whole, F),
    NumberF(34, Opt<&O::displayType>, 1, 4),
    NumberF(36, Opt<&O::handlerType>, 0, 9),
    NumberF(38, Opt<&O::errorLimit>, 0, 99),
    Flag(40, Par<&P::continuityCheck>),
    Flag(42, Par<&P::processIllegalBitCheck>),
    Flag(44, Par<&P::processBlankCheck>),
    Flag(46, Par<&P::processProgram>),
    Flag(48, Par<&P::processVerify>),
    Flag(50, Par<&P::processLabel>),
    Number(52, Par<&P::logicVerifyOption>, 0, 2, B),
    Number(54, Par<&P::verifyPasses>, 1, 2, B),
    Number(56, Par<&P::rejectCountOption>, 0, 1, B),
    Number(58, Par<&P::securityOption>, 0, 9, B),
    Flag(60, Par<&P::enableSpecialData>),
    Number(62, Par<&P::electronicIdCheck>, 0, 1, B),
    Number(64, Par<&P::bulkEraseEE>, 0, 1, B),
    Number(66, Par<&P::oddEvenByteSwap>, 0, 1, B),
    Number(68, Par<&P::dipLccTranslation>, 0, 1, B),
    Number(70, Par<&P::ioFormat>, 0, 99, B),
    NumberF(72, Opt<&O::ioTimeoutSeconds>, 0, 99),
    Number(74, Par<&P::wordWidth>, 4, 64, B),
    Text(76, 8, ParText<&P::ioOffset>, ReadAs::Whole, B),
    Hex(84, 6, ParText<&P::ioBlockSize>),
    Hex(90, 6, ParText<&P::beginRam>),
    Hex(96, 6, ParText<&P::beginDevice>),
    Hex(102, 6, ParText<&P::deviceBlockSize>),
    Number(108, Par<&P::ramFillMode>, 0, 2, B),
    Hex(110, 2, ParText<&P::ramFillValue>),
    Text(112, 64, OptText<&O::lastDataFile>, ReadAs::TrimBoth, F),
    Text(176, 64, OptText<&O::logFileName>, ReadAs::TrimRight, B),
    Text(240, 64, OptText<&O::taskDatabaseFile>, ReadAs::TrimBoth, F),
    Text(304, 64, OptText<&O::hostCommand>, ReadAs::TrimBoth, F),
    Text(368, 64, OptText<&O::terminalProgram>, ReadAs::TrimBoth, F),
    Text(432, 64, OptText<&O::deviceName>, ReadAs::TrimBoth, F),
    NumberF(496, OptAt<&O::handlerSorting, 0>, 1, 6),
    NumberF(498, OptAt<&O::handlerSorting, 1>, 1, 6),
    NumberF(500, OptAt<&O::handlerSorting, 2>, 1, 6),
    NumberF(502, OptAt<&O::handlerSorting, 3>, 1, 6),
    NumberF(504, OptAt<&O::handlerSorting, 4>, 1, 6),
    NumberF(506, OptAt<&O::handlerSorting, 5>, 1, 6),
    NumberF(508, OptAt<&O::handlerSorting, 6>, 1, 6),
    NumberF(510, OptAt<&O::handlerSorting, 7>, 1, 6),
    NumberF(512, OptAt<&O::handlerSorting, 8>, 1, 6),
    NumberF(514, OptAt<&O::handlerSorting, 9>, 1, 6),
    NumberF(516, OptAt<&O::handlerSorting, 10>, 1, 6),
    NumberF(518, OptAt<&O::handlerSorting, 11>, 1, 6),
    NumberF(520, OptAt<&O::handlerSorting, 12>, 1, 6),
    NumberF(522, OptAt<&O::handlerSorting, 13>, 1, 6),
    NumberF(524, OptAt<&O::handlerSorting, 14>, 1, 6),
    Number(526, Par<&P::labelSetting2>, 0, 1, B),
    Number(528, Par<&P::labelSetting3>, 0, 10099, B),
    PinCount(530, Par<&P::labelSetting4>),
    Number(532, Par<&P::labelSetting5>, 0, 255, B),
    Number(534, Par<&P::labelSetting7>, 0, 99, B),
    Number(536, Par<&P::labelSetting6>, 0, 7, B),
    NumberF(538, Opt<&O::labelSetting8>, 0, 99),
    Text(540, 18, ParTextAt<&P::labelText, 0>, ReadAs::TrimRight, B),
    Text(558, 18, ParTextAt<&P::labelText, 1>, ReadAs::TrimRight, B),
    Text(576, 18, ParTextAt<&P::labelText, 2>, ReadAs::TrimRight, B),
    Text(594, 18, ParTextAt<&P::labelText, 3>, ReadAs::TrimRight, B),
    Text(612, 18, ParTextAt<&P::labelText, 4>, ReadAs::TrimRight, B),
    Text(630, 18, ParTextAt<&P::labelText, 5>, ReadAs::TrimRight, B),
    Text(648, 18, ParTextAt<&P::labelText, 6>, ReadAs::TrimRight, B),
    Text(666, 18, ParTextAt<&P::labelText, 7>, ReadAs::TrimRight, B),
    Number(684, Par<&P::labelSetting1>, 0, 4, B),
    NumberF(686, Opt<&O::labelSetting9>, 0, 4),
    Flag(688, Par<&P::serialVectorTest>),
    Flag(690, Par<&P::highSpeedDrivers>),
    Flag(692, Par<&P::compensatedVectors>),
    Text(694, 20, ParTextAt<&P::customCommands, 0>, ReadAs::TrimRight, B),
    Text(714, 20, ParTextAt<&P::customCommands, 1>, ReadAs::TrimRight, B),
    Text(734, 20, ParTextAt<&P::customCommands, 2>, ReadAs::TrimRight, B),
    Flag(754, Par<&P::serialSetting1>),
    Hex(756, 6, ParText<&P::serialHex1>),
    Text(762, 64, ParText<&P::serialText1>, ReadAs::TrimRight, B),
    Flag(826, Par<&P::serialFlag1>),
    Number(828, Par<&P::serialSetting2>, 0, 2, B),
    Number(830, Par<&P::serialSetting3>, 1, 128, B),
    Number(832, Par<&P::serialSetting4>, 0, 1, B),
    Number(834, Par<&P::serialSetting5>, 0, 9999, B),
    Number(836, Par<&P::serialSetting6>, 0, 1, B),
    Number(838, Par<&P::serialSetting7>, 0, 2, B),
    Hex(840, 6, ParText<&P::serialHex2>),
    Number(846, Par<&P::serialSetting8>, 1, 8, B),
    Number(848, Par<&P::serialSetting9>, 0, 1, B),
    Number(850, Par<&P::serialSetting10>, 0, 1, B),
    Number(852, Par<&P::serialFlag2>, B),
    Text(854, 20, ParText<&P::serialText2>, ReadAs::TrimBoth, B),
    NumberF(874, Opt<&O::sumcheckDigits>, 4, 8),
    Number(876, Opt<&O::handlerCableOption>, F),
    Number(878, Par<&P::setSize>, 1, 99, B),
    Number(880, Par<&P::labelFlag1>, -128, 128, B),
    Number(882, Par<&P::labelFlag2>, -128, 128, B),
    Number(884, Par<&P::labelFlag3>, 0, 1, B),
    FlagF(886, Opt<&O::promptPassLimit>),
    FlagF(888, Opt<&O::showStatistics>),
    FlagF(890, Opt<&O::sumcheckPopup>),
    FlagF(892, Opt<&O::soundEnabled>),
    FlagF(894, Opt<&O::beepAfterOperations>),
    Flag(896, Par<&P::programFromMaster>),
    FlagF(898, Opt<&O::logEnabled>),
    FlagF(900, Opt<&O::showFamilyPinout>),
    Number(902, Opt<&O::deviceVariant>, 0, 2, F),
    FlagF(904, Opt<&O::rightButtonHelp>),
    Hex(906, 6, ParText<&P::ioBegin>),
    Text(912, 64, OptText<&O::lastImportSource>, ReadAs::TrimBoth, F),
};

// The table covers the record without gaps or overlaps.
constexpr bool FieldsTileRecord() {
  // The expected offset runs 0, 2, 18, 34 and so on; the last row, 64 bytes at 912, brings it to
  // 976. A gap, an overlap or a row out of order breaks the match and stops the build.
  int next = 0;
  for (const Field& field : kFields) {
    if (field.offset != next) return false;
    next += field.width;
  }
  return next == kSettingsRecordSize;
}
static_assert(FieldsTileRecord(), "settings fields must cover the 976-byte record exactly");

constexpr int16_t kPinCounts[] = {14, 16, 18, 20, 24, 28, 32, 40, 44, 48};

// Takes the full width as it stands, padding and zero bytes included, because the record stores no
// text length.
std::string FieldText(const SettingsRecord& record, const Field& field) {
  return std::string(record.bytes.begin() + field.offset,
                     record.bytes.begin() + field.offset + field.width);
}

// With two blanks on either side of AB, Whole keeps all six characters, TrimRight drops the last
// two and TrimBoth leaves just AB. Only blanks are trimmed, not zero bytes or tabs.
std::string ReadBack(std::string text, ReadAs readAs) {
  if (readAs == ReadAs::Whole) return text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // An all-blank text is already empty here; find_first_not_of then returns npos, and erasing from
  // an empty string does nothing.
  if (readAs == ReadAs::TrimBoth) text.erase(0, text.find_first_not_of(' '));
  return text;
}

bool IsHexDigit(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True means the field must be refused. Numbers are decoded from their two bytes, while hex fields
// are tested byte by byte in place.
bool FieldIsBad(const SettingsRecord& record, const Field& field) {
  switch (field.check) {
    case Check::None:
      return false;
    case Check::Range: {
      int16_t value = RecordInt16(record, field.offset);
      return value < field.low || value > field.high;
    }
    case Check::Hex:
      for (int i = 0; i < field.width; ++i) {
        if (!IsHexDigit(record.bytes[field.offset + i])) return true;
      }
      return false;
    case Check::PinCount: {
      int16_t value = RecordInt16(record, field.offset);
      for (int16_t pins : kPinCounts) {
        if (value == pins) return false;
      }
      return true;
    }
  }
  // Reached only if check holds none of the listed values; the field then counts as bad.
  return true;
}

}  // namespace

// The low byte comes first: 18 00 in hex gives 24, and FF FF gives -1. Joining the bytes as
// unsigned values keeps the sign out of it until the last cast. The caller must ensure that offset
// + 1 lies within the record.
int16_t RecordInt16(const SettingsRecord& record, int offset) {
  auto low = static_cast<uint16_t>(record.bytes[offset]);
  auto high = static_cast<uint16_t>(record.bytes[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// Mirrors RecordInt16: 10099 is 2773 in hex and is stored as 73 27. The unsigned copy makes the
// shift give the plain upper byte for negative values too.
void SetRecordInt16(SettingsRecord& record, int offset, int16_t value) {
  auto bits = static_cast<uint16_t>(value);
  record.bytes[offset] = static_cast<uint8_t>(bits & 0xFF);
  record.bytes[offset + 1] = static_cast<uint8_t>(bits >> 8);
}

// Values are written without any check, so settings out of range produce a record that validation
// refuses. Since the table covers the record completely, every byte gets a value here.
SettingsRecord EncodeSettingsRecord(const SystemOptions& options,
                                    const ProgrammingParameters& parameters) {
  // The field accessors hand out references, so they work on copies of the records.
  SystemOptions o = options;
  ProgrammingParameters p = parameters;
  Target target{&o, &p};
  SettingsRecord record;
  for (const Field& field : kFields) {
    if (field.number != nullptr) {
      SetRecordInt16(record, field.offset, field.number(target));
      // Number rows have no text accessor, so the loop must move on before the call below.
      continue;
    }
    const std::string& text = field.text(target);
    for (int i = 0; i < field.width; ++i) {
      // A text shorter than its field is filled up with blanks, and a longer one is cut at the
      // width without notice. A command of 5 characters in a 64-byte field is followed by 59
      // blanks.
      record.bytes[field.offset + i] =
          i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : uint8_t{' '};
    }
  }
  return record;
}

// The end offset is exclusive. Cleared bytes are zero and not blanks, so a number there reads as
// 0, while a text would come back with its zero bytes, which ReadBack does not trim.
void ClearTaskOnlyFields(SettingsRecord& record) {
  for (int i = kRecordTaskOnlyFirst; i < kRecordTaskOnlyEnd; ++i) record.bytes[i] = 0;
}

// Returns true when the record is bad and false when every tested field passes, so callers must
// not read the result as success. The first bad field ends the search, and nothing tells the
// caller which one it was.
bool ValidateSettingsRecord(const SettingsRecord& record, bool full) {
  for (const Field& field : kFields) {
    // With full false, an error limit of 200 is passed over although its range is 0 to 99; with
    // full true it makes the record bad.
    if (field.checkFullOnly && !full) continue;
    if (FieldIsBad(record, field)) return true;
  }
  return false;
}

// Values go in unchecked and there is no way back, so the record should have passed
// ValidateSettingsRecord with the same full value first. Even when full is false, options can
// change: the log file name is a system option that is applied in both modes.
void ApplySettingsRecord(const SettingsRecord& record, bool full, SystemOptions& options,
                         ProgrammingParameters& parameters) {
  Target target{&options, &parameters};
  for (const Field& field : kFields) {
    // Skipped fields keep the values that the caller's structures already hold.
    if (field.mode == Mode::Full && !full) continue;
    if (field.number != nullptr) {
      field.number(target) = RecordInt16(record, field.offset);
    } else {
      field.text(target) = ReadBack(FieldText(record, field), field.readAs);
    }
  }
}
