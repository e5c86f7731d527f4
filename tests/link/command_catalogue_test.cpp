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

}  // namespace
