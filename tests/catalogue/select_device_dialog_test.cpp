// The Select Device dialog on the cell screen, driven by scripted keys and clicks.
#include "catalogue/select_device_dialog.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_fixture.h"
#include "link/serial_ports.h"
#include "screen/keys.h"
#include "screen/window_stack.h"
#include "support/fake_serial_device.h"
#include "support/screen_dump.h"

namespace {

// What a caller hands in and gets back. The dialog changes name, code and variant in place, so
// they start with recognisable values that show whether it wrote to them.
struct Selected {
  int status = 0;
  std::string name = "OLD NAME";
  std::string code = "OLDC";
  int16_t variant = 0;
};

class SelectDevice : public ::testing::Test {
 protected:
  // The full-screen window has to be open before the cells are copied, because the copy is what
  // the screen must look like again once the dialog has closed.
  void SetUp() override {
    f.Load(StandardCatalogue());
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    before = s.cells;
  }
  // The script must be queued before this is called, since the dialog runs to its end here. ranDry
  // means that the keys ran out while it still wanted input, as when a message box took a key
  // meant for the dialog.
  Selected Run(SelectMode mode = SelectMode::kMenu, const std::string& initial = "",
               int16_t variant = 0) {
    Selected out;
    out.variant = variant;
    out.status = SelectDeviceDialog(s, mode, initial, out.name, out.code, out.variant);
    EXPECT_FALSE(t.console.ranDry) << "the script did not end the dialog";
    return out;
  }
  void ExpectClosedCleanly() {
    EXPECT_EQ(s.screen.windowDepth, 1);
    EXPECT_EQ(s.screen.screenSaveDepth, 0);
    EXPECT_TRUE(s.cells.cells == before.cells);
  }
  // A listing drops the keys typed ahead of it, so the script goes on after a pause.
  void Listed() { t.console.Pause(0.1); }
  // The dialog as last presented, with the frame characters as ASCII.
  std::string Shown() const { return ScreenPicture(t.console.shown); }

  CatalogueFixture f;
  CatalogueFixture& t = f;
  Session& s = f.session;
  CellScreen before;
};

TEST_F(SelectDevice, TypingANameChoosesIt) {
  t.console.Type("amd  am27c512");
  t.console.Keys({kEnter});
  const Selected out = Run();
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.name, "AMD AM27C512");
  EXPECT_EQ(out.code, "162028");
  EXPECT_EQ(out.variant, 0);
  ExpectClosedCleanly();
}

TEST_F(SelectDevice, TheWindowShowsTheFileVersionAndTheManufacturers) {
  t.console.Keys({kEsc});
  (void)Run();
  const std::vector<std::string> rows = ScreenText(t.console.shown);
  EXPECT_EQ(rows[3].substr(4, 72).find("Select Device") != std::string::npos, true);
  EXPECT_EQ(ScreenRow(t.console.shown, 6, 8, 47), "Device file:  Omnix- Version OMNIX V4.20");
  EXPECT_EQ(ScreenRow(t.console.shown, 10, 8, 20), "Manufacturers");
  // Four columns of 16 characters fill screen columns 9 to 72, and the fifth section goes to the
  // next row. All five fit, so there is no More button.
  EXPECT_EQ(ScreenRow(t.console.shown, 12, 9, 72),
            "CUSTOM          AMD             AMIC            ATMEL           ");
  EXPECT_EQ(ScreenRow(t.console.shown, 13, 9, 24), "PATTERNS        ");
  EXPECT_NE(ScreenRow(t.console.shown, 21).find("< Manufacturers >"), std::string::npos);
  EXPECT_EQ(ScreenRow(t.console.shown, 21).find("< More >"), std::string::npos);
  EXPECT_EQ(ScreenRow(t.console.shown, 25, 2, 53),
            "Enter device name or wildcard; Tab to pick from list");
}

TEST_F(SelectDevice, PickingAManufacturerThenADevice) {
  // Tab goes from the entry field to the list, which starts on CUSTOM, and Right moves on to AMD.
  t.console.Keys({kTab, kRight, kEnter});  // AMD
  Listed();
  t.console.Keys({kRight, kEnter});  // its second device
  const Selected out = Run();
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.name, "AMD AM27C256");
  EXPECT_EQ(out.code, "152028");
  ExpectClosedCleanly();
}

TEST_F(SelectDevice, AManufacturerPrefixListsBareNamesAndTheListFillsTheEntry) {
  // AT fits ATMEL alone, so the heading gives the full name and the list leaves it out, while the
  // entry field is filled with both section and device.
  t.console.Type("AT");
  t.console.Keys({kEnter});
  Listed();
  t.console.Keys({kEsc});
  (void)Run();
  EXPECT_EQ(ScreenRow(t.console.shown, 10, 8, 24), "Devices for ATMEL");
  EXPECT_EQ(ScreenRow(t.console.shown, 12, 9, 16), "AT28C64B");
  EXPECT_NE(ScreenRow(t.console.shown, 8).find("ATMEL AT28C64B"), std::string::npos);
}

