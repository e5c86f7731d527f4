// Programmer type profiles: one row per capability, one column per programmer type.
#include "link/programmer_profile.h"

#include <array>
#include <string>
#include <string_view>

#include "session/programmer_capabilities.h"
#include "session/session.h"

namespace {

using C = ProgrammerCapabilities;
// Each row below needs exactly this many values. The compiler does not check the length of the
// letter strings, and it fills a number or text row that is too short with zeros or empty texts,
// so a new type means extending kColumns and every row together.
constexpr int kTypes = 16;

// The column order of every row below.
constexpr std::array<int16_t, kTypes> kColumns{5,  10, 15, 20, 30, 32, 35, 40,
                                               42, 45, 50, 55, 60, 65, 70, 75};

// The pointer to member lets a row name the field it fills, so one loop in
// FillProgrammerCapabilities serves all flags and a new capability needs only a new row.
struct FlagRow {
  Flag C::*field;
  std::string_view values;  // one T or F per column
};
// Works like FlagRow for the int16_t fields, with the number itself stored in each column.
struct NumberRow {
  int16_t C::*field;
  std::array<int16_t, kTypes> values;
};
// The views refer to string literals and constants that last for the whole run; the text is copied
// into the record's own string when a profile is filled.
struct TextRow {
  std::string C::*field;
  std::array<std::string_view, kTypes> values;
};

// clang-format off
// One letter per type, in the order of kColumns: 5 10 15 20 30 32 35 40 42 45 50 55 60 65 70 75.
constexpr FlagRow kFlagRows[] = {
    {&C::memoryDevices,             "TTTTTTTFTTTTTTTF"},
    {&C::logicDevices,              "TFTTFFFTFFFFFFFT"},
    {&C::setProgramming,            "FTFFTTFFFTTFFFFF"},
    {&C::socketStatus,              "FTFFTTFFFFFFFFFF"},
    {&C::blankCheckInProgram,       "TTTTFFFFFFFFFFFF"},
    {&C::selectByName,              "TTTTTTFFFFFFFFFF"},
    {&C::deviceInquiry,             "TTTTFFFFFFFFFFFF"},
    {&C::ramEditor,                 "TTTTTTTTTTTTTTTT"},
    {&C::programmerInterface,       "TTTTFFFFFFFFFFFT"},
    {&C::offersVerifyPasses,        "TTTTTTTTTTTTTTFT"},
    {&C::offersSecurityOption,      "TTTTTTFTTFFTFFFT"},
    {&C::offersLogicMenu,           "TTTTFFFFFFFFFFFT"},
    {&C::offersVectorOptions,       "TFTTFFFFFFFFFFFF"},
    {&C::offersByteSwap,            "TTTTTTFFFFFFFFFF"},
    {&C::offersRejectCount,         "TTTTFFFTFFFFFFTF"},
    {&C::offersElectronicId,        "TTTTTTFFFFFFFFTF"},
    {&C::offersBulkErase,           "TTTTFFFFFFFFFFFF"},
    {&C::offersFromMaster,          "FFFFTTFFFFFFFFFF"},
    {&C::offersContinuity,          "TTTTTTFFFFFTFFFF"},
    {&C::masterSingleWhenOneDevice, "FFFFTTFFFFFFFFFF"},
    {&C::highSpeedLoad,             "TTTTFFFFFFFFFFFF"},
    {&C::splitShuffle,              "FFFFFFTFFFFFFFTF"},
    {&C::ramFill,                   "TTTTTTTTTTTTTTFF"},
    {&C::autoRamFill,               "TTTTFFFFFFFFFFFF"},
    {&C::fillBlock,                 "TTTTTTFFFFFFFFFF"},
    {&C::fuseMapFill,               "TFTTFFFTFFFFFFFF"},
    {&C::offersSpecialData,         "TTTTFFFFFFFFFFFF"},
    {&C::noIncompleteMarking,       "FFFFTTFFFFFFFFFF"},
    {&C::illegalBitCheck,           "TTTTTTTTTTTTFFTT"},
    {&C::anyFormat,                 "TTTTTTTFTFFFFFFF"},
    {&C::algorithmFlag,             "TTTTFFFFFFFFFFFF"},
    {&C::memberSumchecks,           "FTFFFFFFFFFFFFFF"},
    {&C::narrowMemberSumchecks,     "FFFFTTFFFFFFFFFF"},
};

//                                    5   10  15  20  30  32  35  40  42  45  50  55  60  65  70  75
constexpr NumberRow kNumberRows[] = {
    {&C::sumcheckArgWidth,   {0,  2,  0,  0,  2,  2,  0,  0,  0,  1,  1,  1,  1,  1,  0,  0}},
    {&C::sumcheckDigitCount, {8,  8,  8,  8,  8,  8,  6,  6,  6,  6,  6,  6,  6,  6,  4,  4}},
    {&C::configField,        {3,  3,  2,  2, -1, -1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1}},
    {&C::moduleBOffset,      {0,  4,  0,  0, 15, 15,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
    {&C::deviceListWidth,    {8,  8,  8,  8,  8,  8,  8,  6,  8,  8,  8,  0,  0,  0,  0,  0}},
    {&C::defaultFormat,      {83, 83, 83, 83, 83, 83, 83, 91, 83, 83, 83, 83, 83, 83, 83, 91}},
};

// clang-format on

constexpr std::string_view kListB =
    "01 02 03 05 06 07 08 09 10 11 12 13 16 30 31 32 35 36 37 50 51 52 53 55 56 57 58 70 80 81 "
    "82 83 85 86 87 88 89 90 94 95 96";
// The same formats as kListB with 97, 98 and 99 added. CheckedTranslationFormat searches these
// lists as plain text, so entries must be two digits with a space between them: without the
// spaces, "01 02" would also match 10.
constexpr std::string_view kListA =
    "01 02 03 05 06 07 08 09 10 11 12 13 16 30 31 32 35 36 37 50 51 52 53 55 56 57 58 70 80 81 "
    "82 83 85 86 87 88 89 90 94 95 96 97 98 99";
constexpr std::string_view k414List = "10 16 50 82 83 86 87 88 94 95 99";
// k414List without format 94.
constexpr std::string_view k616List = "10 16 50 82 83 86 87 88 95 99";
constexpr std::string_view kTermStart1 = "49]\rE";
// kTermStart1 without the final "E" after the carriage return.
constexpr std::string_view kTermStart2 = "49]\r";
// A hexadecimal escape takes in every hex digit that follows it. Here \x1A is ended by the next
// backslash and \x1B by the letter O, so text starting with 0-9 or A-F could not be put straight
// after either.
constexpr std::string_view kTermEnd = "\x1A\x1BOPMR\r";

// Columns:        5, 10, 15, 20, 30, 32, 35, 40, 42, 45, 50, 55, 60, 65, 70, 75
constexpr TextRow kTextRows[] = {
    {&C::sumcheckCommand,
     {"2F]", "2F]", "2F]", "2F]", "S", "S", "S", "S", "S", "S", "S", "S", "S", "S", "S", "S"}},
    {&C::configCommand,
     {"01]", "01]", "01]", "01]", "(", "(", "G", "G", "G", "G", "G", "G", "G", "G", "G", "G"}},
    {&C::terminalStartText1,
     {kTermStart1, kTermStart1, kTermStart1, kTermStart1, "", "", "", "\r?\r", "", "", "", "", "",
      "", "", "E1]\r"}},
    {&C::terminalEndText1,
     {kTermEnd, kTermEnd, kTermEnd, kTermEnd, "", "", "", "", "", "", "", "", "", "", "", "\x1B"}},
    {&C::terminalStartText2,
     {kTermStart2, kTermStart2, kTermStart2, kTermStart2, "", "", "", "", "", "", "", "", "", "",
      "", "E1]\r"}},
    {&C::terminalEndText2,
     {kTermEnd, kTermEnd, kTermEnd, kTermEnd, "", "", "", "", "", "", "", "", "", "", "", "\x1B"}},
    {&C::leverText,
     {"", "push lever", "", "", "close dial", "close dial", "", "", "", "", "", "", "", "", "",
      ""}},
    {&C::startText, {"", "&", "", "", "_", "_", "", "", "", "", "", "", "", "", "", ""}},
    {&C::startPrompt, {"", ">", "", "", "EN>", "EN>", "", "", "", "", "", "", "", "", "", ""}},
    {&C::loadFromPortCommand,
     {"I", "I", "I", "I", "I", "I", "I", "I", "I", "I", "I", "I", "I", "I", "I", "EB]"}},
    {&C::sendToPortCommand,
     {"O", "O", "O", "O", "O", "O", "O", "O", "O", "O", "O", "O", "O", "O", "O", "EC]"}},
    {&C::formatList,
     {"", "", "", "", kListA, kListA, k414List, "91", k414List, k616List, k616List, k616List,
      k616List, k616List, kListB, "91"}},
};

// Turns a type number into its position in every row: 35 gives 6, while 33 is not in kColumns and
// gives -1, which must not be used as an index.
int ColumnOf(int type) {
  for (int i = 0; i < kTypes; ++i) {
    if (kColumns[i] == type) return i;
  }
  return -1;
}

// An empty text counts as blank too, because the search then finds no character and returns npos.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Pads to the width of the list entries: 5 becomes "05". Unpadded, "5" would be found inside "15"
// or "50". Longer numbers stay as they are, so 100 gives "100", which matches no entry.
std::string TwoDigits(int16_t format) {
  std::string text = std::to_string(format);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

bool FillProgrammerCapabilities(int type, ProgrammerCapabilities& capabilities) {
  int column = ColumnOf(type);
  // Leaving before the first assignment is what keeps the record whole for an unknown type.
  if (column < 0) return false;
  // For type 40 the column is 7, where memoryDevices reads F and logicDevices reads T. The three
  // loops together overwrite every field that has a row, so nothing of the previous type remains
  // in those fields.
  for (const FlagRow& row : kFlagRows) capabilities.*row.field = AsFlag(row.values[column] == 'T');
  for (const NumberRow& row : kNumberRows) capabilities.*row.field = row.values[column];
  for (const TextRow& row : kTextRows) capabilities.*row.field = std::string(row.values[column]);
  return true;
}

// Checks the kind of device first and the format list second, on whatever the first check left.
// With type 40, format 83 needs memory devices, which that type lacks, so it becomes the default
// 91, and 91 is in the type's list. With type 45, format 94 passes the first check but is not in
// k616List, so it becomes 83.
int16_t CheckedTranslationFormat(const ProgrammerCapabilities& capabilities, int16_t format) {
  bool logicFormat = format == 14 || format == 91 || format == 92;
  bool supported =
      logicFormat ? capabilities.logicDevices != kFalse : capabilities.memoryDevices != kFalse;
  // In the tables above each default suits its own type: 91 for types 40 and 75, which have no
  // memory devices, and 83 for the others. A changed default must keep to this, as it is not
  // checked again for the device kind.
  if (!supported) format = capabilities.defaultFormat;
  // The list binds only when it has entries and anyFormat is off. Types 30, 32, 35 and 42 have a
  // list but also anyFormat, so formats outside it are let through.
  if (!IsBlank(capabilities.formatList) && capabilities.anyFormat == kFalse &&
      capabilities.formatList.find(TwoDigits(format)) == std::string::npos) {
    format = capabilities.defaultFormat;
  }
  return format;
}

int ApplyProgrammerType(Session& session) {
  int type = session.options.programmerType;
  // Must come first: the format check and the set size below read the new capabilities, and a
  // failure here returns before any session value has been altered.
  if (!FillProgrammerCapabilities(type, session.capabilities)) return 9;
  session.parameters.ioFormat =
      CheckedTranslationFormat(session.capabilities, session.parameters.ioFormat);
  session.run.statusSumcheck = "?";
  session.run.statusDataSource = "?";
  // Types 10, 30, 32, 45 and 50 support sets and keep the size already chosen.
  if (session.capabilities.setProgramming == kFalse) session.parameters.setSize = 1;
  return 0;
}
