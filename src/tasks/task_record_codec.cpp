// The Task record: one table row per field, at its byte offset.
#include "tasks/task_record_codec.h"

#include <string>

namespace {

using NumberRef = int16_t& (*)(TaskRecord&);
using TextRef = std::string& (*)(TaskRecord&);

// Each member pointer M makes a separate function of the plain NumberRef form, so the table can
// hold its address. It returns a reference, which lets one table row serve both encoding and
// decoding.
template <auto M>
int16_t& Num(TaskRecord& t) {
  return t.*M;
}
// The index is part of the template, so each array element needs its own row: the three elements
// of processVerify stand at 101, 103 and 105.
template <auto M, int I>
int16_t& NumAt(TaskRecord& t) {
  return (t.*M)[I];
}
template <auto M>
std::string& Txt(TaskRecord& t) {
  return t.*M;
}
template <auto M, int I>
std::string& TxtAt(TaskRecord& t) {
  return (t.*M)[I];
}

// Number and Text go through an accessor in both directions, and Reserved625 carries its raw bytes
// unchanged. Blanks and Zeros are written but skipped on decoding, so whatever a stored record
// held there is gone once it is encoded again.
enum class Kind : uint8_t { Number, Text, Reserved625, Blanks, Zeros };

// Only the accessor that matches the kind is set; the other is null, and both are null for
// fillers. Code must therefore look at kind before it calls one.
struct Field {
  int offset;
  int width;
  Kind kind;
  NumberRef number;
  TextRef text;
};

constexpr Field N(int offset, NumberRef ref) {
  return {offset, 2, Kind::Number, ref, nullptr};
}
constexpr Field T(int offset, int width, TextRef ref) {
  return {offset, width, Kind::Text, nullptr, ref};
}
constexpr Field Filler(int offset, int width, Kind kind) {
  return {offset, width, kind, nullptr, nullptr};
}

using R = TaskRecord;

// These offsets are the disk format, so changing one makes existing records unreadable in that
// place. Rows must stay in ascending order, each starting where the one before ends: the name
// takes 0 to 24, the description 25 to 64, and the date stamp starts at 65.
constexpr Field kFields[] = {
    T(0, 25, Txt<&R::taskName>),
    T(25, 40, Txt<&R::description>),
    T(65, 10, Txt<&R::dateStamp>),
    N(75, Num<&R::processCount>),
    N(77, NumAt<&R::processContinuity, 0>),
    N(79, NumAt<&R::processContinuity, 1>),
    N(81, NumAt<&R::processContinuity, 2>),
    N(83, NumAt<&R::processIllegalBitCheck, 0>),
    N(85, NumAt<&R::processIllegalBitCheck, 1>),
    N(87, NumAt<&R::processIllegalBitCheck, 2>),
    N(89, NumAt<&R::processBlankCheck, 0>),
    N(91, NumAt<&R::processBlankCheck, 1>),
    N(93, NumAt<&R::processBlankCheck, 2>),
    N(95, NumAt<&R::processProgram, 0>),
    N(97, NumAt<&R::processProgram, 1>),
    N(99, NumAt<&R::processProgram, 2>),
    N(101, NumAt<&R::processVerify, 0>),
    N(103, NumAt<&R::processVerify, 1>),
    N(105, NumAt<&R::processVerify, 2>),
    N(107, NumAt<&R::processLabel, 0>),
    N(109, NumAt<&R::processLabel, 1>),
    N(111, NumAt<&R::processLabel, 2>),
    N(113, Num<&R::logicVerifyOption>),
    N(115, Num<&R::verifyPasses>),
    N(117, Num<&R::rejectCountOption>),
    N(119, Num<&R::securityOption>),
    N(121, Num<&R::electronicIdCheck>),
    N(123, Num<&R::bulkEraseEE>),
    N(125, Num<&R::oddEvenByteSwap>),
    N(127, Num<&R::dipLccTranslation>),
    N(129, Num<&R::wordWidth>),
    N(131, Num<&R::ioFormat>),
    N(133, Num<&R::labelSetting2>),
    N(135, Num<&R::labelSetting4>),
    T(137, 8, Txt<&R::ioOffset>),
    T(145, 6, Txt<&R::ioBlockSize>),
    T(151, 6, Txt<&R::beginRam>),
    T(157, 6, Txt<&R::beginDevice>),
    T(163, 6, Txt<&R::deviceBlockSize>),
    T(169, 64, Txt<&R::dataSource>),
    Filler(233, 64, Kind::Blanks),
    T(297, 64, TxtAt<&R::deviceNames, 0>),
    T(361, 64, TxtAt<&R::deviceNames, 1>),
    T(425, 64, TxtAt<&R::deviceNames, 2>),
    T(489, 64, TxtAt<&R::deviceNames, 3>),
    T(553, 64, TxtAt<&R::deviceNames, 4>),
    T(617, 2, Txt<&R::ramFillValue>),
    T(619, 6, Txt<&R::ioBegin>),
    Filler(625, 6, Kind::Reserved625),
    T(631, 18, TxtAt<&R::labelText, 0>),
    T(649, 18, TxtAt<&R::labelText, 1>),
    T(667, 18, TxtAt<&R::labelText, 2>),
    T(685, 18, TxtAt<&R::labelText, 3>),
    T(703, 18, TxtAt<&R::labelText, 4>),
    T(721, 18, TxtAt<&R::labelText, 5>),
    T(739, 18, TxtAt<&R::labelText, 6>),
    T(757, 18, TxtAt<&R::labelText, 7>),
    N(775, Num<&R::labelSetting5>),
    N(777, Num<&R::labelSetting6>),
    N(779, Num<&R::ramFillMode>),
    N(781, Num<&R::labelSetting3>),
    N(783, Num<&R::labelSetting7>),
    N(785, Num<&R::labelSetting1>),
    N(787, Num<&R::serialVectorTest>),
    N(789, Num<&R::highSpeedDrivers>),
    N(791, Num<&R::compensatedVectors>),
    T(793, 20, TxtAt<&R::customCommands, 0>),
    T(813, 20, TxtAt<&R::customCommands, 1>),
    T(833, 20, TxtAt<&R::customCommands, 2>),
    N(853, Num<&R::serialSetting1>),
    T(855, 6, Txt<&R::serialHex1>),
    T(861, 64, Txt<&R::serialText1>),
    N(925, Num<&R::serialSetting2>),
    N(927, Num<&R::serialSetting3>),
    N(929, Num<&R::serialSetting4>),
    N(931, Num<&R::serialSetting5>),
    N(933, Num<&R::serialSetting6>),
    N(935, Num<&R::serialSetting7>),
    T(937, 6, Txt<&R::serialHex2>),
    N(943, Num<&R::serialSetting8>),
    N(945, Num<&R::serialSetting9>),
    N(947, Num<&R::serialSetting10>),
    T(949, 20, Txt<&R::serialText2>),
    N(969, Num<&R::serialFlag1>),
    N(971, Num<&R::serialFlag2>),
    N(973, Num<&R::setSize>),
    N(975, Num<&R::programmerTypeIndex>),
    N(977, Num<&R::labelFlag1>),
    N(979, Num<&R::labelFlag2>),
    N(981, Num<&R::labelFlag3>),
    N(983, Num<&R::programFromMaster>),
    N(985, Num<&R::enableSpecialData>),
    N(987, Num<&R::continuityCheck>),
    T(989, 8, Txt<&R::dataSumcheck>),
    Filler(997, 3, Kind::Zeros),
};

// The table covers the record without gaps or overlaps.
constexpr bool FieldsTileRecord() {
  // next is the offset the coming row must have. A gap, an overlap or a row out of order fails at
  // that row, and the last one, 997 plus 3, has to end at the record size.
  int next = 0;
  for (const Field& field : kFields) {
    if (field.offset != next) return false;
    next += field.width;
  }
  return next == kTaskRecordSize;
}
// Evaluated at build time, so a wrong offset or width stops the build. It does not look at the
// accessors: a row naming the wrong member still compiles.
static_assert(FieldsTileRecord(), "task fields must cover the 1000-byte record exactly");
// Encoding and decoding index reserved625 up to the row's width, so the array and that row must
// both stay at 6.
static_assert(sizeof(TaskRecord{}.reserved625) == 6);

// Joins the bytes as unsigned and converts to signed last, so the top bit becomes the sign: 2C 01
// gives 300 and FF FF gives -1. The caller must make sure that offset + 1 lies inside the bytes.
int16_t Int16At(std::span<const uint8_t> bytes, int offset) {
  auto low = static_cast<uint16_t>(bytes[offset]);
  auto high = static_cast<uint16_t>(bytes[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// The inverse of Int16At: 300 is stored as 2C 01, and -1 as FF FF.
void PutInt16(TaskRecordBytes& bytes, int offset, int16_t value) {
  auto bits = static_cast<uint16_t>(value);
  bytes[offset] = static_cast<uint8_t>(bits & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(bits >> 8);
}

// Exactly width bytes are written whatever the text's length, so a long text cannot run into the
// next field and a short one leaves no old bytes behind. "AB" at width 4 becomes A, B and two
// blanks.
void PutText(TaskRecordBytes& bytes, int offset, int width, const std::string& text) {
  for (int i = 0; i < width; ++i) {
    bytes[offset + i] =
        i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : uint8_t{' '};
  }
}

// Only blanks at the end are dropped. Leading blanks and zero bytes stay in the text, which is
// what lets CleanTaskRecord find a zero byte in the sumcheck. A field of blanks gives an empty
// text.
std::string TextAt(std::span<const uint8_t> bytes, int offset, int width) {
  std::string text(bytes.begin() + offset, bytes.begin() + offset + width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

TaskRecordBytes EncodeTaskRecord(const TaskRecord& task) {
  // The field accessors hand out references, so they work on a copy.
  TaskRecord copy = task;
  // The braces set every byte to zero, and the Zeros case below relies on that by writing nothing.
  TaskRecordBytes bytes{};
  for (const Field& field : kFields) {
    switch (field.kind) {
      case Kind::Number:
        PutInt16(bytes, field.offset, field.number(copy));
        break;
      case Kind::Text:
        PutText(bytes, field.offset, field.width, field.text(copy));
        break;
      case Kind::Reserved625:
        for (int i = 0; i < field.width; ++i) bytes[field.offset + i] = task.reserved625[i];
        break;
      case Kind::Blanks:
        PutText(bytes, field.offset, field.width, "");
        break;
      case Kind::Zeros:
        break;
    }
  }
  return bytes;
}

// The span's fixed length makes the record size part of the type, so no length check is needed
// here. Numbers come back as stored, even out of range; CleanTaskRecord does the repairs.
TaskRecord DecodeTaskRecord(std::span<const uint8_t, kTaskRecordSize> bytes) {
  TaskRecord task;
  for (const Field& field : kFields) {
    switch (field.kind) {
      case Kind::Number:
        field.number(task) = Int16At(bytes, field.offset);
        break;
      case Kind::Text:
        field.text(task) = TextAt(bytes, field.offset, field.width);
        break;
      case Kind::Reserved625:
        for (int i = 0; i < field.width; ++i) task.reserved625[i] = bytes[field.offset + i];
        break;
      case Kind::Blanks:
      case Kind::Zeros:
        break;
    }
  }
  return task;
}

TaskListEntry DecodeTaskListEntry(std::span<const uint8_t> bytes) {
  TaskListEntry entry;
  // Too few bytes give an entry with both texts empty rather than a partial name. More bytes, such
  // as a whole record, are fine, because only the front is read.
  if (bytes.size() < static_cast<size_t>(kTaskListEntrySize)) return entry;
  entry.name = TextAt(bytes, 0, kTaskNameWidth);
  entry.description = TextAt(bytes, kTaskNameWidth, kTaskDescriptionWidth);
  return entry;
}