TEST_F(SelectDevice, ABeginningOfANameListsWhatStartsWithIt) {
  t.console.Type("AMD AM27C");
  t.console.Keys({kEnter});
  Listed();
  t.console.Keys({kDown, kEnter});
  const Selected out = Run();
  EXPECT_EQ(out.name, "AMD AM27C256");  // 4 columns: Down stays in the one row
}

TEST_F(SelectDevice, ADoubleClickPicksAListEntry) {
  t.console.Type("AMD");
  t.console.Keys({kEnter});
  Listed();
  // List columns are 16 wide from screen column 9, so the second runs from 25 to 40.
  t.console.Click(26, 12);  // second column of the list
  t.console.Click(26, 12);
  const Selected out = Run();
  EXPECT_EQ(out.name, "AMD AM27C256");
}

TEST_F(SelectDevice, FamilyPinoutCodes) {
  // The four digits become the code, the name takes the form F/P 1234, and the variant handed in
  // as 2 goes back to 0. Five digits are refused below.
  t.console.Type("FP 1234");
  t.console.Keys({kEnter});
  Selected out = Run(SelectMode::kMenu, "", 2);
  EXPECT_EQ(out.name, "F/P 1234");
  EXPECT_EQ(out.code, "1234");
  EXPECT_EQ(out.variant, 0);

  t.console.Type("FP 12345");
  t.console.Keys({kEnter, kEnter /* the error box */, kEsc});
  out = Run();
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(out.name, "OLD NAME");
  ExpectClosedCleanly();
}

TEST_F(SelectDevice, CancelLeavesEverythingUnchanged) {
  const std::vector<std::vector<int>> scripts = {
      {kEsc}, {kTab, kTab, kTab, kTab, kEnter},  // entry, list, Manufacturers, OK, Cancel
  };
  for (const auto& keys : scripts) {
    // An existing device is typed first, so that a cancel which still took the text would show up
    // in name and code.
    t.console.Type("AMD AM27C512");
    for (int key : keys) t.console.Keys({key});
    const Selected out = Run(SelectMode::kMenu, "AMD AM2716", 0);
    EXPECT_EQ(out.status, -1);
    EXPECT_EQ(out.name, "OLD NAME");
    EXPECT_EQ(out.code, "OLDC");
    EXPECT_EQ(out.variant, 0);
    ExpectClosedCleanly();
  }
}

TEST_F(SelectDevice, FailedSearchesReturnToTheManufacturers) {
  t.console.Type("AMD NOPE");
  t.console.Keys({kEnter, kEnter /* "Device not found" */, kEsc});
  (void)Run();
  EXPECT_EQ(ScreenRow(t.console.shown, 10, 8, 20), "Manufacturers");
  EXPECT_NE(Shown().find("CUSTOM"), std::string::npos);
}

TEST_F(SelectDevice, AltMBringsTheManufacturersBack) {
  t.console.Type("AMD");
  t.console.Keys({kEnter});
  Listed();
  // 0x3200 is Alt+M as the BIOS gives it, scan code 0x32 with no character.
  t.console.Keys({0x3200, kEsc});
  (void)Run();
  EXPECT_EQ(ScreenRow(t.console.shown, 10, 8, 20), "Manufacturers");
  EXPECT_EQ(ScreenRow(t.console.shown, 8, 22, 30), std::string(9, ' '));
}

TEST_F(SelectDevice, MoreContinuesTheListingOfTheTypedText) {
  f.Load(DeviceFileImage{}.Version("V").Section("BIG").Devices("D", 700));
  t.console.Type("BIG D*");
  t.console.Keys({kEnter});  // 500 entries, the list current
  Listed();
  // By now the list has put its current entry in the entry field, so More has to go on from the
  // text searched for, BIG D*, and not from the text on show.
  t.console.Keys({kTab, kEnter});  // "< More >"
  Listed();
  t.console.Keys({kEnter});  // the first entry of the second page
  const Selected out = Run();
  EXPECT_EQ(out.name, "BIG D501");
  EXPECT_EQ(out.code, "100501");
}

TEST_F(SelectDevice, KeywordsInTaskModesAreReturnedAsTyped) {
  t.console.Type("EXTENDED_ALG");
  t.console.Keys({kEnter});
  // In menu mode this keyword opens the programmer's list; a task keeps the keyword itself, so
  // code and variant stay as they were.
  const Selected out = Run(SelectMode::kTaskEntry, "", 2);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.name, "EXTENDED_ALG");
  EXPECT_EQ(out.code, "OLDC");
  EXPECT_EQ(out.variant, 2);
}

