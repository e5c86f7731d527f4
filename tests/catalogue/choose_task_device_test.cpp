// Choosing the device of a Task from its entries, on the cell screen with scripted keys.
#include "catalogue/choose_task_device.h"

#include <gtest/gtest.h>

#include <array>

#include "catalogue/catalogue_fixture.h"
#include "screen/keys.h"
#include "screen/window_stack.h"
#include "support/screen_dump.h"

namespace {

using Entries = std::array<std::string, 5>;

// Runs ChooseTaskDevice against a real session whose keys are scripted and whose screen is kept in
// memory. SetUp loads the standard catalogue and plants an old device, so a refused choice can be
// recognised by the old values still being there. Run makes the call and also checks that the
// screen and window stack are back as they were. Keys must be queued before Run, because the
// choice reads them while it is running.
class ChooseDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Load(StandardCatalogue());
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    s.options.deviceName = "OLD NAME";
    s.run.familyPinoutCode = "OLDC";
    s.options.deviceVariant = 2;
    // Taken after the window is opened, so the comparison in Run expects that window to remain.
    before = s.cells;
  }
  int Run(const Entries& entries) {
    const int status = ChooseTaskDevice(s, entries, "NIGHTLY");
    // A box that opens unexpectedly asks for keys the script does not have, and this check then
    // fails.
    EXPECT_FALSE(f.console.ranDry) << "the script did not end the choice";
    // The one window left is the one SetUp opened; the choice must close its own.
    EXPECT_EQ(s.screen.windowDepth, 1);
    EXPECT_EQ(s.screen.screenSaveDepth, 0);
    for (int row = 1; row <= 24; ++row)  // the status line keeps the last prompt
      EXPECT_EQ(ScreenRow(s.cells, row), ScreenRow(before, row)) << "row " << row;
    return status;
  }
  void ExpectDevice(const std::string& name, const std::string& code, int variant) {
    EXPECT_EQ(s.options.deviceName, name);
    EXPECT_EQ(s.run.familyPinoutCode, code);
    EXPECT_EQ(s.options.deviceVariant, variant);
  }
  // Reads the last screen presented to the console, not the session's cells. That is how a test
  // can still examine a box after Run has found the cells restored.
  std::string Shown() const { return ScreenPicture(f.console.shown); }
  // A row of the pick window's list as presented (screen row 9 is its first row).
  std::string ListRow(int row) const { return ScreenRow(f.console.shown, 9 + row, 12, 69); }

  // Must be declared before s, which refers to the session inside it.
  CatalogueFixture f;
  Session& s = f.session;
  CellScreen before;
};

