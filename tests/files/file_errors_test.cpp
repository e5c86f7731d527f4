#include "files/file_errors.h"

#include <gtest/gtest.h>

namespace {

TEST(FileErrors, EveryCodeHasItsTextAndHelpItem) {
  const FileErrorTable table = BuildFileErrorTable();
  struct Case {
    int code;
    std::string text;
    int16_t helpItem;
  };
  const Case cases[] = {
      {52, "Bad File Number", 550},      {53, "File Not Found", 551},
      {54, "System Error 54", 9999},     {55, "System Error 55", 9999},
      {56, "System Error 56", 9999},     {57, "Device I/O Error", 552},
      {58, "System Error 58", 9999},     {59, "System Error 59", 9999},
      {60, "System Error 60", 9999},     {61, "Disk Full", 553},
      {62, "System Error 62", 9999},     {63, "System Error 63", 9999},
      {64, "Bad Filename", 554},         {65, "System Error 65", 9999},
      {66, "System Error 66", 9999},     {67, "Too Many Files", 555},
      {68, "Device Unavailable", 556},   {69, "System Error 69", 9999},
      {70, "Permission Denied", 557},    {71, "Disk Not Ready", 558},
      {72, "Disk Media Error", 559},     {73, "System Error 73", 9999},
      {74, "System Error 74", 9999},     {75, "Path/File Access Error", 560},
      {76, "Path Not Found", 561},       {5, "System error 5", 9999},
      {51, "System error 51", 9999},     {77, "System error 77", 9999},
      {1022, "System error 1022", 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const FileErrorMessage message = FileErrorMessageFor(table, c.code);
    EXPECT_EQ(message.text, c.text);
    EXPECT_EQ(message.helpItem, c.helpItem);
  }
}

TEST(FileErrors, TrailingBlanksOfAStoredTextAreDropped) {
  FileErrorTable table = BuildFileErrorTable();
  table[53 - kFirstFileErrorCode].text = "File Not Found                          ";
  EXPECT_EQ(FileErrorMessageFor(table, 53).text, "File Not Found");
  EXPECT_EQ(table[0].category, 0);
}

}  // namespace
