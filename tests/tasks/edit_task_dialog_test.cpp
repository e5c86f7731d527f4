// The Edit Task dialog on the cell screen, driven by scripted keys and clicks, with the
// device files of two programmer families in the program's files directory.
#include "tasks/edit_task_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalogue/catalogue_fixture.h"
#include "catalogue/type_files.h"
#include "screen/keys.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "settings/programmer_type_table.h"
#include "support/screen_dump.h"

namespace {

constexpr int kAltM = 0x3200;

// Fields of a Task whose data source is a disk file: 1 description, 2..6 devices, 7..11
// data sources, 12 data file, 13..24 the process grid (row by row), 25 programmer type,
// 26 I/O format, 27 More, 28 Save, 29 Cancel. Tab from the last device enters the data
// sources at the one set.
class EditTask : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Load(StandardCatalogue());
    FillProgrammerTypeValid(s.tables);
    std::filesystem::copy_file(std::filesystem::path(CHIPMATE_SOURCE_DIR) / "data" / "CM.ERR",
                               f.Directory() / "CM.ERR");
    DeviceFileImage series;
    series.Version("S6000 V1.00").Section("XICOR", "").Device("X28C256", "241028");
    std::ofstream out(f.Directory() / "S6000.DEV", std::ios::binary);
    out.write(reinterpret_cast<const char*>(series.bytes.data()),
              static_cast<std::streamsize>(series.bytes.size()));
    out.close();
    ASSERT_EQ(ApplyProgrammerTypeAndFiles(s), 0);
    s.run.pendingMessage.clear();
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    task().taskName = "NIGHTLY";
    task().dateStamp = "01-02-1996";
  }
  TaskRecord& task() { return s.tasks.currentTask; }
  // Runs the dialog; true when it was saved.
  bool Run() {
    const bool cancelled = EditTaskDialog(s);
    EXPECT_FALSE(f.console.ranDry) << "the script did not end the dialog\n" << Shown();
    EXPECT_EQ(s.screen.windowDepth, 1);
    EXPECT_EQ(s.screen.screenSaveDepth, 0);
    return !cancelled;
  }
  void Tabs(int count) {
    for (int i = 0; i < count; ++i) f.console.Keys({kTab});
  }
  void ClickSave() { f.console.Click(37, 22); }
  std::string Shown() const { return ScreenPicture(f.console.shown); }
  std::string Row(int row, int first = 1, int last = 80) const {
    return ScreenRow(f.console.shown, row, first, last);
  }
  // Screen rows as presented whenever the status line showed the prompt.
  void Watch(const std::string& prompt, std::vector<std::string>& rows) {
    f.console.onPresent = [prompt, &rows](const CellScreen& screen) {
      if (ScreenRow(screen, 25).find(prompt) != std::string::npos) rows = ScreenText(screen);
    };
  }

  CatalogueFixture f;
  Session& s = f.session;
};

