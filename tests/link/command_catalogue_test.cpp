// The command catalogue: every command that reports its own failures has a name to report.
#include "link/command_catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandCatalogue, CommandsThatReportFailuresHaveNamesAndOthersNone) {
  for (const ProgrammerCommand& c : kCommandCatalogue) {
    bool reports = c.kind == CommandKind::kSend || c.kind == CommandKind::kInquiry ||
                   c.kind == CommandKind::kOperation;
    SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.name));
    EXPECT_EQ(reports, !c.name.empty());
    if (c.kind != CommandKind::kRaw) {
      EXPECT_GT(c.timeoutSeconds, 0);
    }
  }
}

TEST(CommandCatalogue, TextsAndNamesAreBuiltAsSent) {
  EXPECT_EQ(CommandText(cmd::kBeginDevice, "000100"), "000100:");
  EXPECT_EQ(CommandText(cmd::kDeviceName, "27C256"), "27C25634]");
  EXPECT_EQ(CommandText(cmd::kProgramCommand, "01"), "01P");
  EXPECT_EQ(CommandText(cmd::kBlankCheckOff), "022B]");
  EXPECT_EQ(CustomCommandName(2), "CUSTOM COMMAND #2");
  EXPECT_EQ(DeviceListEnableName("Eprom list"), "EPROM LIST ENABLE FLAG");
  EXPECT_EQ(cmd::kErrorInquiryAfterFailure.timeoutSeconds, 10);
  EXPECT_EQ(cmd::kVerifyCommand.timeoutSeconds, 3600);
}