TEST_F(SelectDevice, ReplaceModeTitleAndEmptyEntry) {
  s.capabilities.algorithmFlag = kTrue;
  // The device handed in goes into the title, and the entry field starts empty. With algorithmFlag
  // set, EXTENDED_ALG takes the first place in the list, where CUSTOM stands otherwise.
  t.console.Keys({kEsc});
  (void)Run(SelectMode::kReplaceInTask, "AMD AM2716", 1);
  EXPECT_NE(ScreenRow(t.console.shown, 4).find("Replace Device AMD AM2716 in Task"),
            std::string::npos);
  EXPECT_EQ(ScreenRow(t.console.shown, 8, 22, 33), std::string(12, ' '));
  EXPECT_EQ(ScreenRow(t.console.shown, 12, 9, 20), "EXTENDED_ALG");
}

// Variant 2 stands for KEEP_CURRENT, which takes the place of the device name in the entry field.
TEST_F(SelectDevice, AlgorithmVariantStartsOnItsKeyword) {
  s.capabilities.algorithmFlag = kTrue;
  t.console.Keys({kEsc});
  (void)Run(SelectMode::kMenu, "AMD AM27C256", 2);
  EXPECT_NE(ScreenRow(t.console.shown, 8).find("KEEP_CURRENT"), std::string::npos);
}

TEST_F(SelectDevice, AlgorithmListsAreRefusedInSimulationMode) {
  s.run.simulationMode = kTrue;
  t.console.Type("KEEP_CURRENT");
  t.console.Keys({kEnter, kEnter /* the refusal */, kEsc});
  const Selected out = Run();
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(s.run.helpItem, 21);
  EXPECT_EQ(ScreenRow(t.console.shown, 10, 8, 20), "Manufacturers");
}

TEST_F(SelectDevice, NoCatalogueNoDialog) {
  s.run.deviceListsPresent = kFalse;
  t.console.Keys({kEnter});  // the error box
  const Selected out = Run();
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(s.run.helpItem, 567);
  EXPECT_NE(ScreenPicture(t.console.shown).find("Device file not loaded"), std::string::npos);
  EXPECT_EQ(s.screen.windowDepth, 1);
}

TEST_F(SelectDevice, TheMenuCommandLeavesTheTaskWhenTheDeviceChanges) {
  s.options.deviceName = "AMD AM2716";
  s.run.familyPinoutCode = "110024";
  s.run.currentTaskName = "NIGHTLY";
  s.run.statusDataSource = "data.hex";
  s.run.statusSumcheck = "1234ABCD";
  // A cancelled dialog must leave the task and the status values alone. Only the second run, which
  // takes another device, clears the task name and puts ? for data source and sumcheck, since
  // those belonged to the former device.
  t.console.Keys({kEsc});
  SelectDeviceCommand(s);
  EXPECT_EQ(s.run.currentTaskName, "NIGHTLY");
  EXPECT_EQ(s.run.statusSumcheck, "1234ABCD");

  t.console.Type("AMIC A29010");
  t.console.Keys({kEnter});
  SelectDeviceCommand(s);
  EXPECT_EQ(s.options.deviceName, "AMIC A29010");
  EXPECT_EQ(s.run.familyPinoutCode, "3710");
  EXPECT_EQ(s.run.currentTaskName, "");
  EXPECT_EQ(s.run.statusDataSource, "?");
  EXPECT_EQ(s.run.statusSumcheck, "?");
}

// The programmer's extended algorithm list, fetched over a scripted serial line.
TEST_F(SelectDevice, ExtendedAlgorithmsComeFromTheProgrammer) {
  // The peer is local to this test, so it is destroyed before the fixture and its session; the
  // ports therefore have to be shut down in the test body.
  FakeSerialPeer peer{&t.clock};
  peer.Attach(s.link);
  InitSerialPorts(s);
  s.run.errorFileStatus = -1;
  s.capabilities.deviceListWidth = 8;
  peer.Reply("U\r", ">\r\n");
  peer.Reply("14D]\r", ">\r\n");
  peer.Reply("40]\r",
             "Texas Instruments:001\r\nTMS27C256:1ABC2DEF\r\nTMS27C512*:10001002\r\n>\r\n");
  peer.Reply("04D]\r", ">\r\n");
  t.console.Type("EXTENDED_ALG");
  t.console.Keys({kEnter});
  // The keys wait for the list's title, because the exchange with the programmer comes before it
  // and a fixed pause could end too soon.
  t.console.KeysWhenShown("Extended Algorithms", {kDown, kEnter});
  const Selected out = Run();
  EXPECT_EQ(out.status, 0);
  // Names from the programmer follow the same rules as stored ones: blanks become _, letters
  // become capitals and the star becomes #.
  EXPECT_EQ(out.name, "TEXAS_INSTRUMENTS TMS27C512#");
  EXPECT_EQ(out.code, "000002");
  EXPECT_EQ(out.variant, 1);
  EXPECT_NE(peer.written.find("04D]\r"), std::string::npos);
  ExpectClosedCleanly();
  ShutDownSerialPorts(s);  // the ports go before the peer they talk to
}

}  // namespace