TEST_F(EditTask, LayoutOfADiskFileTask) {
  task().description = "Nightly build";
  task().deviceNames[0] = "AMD AM27C256";
  task().dataSource = "c:\\data\\rom.hex";
  f.console.Keys({kEsc});
  EXPECT_FALSE(Run());
  EXPECT_NE(Row(1).find("Edit Task \"NIGHTLY\""), std::string::npos);
  EXPECT_EQ(Row(3, 6, 16), "Description");
  EXPECT_EQ(Row(4, 6, 45), "Nightly build" + std::string(27, ' '));
  EXPECT_EQ(Row(6, 6, 14), "Device(s)");
  EXPECT_EQ(Row(7, 6, 46), "1 AMD AM27C256" + std::string(26, ' ') + "\x19");
  EXPECT_EQ(Row(11, 6, 7), "5 ");
  EXPECT_EQ(Row(13, 6, 16), "Data Source");
  EXPECT_EQ(Row(14, 8, 44), "( ) None            ( ) Host Download");
  EXPECT_EQ(Row(15, 8, 44), "(\x07) PC Disk File    ( ) Terminal/Host");
  EXPECT_EQ(Row(16, 8, 24), "( ) Master Device");
  EXPECT_EQ(Row(18, 6, 17), "Data File   ");
  EXPECT_EQ(Row(19, 6, 20), "c:\\data\\rom.hex");
  EXPECT_EQ(Row(19, 70, 70), "\x19");
  EXPECT_EQ(Row(6, 50, 72), "Process(es)   1   2   3");
  EXPECT_EQ(Row(7, 50, 74), "Blank Check  [ ] [ ] [ ] ");
  EXPECT_EQ(Row(8, 50, 74), "Illegal Bit  [X] [ ] [ ] ");
  EXPECT_EQ(Row(9, 50, 74), "Program      [X] [ ] [ ] ");
  EXPECT_EQ(Row(10, 50, 74), "Verify       [X] [ ] [ ] ");
  EXPECT_EQ(Row(12, 50, 64), "Programmer Type");
  EXPECT_EQ(Row(13, 50, 75), "Default" + std::string(18, ' ') + "\x19");
  EXPECT_EQ(Row(15, 50, 59), "I/O Format");
  EXPECT_EQ(Row(16, 50, 75), "(91) JEDEC (full)        \x19");
  EXPECT_NE(Row(22).find("< More... >"), std::string::npos);
  EXPECT_NE(Row(22).find("< Save >"), std::string::npos);
  EXPECT_NE(Row(22).find("< Cancel >"), std::string::npos);
}

