// Sections of CM.ERR parsed into the error table, and the messages made from its entries.
#include "link/error_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr char kTwoSections[] =
    "~Omnix\r\n"
    "21 0512 05 Omnix programming failure\r\n"
    "\r\n"
    "~414 Logic\r\n"
    "~ code help cat text\r\n"
    "22 0700 03 Not blank on 414\r\n"
    "2G 0700 03 bad code column\r\n"
    "23 07x0 03 bad help column\r\n"
    "24 0700 16 category out of range\r\n"
    "FF 0001 15 0123456789012345678901234567890123456789 cut here\r\n"
    "05 0099 00\r\n"
    "   \r\n"
    "30 0700 01 after the end of the section\r\n";

TEST(ErrorFileSection, OnlyTheCurrentTypesSectionIsLoaded) {
  ErrorTable table{};
  table[0x21].text = "left over";
  ErrorSectionResult result = ParseErrorSection(kTwoSections, "414 Logic   ", table);
  EXPECT_TRUE(result.headerFound);
  EXPECT_EQ(result.parsedLines, 3);
  EXPECT_EQ(table[0x21].text, "");  // reset before loading, and not from the first section
  EXPECT_EQ(table[0x21].helpItem, 1000);
  EXPECT_EQ(table[0x22].text, "Not blank on 414");
  EXPECT_EQ(table[0x22].category, 3);
  EXPECT_EQ(table[0x22].helpItem, 700);
  EXPECT_EQ(table[0xFF].text, "0123456789012345678901234567890123456789");
  EXPECT_EQ(table[0x05].text, "");
  EXPECT_EQ(table[0x05].helpItem, 99);
  for (int code : {0x23, 0x24, 0x30}) {
    EXPECT_EQ(table[static_cast<std::size_t>(code)].text, "") << code;
    EXPECT_EQ(table[static_cast<std::size_t>(code)].category, 0) << code;
  }
}

TEST(ErrorFileSection, FirstSectionEndsAtItsBlankLine) {
  ErrorTable table{};
  ErrorSectionResult result = ParseErrorSection(kTwoSections, "Omnix", table);
  EXPECT_EQ(result.parsedLines, 1);
  EXPECT_EQ(table[33].text, "Omnix programming failure");
  EXPECT_EQ(table[33].helpItem, 512);
  EXPECT_EQ(table[33].category, 5);
  EXPECT_EQ(table[0x22].text, "");
}

TEST(ErrorFileSection, MissingSectionLeavesTheTableAlone) {
  ErrorTable table{};
  table[7].text = "kept";
  ErrorSectionResult result = ParseErrorSection(kTwoSections, "Series 6000", table);
  EXPECT_FALSE(result.headerFound);
  EXPECT_EQ(table[7].text, "kept");
  // A header with nothing parsable under it is found but gives no entries.
  result = ParseErrorSection("~Series 6000\n\n", "Series 6000", table);
  EXPECT_TRUE(result.headerFound);
  EXPECT_EQ(result.parsedLines, 0);
  // Plain LF line ends and a section running to the end of the file.
  result = ParseErrorSection("~Omnix\n21 0512 05 text", "Omnix", table);
  EXPECT_EQ(result.parsedLines, 1);
  EXPECT_EQ(table[0x21].text, "text");
}

TEST(ErrorMessages, KnownTextOrUnknownErrorResponse) {
  ErrorTable table{};
  table[0x21] = ErrorTableEntry{"Programming failure   ", 5, 512};
  ErrorMessage known = ProgrammerErrorMessage(table, 0x21, "21");
  EXPECT_EQ(known.text, "Programming failure");
  EXPECT_EQ(known.helpItem, 512);
  ErrorMessage unknown = ProgrammerErrorMessage(table, 0x3A);
  EXPECT_EQ(unknown.text, "Unknown Error Response (3A)");
  EXPECT_EQ(unknown.helpItem, 502);
  EXPECT_EQ(ProgrammerErrorMessage(table, -1, "Q!").text, "Unknown Error Response (Q!)");
}

std::string ReadShippedFile() {
  std::ifstream in(std::string(CHIPMATE_SOURCE_DIR) + "/data/CM.ERR", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped file has a section for every selectable type, and every section names errors
// of every result category and some that end a session.
TEST(ShippedErrorFile, EverySelectableTypeHasAFullSection) {
  const char* names[] = {"Omnix",
                         "Omnix Gangset",
                         "4100 Programming System",
                         "5100 Programming System",
                         "Series 6000",
                         "Series 6000LC",
                         "414 Memory",
                         "414 Logic",
                         "414 Micro",
                         "616 32-pin EPROM Module",
                         "616 40-pin EPROM Module",
                         "616 87XX Module",
                         "616 28-6870X Module",
                         "616 40-6870X Module",
                         "41B FlexPak",
                         "41B GatePak"};
  std::string file = ReadShippedFile();
  ASSERT_FALSE(file.empty());
  for (const char* name : names) {
    ErrorTable table{};
    ErrorSectionResult result = ParseErrorSection(file, name, table);
    SCOPED_TRACE(name);
    ASSERT_TRUE(result.headerFound);
    bool seen[16] = {};
    int uncategorised = 0;
    for (const ErrorTableEntry& e : table) {
      if (e.text.empty()) continue;
      seen[e.category] = true;
      if (e.category == 0) ++uncategorised;
      EXPECT_NE(e.helpItem, 1000) << e.text;
    }
    for (int category = 1; category <= 15; ++category) EXPECT_TRUE(seen[category]) << category;
    EXPECT_GT(uncategorised, 0);
  }
}

}  // namespace
