/*
 * Runs ValidateFileName over one table of names, once with the error box asked for and once
 * without. The function gets the name by reference and may rewrite it, so the table holds both the
 * input and the text expected afterwards. In the table, accepted names come back in small letters,
 * with backslashes for slashes and with the required extension added when they had none.
 */
#include "screen/file_name_check.h"

#include <gtest/gtest.h>

#include "support/test_session.h"

namespace {

// The first three members go into the check, the others are what must come out.
struct Case {
  // A std::string and not a char pointer, so that a name with a zero byte inside keeps its full
  // length.
  std::string name;
  // Empty when no extension is required.
  std::string extension;
  // Allows wildcards in the file part only: a '?' in a directory is refused even when this is
  // true.
  bool wildcards;
  bool valid;
  std::string after;    // the name as the check leaves it
  std::string message;  // empty when no box is shown
  // Goes with the message: 511 file, 512 path, 513 drive, 514 extension, and 0 when there is none.
  int16_t helpItem;
};

// Many rows come in pairs on either side of a limit: "abcdefgh.ijk" has 8 + 3 characters and
// passes, while "abcdefghi" and "abcdefgh.ijkl" have one too many. Likewise "jobs" gains ".tsk",
// but "my.txt" is refused rather than given a second extension.
const Case kCases[] = {
    {"C:\\DATA\\MY.TSK", ".tsk", false, true, "c:\\data\\my.tsk", "", 0},
    {"c:\\data\\my", ".tsk", false, true, "c:\\data\\my.tsk", "", 0},
    {"my.txt", ".tsk", false, false, "my.txt", "Filename must end with \".tsk\"", 514},
    {"jobs", ".tsk", false, true, "jobs.tsk", "", 0},
    {"abcdefghijk", "", false, false, "abcdefghijk", "Bad file specification", 511},
    {"abcdefgh.ijk", "", false, true, "abcdefgh.ijk", "", 0},
    {"abcdefgh.ijkl", "", false, false, "abcdefgh.ijkl", "Bad file specification", 511},
    {"abcdefghi", "", false, false, "abcdefghi", "Bad file specification", 511},
    {"a+b.dat", "", false, false, "a+b.dat", "Bad file specification", 511},
    {"a.b.c", "", false, false, "a.b.c", "Bad file specification", 511},
    {".dat", "", false, false, ".dat", "Bad file specification", 511},
    {"my file", "", false, false, "my file", "Bad file specification", 511},
    {"c:\\da?a\\x.dat", "", true, false, "c:\\da?a\\x.dat", "Bad path specification", 512},
    {"c:\\data\\*.dat", "", true, true, "c:\\data\\*.dat", "", 0},
    {"c:\\data\\*.dat", "", false, false, "c:\\data\\*.dat", "Bad file specification", 511},
    {"1:\\x.dat", "", false, false, "1:\\x.dat", "Bad DOS drive specifier", 513},
    {"..\\..\\x.dat", "", false, true, "..\\..\\x.dat", "", 0},
    {"\\work\\.\\x", "", false, true, "\\work\\.\\x", "", 0},
    {"c:\\data\\..", "", false, false, "c:\\data\\..", "Bad file specification", 511},
    {"c:\\data\\", "", false, false, "c:\\data\\", "Bad file specification", 511},
    {"c:\\toolongdir\\x", "", false, false, "c:\\toolongdir\\x", "Bad path specification", 512},
    {"a:x", "", false, true, "a:x", "", 0},
    {"\\a", "", false, true, "\\a", "", 0},
    {"a:", "", false, false, "a:", "Bad file specification", 511},
    {"", "", false, false, "", "Bad file specification", 511},
    {"/home/ann/fw.hex", "", false, true, "\\home\\ann\\fw.hex", "", 0},
    {"d:/x/y.hex", ".hex", false, true, "d:\\x\\y.hex", "", 0},
    // Control characters name no DOS file (a CM.SET field of ESC and BEL would otherwise
    // create such a file), in a file part or a directory part, with wildcards or without.
    {"run\x1b.log", "", false, false, "run\x1b.log", "Bad file specification", 511},
    {std::string("a\0b.log", 7), "", false, false, std::string("a\0b.log", 7),
     "Bad file specification", 511},
    {"*\x07.hex", "", true, false, "*\x07.hex", "Bad file specification", 511},
    {"c:\\d\x7f\\x.dat", "", false, false, "c:\\d\x7f\\x.dat", "Bad path specification", 512},
    {"a\x7f", "", false, false, "a\x7f", "Bad file specification", 511},
    {"caf\xe9.dat", "", false, true, "caf\xe9.dat", "", 0},
};

TEST(ValidateFileName, AppliesTheDosRulesAndShowsTheFirstFault) {
  for (const Case& c : kCases) {
    SCOPED_TRACE("name [" + c.name + "] extension [" + c.extension + "]");
    // A new session for each row, so that no message or help item from the row before is left to
    // be seen.
    TestSession t;
    // A copy, because the check writes into its argument and the table is constant.
    std::string name = c.name;
    EXPECT_EQ(ValidateFileName(t.session, name, c.extension, c.wildcards, true), c.valid);
    EXPECT_EQ(name, c.after);
    EXPECT_EQ(t.session.run.pendingMessage, c.message);
    EXPECT_EQ(t.session.run.helpItem, c.helpItem);
  }
}

// The verdict must be the same as with the box; only the message and the help item stay unset.
TEST(ValidateFileName, ShowsNothingWhenAskedNotTo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE("name [" + c.name + "]");
    TestSession t;
    std::string name = c.name;
    EXPECT_EQ(ValidateFileName(t.session, name, c.extension, c.wildcards, false), c.valid);
    EXPECT_EQ(t.session.run.pendingMessage, "");
    EXPECT_EQ(t.session.run.helpItem, 0);
  }
}

}  // namespace