// One plain entry needs no window: it is looked up, or taken as a family/pinout code.
TEST_F(ChooseDevice, OnePlainEntryIsTheDeviceWithoutAWindow) {
  // Position among the five entries does not matter, and outer blanks are dropped from the name.
  // The last case names a device the AMD section does not hold, so the old name, code and variant
  // must survive.
  const struct {
    Entries entries;
    int status;
    const char* name;
    const char* code;
    int variant;
  } cases[] = {
      {{"", "  AMD AM27C512 ", "", "", ""}, 0, "AMD AM27C512", "162028", 0},
      {{"AMI A29010"}, 0, "AMI A29010", "3710", 0},  // a manufacturer prefix finds AMIC
      {{"F/P 1234"}, 0, "F/P 1234", "1234", 0},
      {{"", "", "", "", "AMD AM2764"}, -1, "OLD NAME", "OLDC", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Planted again for each case, since a successful one overwrites all three values.
    s.options.deviceName = "OLD NAME";
    s.run.familyPinoutCode = "OLDC";
    s.options.deviceVariant = 2;
    if (c.status != 0) f.console.Keys({kEnter});  // the error box
    EXPECT_EQ(Run(c.entries), c.status);
    ExpectDevice(c.name, c.code, c.variant);
    EXPECT_EQ(Shown().find("Select a Device"), std::string::npos);
    if (c.status != 0) {
      EXPECT_NE(Shown().find("Device specified in TASK not found"), std::string::npos);
      EXPECT_EQ(s.run.helpItem, 587);
    }
  }
}

// Plain entries as they are, patterns by a search from their manufacturer's section, the
// repeated entry once; two columns of 29 while every entry fits.
TEST_F(ChooseDevice, ThePickWindowOffersPlainEntriesAndWhatPatternsMatch) {
  // The list fills across and then down, so Right moves from the first entry to the second, AMD
  // AM27C256. The pattern "* *C5?" allows one character after C5, so it takes 27C56 but not
  // AM27C512.
  f.console.Keys({kRight, kEnter});
  EXPECT_EQ(Run({"ATMEL AT28C64B", "AM AM27C*", "ATMEL AT28C64B", "", "* *C5?"}), 0);
  ExpectDevice("AMD AM27C256", "152028", 0);
  EXPECT_NE(ScreenRow(f.console.shown, 6).find("Select a Device for Task \"NIGHTLY\""),
            std::string::npos);
  EXPECT_EQ(ListRow(0), "ATMEL AT28C64B               AMD AM27C256                 ");
  EXPECT_EQ(ListRow(1), "AMD AM27C512                 PATTERNS 27C56               ");
  EXPECT_EQ(ListRow(2), std::string(58, ' '));
  EXPECT_NE(ScreenRow(f.console.shown, 20).find("< OK >"), std::string::npos);
  EXPECT_EQ(ScreenRow(f.console.shown, 25, 2, 60),
            "Use arrows to highlight; Enter to select; Tab for next item");
  EXPECT_EQ(s.run.helpItem, 400);
}

TEST_F(ChooseDevice, AnEntryLongerThan29CharactersGivesOneWideColumn) {
  // Replaces the catalogue from SetUp. The 25-letter manufacturer, a blank and PART1 make 31
  // characters, too long for a column of 29, so the row becomes one column of 58.
  f.Load(DeviceFileImage{}
             .Version("V")
             .Section("AVERYLONGMANUFACTURERNAME")
             .Device("PART1", "1")
             .Device("PART2", "2"));
  f.console.Keys({kDown, kTab, kEnter});  // "< OK >" takes the highlighted entry
  EXPECT_EQ(Run({"AVERY PART*"}), 0);
  ExpectDevice("AVERYLONGMANUFACTURERNAME PART2", "2", 0);
  EXPECT_EQ(ListRow(0), "AVERYLONGMANUFACTURERNAME PART1" + std::string(27, ' '));
  EXPECT_EQ(ListRow(1), "AVERYLONGMANUFACTURERNAME PART2" + std::string(27, ' '));
}

TEST_F(ChooseDevice, LeavingThePickWindowChoosesNothing) {
  // Two plain entries are enough to open the window. It is left once with Esc and once through the
  // button after "< OK >", which the second Tab reaches.
  for (const std::vector<int>& keys :
       {std::vector<int>{kEsc}, std::vector<int>{kTab, kTab, kEnter}}) {
    for (int key : keys) f.console.Keys({key});
    EXPECT_EQ(Run({"AMD AM2716", "AMIC A29010"}), -1);
    ExpectDevice("OLD NAME", "OLDC", 2);
  }
}

TEST_F(ChooseDevice, PatternsThatMatchNothingAreReported) {
  // Closes the error box. One pattern fails on the device name and the other on the manufacturer,
  // and together they give a single report.
  f.console.Keys({kEnter});
  EXPECT_EQ(Run({"AMD NOPE*", "ZILOG *"}), -1);
  EXPECT_NE(Shown().find("Device specified in TASK not found"), std::string::npos);
  ExpectDevice("OLD NAME", "OLDC", 2);
}

// 450 matches: the warning, then a list of the first 400.
TEST_F(ChooseDevice, TheListStopsAt400EntriesWithAWarning) {
  f.Load(DeviceFileImage{}.Version("V").Section("BIG").Devices("D", 450));
  // The keys wait until the warning is on screen, because type-ahead is dropped before it opens.
  // Enter closes it, End goes to the last entry and Enter picks it: D400, with code 100000 + 400.
  f.console.KeysWhenShown("Warning: device display limit reached", {kEnter, kEnd, kEnter});
  EXPECT_EQ(Run({"BIG D*"}), 0);
  ExpectDevice("BIG D400", "100400", 0);
  EXPECT_EQ(s.run.helpItem, 400) << "back to the window's help after the warning";
}

TEST_F(ChooseDevice, NoEntriesOpenTheSelectDeviceDialog) {
  f.console.Type("AMD AM2716");
  f.console.Keys({kEnter});
  EXPECT_EQ(Run({}), 0);
  ExpectDevice("AMD AM2716", "110024", 0);

  f.console.Keys({kEsc});
  // Differs from the 0 left by the first choice, so the check after Esc shows that the variant was
  // not touched. The entry holding one blank counts as no entry.
  s.options.deviceVariant = 1;
  EXPECT_EQ(Run({"", " "}), -1);
  EXPECT_NE(Shown().find("Select Device"), std::string::npos);
  ExpectDevice("AMD AM2716", "110024", 1);
}

TEST_F(ChooseDevice, AMissingDeviceFileChoosesNothing) {
  // The catalogue was already loaded by SetUp, so this shows that the choice still needs the file
  // on disk.
  f.RemoveDeviceFile();
  f.console.Keys({kEnter});
  EXPECT_EQ(Run({"AMD AM2716"}), -1);
  EXPECT_NE(Shown().find("Device file OMNIX.DEV not found"), std::string::npos);
  ExpectDevice("OLD NAME", "OLDC", 2);
}

}  // namespace