// Each field's prompt and help item, reached with Tab from the description.
TEST_F(EditTask, PromptsAndHelpItemsPerField) {
  const struct {
    int tabs;
    const char* prompt;
    int help;
  } cases[] = {
      {0, "Enter text; Tab for next item", 391},
      {1, "Enter device name or wildcard or press F2 for list", 392},
      {6, "Use arrow keys to select; Tab for next item", 393},
      {7, "Enter filename or press F2 for file selection dialog box", 394},
      {8, "Use arrows to move pointer; Space to toggle; Tab for next item", 395},
      {9, "Press F2 for list; Tab for next item", 396},
      {10, "Press F2 for list; Tab for next item", 45},
      {11, "Press Enter for more parameters", 398},
      {12, "Press Enter to save Task; Tab for next item", 13},
      {13, "Press Enter to cancel dialog; Tab for next item", 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    Tabs(c.tabs);
    f.console.Keys({kEsc});
    int help = 0;
    f.console.onPresent = [&](const CellScreen& screen) {
      if (ScreenRow(screen, 25).find(c.prompt) != std::string::npos) help = s.run.helpItem;
    };
    (void)Run();
    EXPECT_EQ(help, c.help);
  }
}

TEST_F(EditTask, SaveCopiesEveryFieldIntoTheTask) {
  task().description = "old";
  f.console.Type("  Weekly run ");
  f.console.Keys({kTab});
  f.console.Type("amd  am27c256");
  f.console.Keys({kTab});
  f.console.Type("fp 1234");
  f.console.Keys({kTab, kTab, kTab, kTab});  // devices 3 to 5 blank, into the data sources
  f.console.Keys({kDown});                   // Master Device: drawn again without a file entry
  f.console.Keys({kTab});                    // the process grid
  f.console.Keys({kSpace});                  // process 1 blank check on
  f.console.Keys({kDown, kDown, kRight, kRight, kSpace});  // process 3 program, so verify
  f.console.Keys({kEnter});
  ASSERT_TRUE(Run());
  const TaskRecord& t = task();
  EXPECT_EQ(t.description, "Weekly run");
  EXPECT_EQ(t.deviceNames[0], "AMD AM27C256");
  EXPECT_EQ(t.deviceNames[1], "F/P 1234");
  EXPECT_EQ(t.deviceNames[2], "");
  EXPECT_EQ(t.dataSource, "Master device");
  EXPECT_EQ(t.processBlankCheck, (ProcessFlags{-1, 0, 0}));
  EXPECT_EQ(t.processIllegalBitCheck, (ProcessFlags{-1, 0, 0}));
  EXPECT_EQ(t.processProgram, (ProcessFlags{-1, 0, -1}));
  EXPECT_EQ(t.processVerify, (ProcessFlags{-1, 0, -1}));
  EXPECT_EQ(t.processCount, 3);
  EXPECT_EQ(t.programmerTypeIndex, 0);
  EXPECT_EQ(t.dateStamp, "01-02-1996") << "the callers date a saved Task";
}

// Boxes only in process 3 give three processes, the first two saved empty; Verify off in a
// process with Program on clears both.
TEST_F(EditTask, ProcessGridKeepsProgramAndVerifyInStep) {
  Tabs(8);                                         // grid, process 1 blank check
  f.console.Keys({kDown, kSpace, kDown, kSpace});  // illegal bit off, program off (verify stays)
  f.console.Keys({kDown, kSpace});                 // verify off
  f.console.Keys({kRight, kRight, kSpace});        // process 3 verify on
  f.console.Keys({kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().processVerify, (ProcessFlags{0, 0, -1}));
  EXPECT_EQ(task().processProgram, (ProcessFlags{0, 0, 0}));
  EXPECT_EQ(task().processIllegalBitCheck, (ProcessFlags{0, 0, 0}));
  EXPECT_EQ(task().processCount, 3);

  task().processProgram = {-1, 0, 0};
  task().processVerify = {-1, 0, 0};
  Tabs(8);
  f.console.Keys({kDown, kDown, kDown, kSpace, kEnter});  // verify off: program goes too
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().processProgram, (ProcessFlags{0, 0, 0}));
  EXPECT_EQ(task().processVerify, (ProcessFlags{0, 0, 0}));
  EXPECT_EQ(task().processCount, 1) << "no process has a box: still one process";
}

// A single word is blanked with a message and the user put into the first blank entry; the
// entries close up, and Save is refused while an entry was illegal.
TEST_F(EditTask, DeviceEntriesAreCheckedWhenLeft) {
  f.console.Keys({kTab});
  f.console.Type("AM27C256");
  f.console.Keys({kTab, kEnter /* the message */});
  f.console.Type("ATMEL AT28C64B");
  f.console.Keys({kTab, kTab});
  f.console.Type("AMD  AM2716");
  f.console.Keys({kTab});  // entries 1 and 3 filled: 3 moves up, the user goes to entry 3
  f.console.Type("CUSTOM");
  ClickSave();  // refused: the check of the move finds CUSTOM illegal
  f.console.Keys({kEnter /* the message */});
  ClickSave();
  int messages = 0;
  f.console.onPresent = [&](const CellScreen& screen) {
    if (ScreenPicture(screen).find("Not a legal device") != std::string::npos) ++messages;
  };
  ASSERT_TRUE(Run());
  EXPECT_GE(messages, 2) << "shown for each illegal entry";
  EXPECT_EQ(task().deviceNames[0], "ATMEL AT28C64B");
  EXPECT_EQ(task().deviceNames[1], "AMD AM2716");
  EXPECT_EQ(task().deviceNames[2], "");
}

// The whole 64 characters are kept, scrolled through 38 columns; nothing is cut or marked.
TEST_F(EditTask, ADeviceEntryHoldsSixtyFourCharacters) {
  const std::string pattern = "AMD " + std::string(56, 'X') + "*";  // 61 characters
  f.console.Keys({kTab});
  f.console.Type(pattern);
  std::vector<std::string> rows;
  Watch("Enter device name", rows);
  // Enter moves from device to device and on to the data sources, where it saves.
  f.console.Keys({kEnter, kEnter, kEnter, kEnter, kEnter, kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().deviceNames[0], pattern);
  EXPECT_EQ(task().deviceNames[0].find('\x10'), std::string::npos);
}

TEST_F(EditTask, F2OnADeviceEntryPicksFromTheCatalogue) {
  Tabs(2);
  f.console.Keys({kF2});
  f.console.Type("amd");
  f.console.Keys({kEnter});
  f.console.Pause(0.1);  // the listing drops keys typed ahead of it
  f.console.Keys({kRight, kEnter /* the second AMD device */});
  ClickSave();
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().deviceNames[0], "AMD AM27C256") << "moved up over the blank first entry";
}

// A name of nine characters before the dot: "Bad file specification", blanked, the user
// stays in the entry and Save is refused; a blank entry is accepted.
TEST_F(EditTask, ABadDataFileIsBlankedAndSaveRefused) {
  Tabs(7);
  f.console.Type("abcdefghi.hex");
  f.console.Keys({kTab, kEnter /* the message */});
  f.console.Type("ninechars.hex");
  f.console.Keys({kEnter /* Save: refused */, kEnter /* the message */});
  f.console.Type("rom.hex");
  f.console.Keys({kEnter});
  int messages = 0;
  f.console.onPresent = [&](const CellScreen& screen) {
    if (ScreenPicture(screen).find("Bad file specification") != std::string::npos) ++messages;
  };
  ASSERT_TRUE(Run());
  EXPECT_GE(messages, 2);
  EXPECT_EQ(task().dataSource, "rom.hex");

  Tabs(7);
  for (int i = 0; i < 7; ++i) f.console.Keys({kDelete});
  f.console.Keys({kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().dataSource, "");
}

// Another data source draws the dialog again: the entry becomes the host command (blanked),
// the I/O format goes with None and Master Device.
TEST_F(EditTask, TheDataSourceDecidesTheFileOrCommandField) {
  task().dataSource = "rom.hex";
  Tabs(6);
  std::vector<std::string> hostRows;
  f.console.Keys({kDown, kDown});  // Master Device, then Host Download
  f.console.Keys({kTab});
  Watch("Enter text; Tab for next item", hostRows);
  f.console.Type("get rom");
  f.console.Keys({kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().dataSource, "\x01get rom");
  ASSERT_FALSE(hostRows.empty());
  EXPECT_EQ(hostRows[17].substr(5, 12), "Host Command");
  EXPECT_EQ(hostRows[18].substr(69, 1), " ") << "no file marker for a command";
  EXPECT_EQ(hostRows[14].substr(49, 10), "I/O Format");

  std::vector<std::string> noneRows;
  Tabs(6);
  f.console.Keys({kUp, kUp, kUp});  // Master Device, PC Disk File, None
  Watch("Use arrow keys", noneRows);
  f.console.Keys({kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().dataSource, "None");
  EXPECT_EQ(noneRows[17].find("Host Command"), std::string::npos);
  EXPECT_EQ(noneRows[14].find("I/O Format"), std::string::npos);
}

// A Task of another type has its type in force while the dialog is open; afterwards the
// session's type is back, and with it the set size, I/O format and status the switch changed.
TEST_F(EditTask, TheTasksTypeIsInForceOnlyWhileEditing) {
  s.options.programmerType = 10;
  ASSERT_EQ(ApplyProgrammerTypeAndFiles(s), 0);
  s.parameters.setSize = 4;
  s.parameters.ioFormat = 87;
  s.run.statusDataSource = "rom.hex";
  s.run.statusSumcheck = "1234ABCD";
  task().programmerTypeIndex = 30;
  Tabs(1);
  f.console.Keys({kF2});
  std::string listed;
  f.console.onPresent = [&](const CellScreen& screen) {
    if (listed.empty() && ScreenPicture(screen).find("Select Device") != std::string::npos)
      listed = ScreenPicture(screen);
  };
  f.console.Keys({kEsc, kEsc});
  EXPECT_FALSE(Run());
  EXPECT_NE(listed.find("XICOR"), std::string::npos) << "the Task type's device list";
  EXPECT_NE(Shown().find("Series 6000"), std::string::npos);
  EXPECT_EQ(s.options.programmerType, 10);
  EXPECT_EQ(s.parameters.setSize, 4);
  EXPECT_EQ(s.parameters.ioFormat, 87);
  EXPECT_EQ(s.run.statusDataSource, "rom.hex");
  EXPECT_EQ(s.run.statusSumcheck, "1234ABCD");
  EXPECT_NE(s.catalogue.manufacturers[0].name.find("OMNIX"), std::string::npos);
}

// F2 on the type lists the types with "Default" first; the choice redraws the dialog with its
// device list and is saved.
TEST_F(EditTask, ChoosingAnotherTypeRedrawsAndIsSaved) {
  Tabs(9);
  f.console.Keys({kF2, kHome, kEnter});  // "Default"
  f.console.Keys({kF2});
  f.console.Keys({kDown, kDown, kDown, kDown, kDown, kEnter});  // Series 6000
  f.console.Keys({kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().programmerTypeIndex, 30);
  EXPECT_EQ(s.options.programmerType, 5);
}

TEST_F(EditTask, IoFormatListShowsTheChoiceWithATwoDigitCode) {
  Tabs(10);
  f.console.Keys({kF2, kHome, kEnter});
  std::vector<std::string> rows;
  Watch("Press F2 for list", rows);
  f.console.Keys({kEnter});
  ASSERT_TRUE(Run());
  EXPECT_NE(task().ioFormat, 91);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[15].substr(49, 1), "(");
  EXPECT_EQ(rows[15].substr(52, 2), ") ") << "two digits: " << rows[15];
}

// Alt-M from any field: the list offers what the type has; the sumcheck is typed in hex.
TEST_F(EditTask, MoreTaskParametersOnTheTasksOwnFields) {
  f.console.Keys({kAltM});
  std::string menu;
  f.console.onPresent = [&](const CellScreen& screen) {
    if (menu.empty() && ScreenPicture(screen).find("More Task Parameters") != std::string::npos)
      menu = ScreenPicture(screen);
  };
  f.console.Keys({kEnd, kEnter});
  f.console.Type("12abxz");
  f.console.Keys({kEnter, kTab /* from More to Save */, kEnter});
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().dataSumcheck, "12AB");
  EXPECT_NE(menu.find("General Parameters..."), std::string::npos);
  EXPECT_NE(menu.find("Memory Parameters..."), std::string::npos);
  EXPECT_NE(menu.find("Data Sumcheck..."), std::string::npos);
}

// Set size 12 typed for a gang Task is corrected to 8 before OK takes it.
TEST_F(EditTask, ATasksSetSizeStaysWithinEight) {
  task().programmerTypeIndex = 10;
  f.console.Keys({kAltM, kDown, kEnter});  // Memory Parameters
  f.console.Type("12");
  f.console.Keys({kEnter /* corrected */, kEnter /* OK */, kTab, kEnter /* Save */});
  ASSERT_TRUE(Run());
  EXPECT_EQ(task().setSize, 8);
}

// Cancel after the General parameters were opened: nothing copied back, the fields edited
// there stay in currentTask, and no Task counts as loaded.
TEST_F(EditTask, CancelAfterMoreLeavesTheTaskNotLoaded) {
  s.run.currentTaskName = "NIGHTLY";
  s.run.statusSumcheck = "1234ABCD";
  task().description = "kept";
  f.console.Type("changed");
  f.console.Keys({kAltM, kEnter /* General */, kEnter /* OK */, kEsc});
  EXPECT_FALSE(Run());
  EXPECT_EQ(task().description, "kept");
  EXPECT_EQ(s.run.currentTaskName, "");
  EXPECT_EQ(s.run.statusSumcheck, "?");
}

}  // namespace