// Every named command as the programmer's manual lists it: the fixed text, the name shown in
// the failure message and the answer time. A renamed or retimed entry fails here.
TEST(CommandCatalogue, EveryNamedCommandHasItsTextNameAndTime) {
  struct Row {
    std::string_view text;
    std::string_view name;
    double timeout;
  };
  constexpr Row kRows[] = {
      {"X", "ERROR CLEAR", 2},
      {"X", "ERROR INQUIRY", 2},
      {"", "SYSTEM CONFIGURATION INQUIRY", 2},
      {"(", "SOCKET CONFIGURATION INQUIRY", 2},
      {"R", "RESPOND DEVICE", 2},
      {"140]", "DEVICE INQUIRY", 2},
      {"/", "SOCKET STATUS INQUIRY", 2},
      {"008]", "GANG/SET MODE SELECT", 2},
      {"008]", "SINGLE MODE SELECT", 2},
      {"108]", "GANG/SET MODE SELECT", 2},
      {"4D]", "ALGORITHM SOURCE FLAG", 2},
      {"33]", "MANUFACTURER NAME", 2},
      {"34]", "DEVICE NAME", 60},
      {"@", "FAMILY/PINOUT CODE", 60},
      {"23]", "SET SIZE", 2},
      {"107]", "NEXT SET MEMBER", 2},
      {":", "BEGIN DEVICE", 2},
      {";", "DEVICE BLOCK", 2},
      {";", "DEVICE BLOCK SIZE", 2},
      {";", "I/O BLOCK SIZE", 2},
      {";", "BLOCK SIZE", 2},
      {";", "FILL BLOCK", 2},
      {"<", "BEGIN RAM", 2},
      {"<", "I/O BEGIN RAM", 2},
      {"<", "BEGIN ADDRESS", 2},
      {"<", "FILL BEGIN", 2},
      {"W", "I/O OFFSET", 2},
      {"A", "I/O FORMAT", 10},
      {"10A", "BINARY I/O FORMAT", 2},
      {"15A", "HIGH-SPEED I/O FORMAT", 2},
      {"45]", "HIGH-SPEED ENABLE/DISABLE", 2},
      {"0002C]", "RAM FILL OFF", 2},
      {"22]", "DATA WORD WIDTH", 2},
      {"402A]", "CONTINUITY CHECK ON/OFF", 2},
      {"402B]", "CONTINUITY CHECK ON/OFF", 2},
      {"38]", "CONTINUITY CHECK ON/OFF", 2},
      {"012A]", "ILLEGAL BIT CHECK ON/OFF", 2},
      {"012B]", "ILLEGAL BIT CHECK ON/OFF", 2},
      {"022A]", "BLANK CHECK ON/OFF", 2},
      {"022B]", "BLANK CHECK ON/OFF", 2},
      {"022A]", "BLANK CHECK ENABLE", 2},
      {"022B]", "BLANK CHECK DISABLE", 2},
      {"03]", "ELECTRONIC ID ENABLE/DISABLE", 2},
      {"25]", "ELECTRONIC ID ENABLE/DISABLE", 2},
      {"BC]", "ELECTRONIC ID ENABLE/DISABLE", 2},
      {"BD]", "ELECTRONIC ID ENABLE/DISABLE", 2},
      {"2C]", "FILL MEMORY OPTION", 2},
      {"26]", "LOGIC DEVICE TEST MODE", 2},
      {"23]", "VERIFY PASSES", 2},
      {"29]", "REJECT COUNT", 2},
      {"CE]", "REJECT COUNT", 2},
      {"CF]", "REJECT COUNT", 2},
      {"082A]", "BULK ERASE ON/OFF", 2},
      {"082B]", "BULK ERASE ON/OFF", 2},
      {"202A]", "DIP/LCC JEDEC ON/OFF", 2},
      {"202B]", "DIP/LCC JEDEC ON/OFF", 2},
      {"102A]", "BYTE SWAP OPTION", 2},
      {"102B]", "BYTE SWAP OPTION", 2},
      {"=", "I/O TIMEOUT", 2},
      {"1=", "I/O TIMEOUT", 2},
      {"0=", "I/O TIMEOUT", 2},
      {"1002A]", "SPECIAL DATA ENABLE/DISABLE", 2},
      {"1002B]", "SPECIAL DATA ENABLE/DISABLE", 2},
      {"2D]", "VECTOR OPTIONS", 2},
      {"05]", "HOST COMMAND CLEAR", 2},
      {"031]", "DATA SOURCE = RAM", 2},
      {"03C]", "DATA PORT = REMOTE", 2},
      {"27]", "SECURITY FUSE STATE", 2},
      {"27]", "SECURITY OPTION", 2},
      {"131]", "DATA SOURCE", 2},
      {"31]", "DATA SOURCE", 2},
      {"019]", "BEEPER OFF", 2},
      {"237]", "SUMCHECK DIGITS", 2},
      {"", "CUSTOM COMMAND #", 600},
      {"B", "BLANK CHECK COMMAND", 3600},
      {"T", "ILLEGAL BIT CHECK COMMAND", 3600},
      {"P", "PROGRAM COMMAND", 3600},
      {"V", "VERIFY COMMAND", 3600},
      {"L", "LOAD MASTER COMMAND", 3600},
      {"^", "CLEAR RAM", 600},
      {"^", "FILL DATA", 600},
      {"28]", "FILL FUSE MAP", 2},
      {"?", "SPLIT COMMAND", 600},
      {">", "SHUFFLE COMMAND", 600},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.text) + " " + std::string(row.name));
    bool found = false;
    for (const ProgrammerCommand& c : kCommandCatalogue)
      found =
          found || (c.text == row.text && c.name == row.name && c.timeoutSeconds == row.timeout);
    EXPECT_TRUE(found);
  }
  // Commands whose failures their callers judge carry no name, whatever their answer time.
  constexpr Row kUnnamed[] = {
      {"U", "", 0.25}, {"\x1b", "", 0.25}, {"\x1b", "", 2}, {"", "", 1},     {"DF]", "", 2},
      {"DC]", "", 60}, {"&", "", 2},       {"V", "", 2},    {"1T", "", 0.5}, {"36]", "", 2},
      {"35]", "", 2},  {"H", "", 2},       {"L", "", 600},  {"", "", 60},
  };
  for (const Row& row : kUnnamed) {
    SCOPED_TRACE(std::string(row.text));
    bool found = false;
    for (const ProgrammerCommand& c : kCommandCatalogue)
      found = found || (c.text == row.text && c.name.empty() && c.timeoutSeconds == row.timeout &&
                        c.kind == CommandKind::kExchange);
    EXPECT_TRUE(found);
  }
}

}  // namespace
