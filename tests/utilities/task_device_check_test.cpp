// The Task file device check against a task database on disk and the device files of two
// programmer families, answered through boxes as they appear on the cell screen.
#include "utilities/task_device_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalogue/catalogue_fixture.h"
#include "catalogue/type_files.h"
#include "screen/keys.h"
#include "screen/window_stack.h"
#include "settings/programmer_type_table.h"
#include "support/screen_dump.h"
#include "tasks/task_database.h"
#include "tasks/task_record_codec.h"

namespace {

std::vector<int> KeysOf(const std::string& text) {
  return std::vector<int>(text.begin(), text.end());
}

TaskRecord Task(const std::string& name, std::vector<std::string> devices, int16_t type = 0) {
  TaskRecord task;
  task.taskName = name;
  task.dateStamp = "01-02-1996";
  for (std::size_t k = 0; k < devices.size(); ++k) task.deviceNames[k] = devices[k];
  task.programmerTypeIndex = type;
  return task;
}

class DeviceCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Load(StandardCatalogue());
    FillProgrammerTypeValid(s.tables);
    std::filesystem::copy_file(std::filesystem::path(CHIPMATE_SOURCE_DIR) / "data" / "CM.ERR",
                               f.Directory() / "CM.ERR");
    DeviceFileImage series;
    series.Version("S6000 V1.00").Section("XICOR", "").Device("X28C256", "241028");
    Install("S6000.DEV", series.bytes);
    ASSERT_EQ(ApplyProgrammerTypeAndFiles(s), 0);
    s.run.pendingMessage.clear();
    s.options.taskDatabaseFile = DosDirectory(f.Directory()) + "cm.tsk";
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
    f.console.onPresent = [this](const CellScreen& screen) {
      const bool shown = ScreenPicture(screen).find("Replace Device") != std::string::npos;
      if (shown && !replaceShown) ++replaceDialogs;
      replaceShown = shown;
    };
  }
  void Install(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(f.Directory() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void Add(const TaskRecordBytes& bytes) {
    ASSERT_TRUE(OpenTaskDatabase(s));
    ASSERT_EQ(InsertTask(s, bytes), TaskWrite::kWritten);
    CloseTaskDatabase(s);
  }
  void Add(const TaskRecord& task) { Add(EncodeTaskRecord(task)); }
  std::string File() const {
    std::ifstream in(f.Directory() / "cm.tsk", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The record of the Task of that name as the file holds it.
  std::string Record(const std::string& name) const {
    const std::string bytes = File();
    for (std::size_t at = 6000; at + 1000 <= bytes.size(); at += 1000)
      if (bytes.compare(at, name.size(), name) == 0 && bytes[at + name.size()] == ' ')
        return bytes.substr(at, 1000);
    return {};
  }
  static std::string Entry(const std::string& record, int k) {
    std::string text = record.substr(static_cast<std::size_t>(297 + 64 * k), 64);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // The Replace Device dialog answered with a device typed in, when it shows the text.
  void ReplaceWith(const std::string& shownText, const std::string& device) {
    std::vector<int> keys = KeysOf(device);
    keys.push_back(kEnter);
    f.console.KeysWhenShown(shownText, keys);
  }
  void Run() {
    CheckTaskDevices(s);
    EXPECT_FALSE(f.console.ranDry) << "a box was left unanswered\n"
                                   << ScreenPicture(f.console.shown);
    EXPECT_EQ(s.screen.windowDepth, 1);
  }
  std::string Shown() const { return ScreenPicture(f.console.shown); }

  CatalogueFixture f;
  Session& s = f.session;
  int replaceDialogs = 0;
  bool replaceShown = false;
};

// Found devices, patterns, family/pinout codes and the keywords: nothing asked or written.
TEST_F(DeviceCheck, EverythingFoundWritesNothing) {
  Add(Task("ONE", {"AMD AM27C256", "AM* 27C*", "F/P 1234", "EXTENDED_ALG", "KEEP_CURRENT"}));
  Add(Task("TWO", {"XICOR X28C256"}, 30));
  const std::string before = File();
  f.console.KeysWhenShown("All devices in TASK file found in programmer list", {kEnter});
  Run();
  EXPECT_EQ(replaceDialogs, 0);
  EXPECT_EQ(File().substr(1000), before.substr(1000)) << "index and records as they were";
  EXPECT_EQ(s.options.programmerType, 5);
}

// Two Tasks of one type miss the same device: asked once, the second gets the remembered
// replacement. Every other byte of the records stays as read, the never-read fields too.
TEST_F(DeviceCheck, AReplacementIsAskedOnceAndOnlyTheEntryIsWritten) {
  TaskRecordBytes first = EncodeTaskRecord(Task("FIRST", {"AMD AM2716", "AMD AM9999"}));
  std::fill(first.begin() + 233, first.begin() + 297, 'Q');  // never read, kept as read
  first[625] = 0x5A;
  Add(first);
  Add(Task("SECOND", {"AMD AM9999", "", "AMD AM27C*"}));
  const std::string secondBefore = Record("SECOND");
  ReplaceWith("Replace Device AMD AM9999 in Task", "AMD AM27C512");
  f.console.KeysWhenShown("All devices in TASK file found", {kEnter});
  Run();
  EXPECT_EQ(replaceDialogs, 1);
  const std::string firstAfter = Record("FIRST");
  const std::string secondAfter = Record("SECOND");
  EXPECT_EQ(Entry(firstAfter, 1), "AMD AM27C512");
  EXPECT_EQ(Entry(secondAfter, 0), "AMD AM27C512");
  std::string expected(first.begin(), first.end());
  expected.replace(297 + 64, 64, PadRight("AMD AM27C512", 64));
  EXPECT_EQ(firstAfter, expected);
  EXPECT_EQ(secondAfter.substr(297 + 64), secondBefore.substr(297 + 64));
  EXPECT_EQ(secondAfter.substr(0, 297), secondBefore.substr(0, 297));
}

// The same missing device under two types is asked for once per type; the starting type is
// back afterwards with the set size, I/O format and status its switches changed.
TEST_F(DeviceCheck, EachProgrammerTypeGetsItsOwnReplacement) {
  Add(Task("A", {"ACME PART1"}, 30));
  Add(Task("B", {"ACME PART1"}));
  Add(Task("C", {"ACME PART1"}, 30));
  s.options.programmerType = 10;
  ASSERT_EQ(ApplyProgrammerTypeAndFiles(s), 0);
  s.parameters.setSize = 4;
  s.parameters.ioFormat = 87;
  s.run.statusSumcheck = "1234ABCD";
  s.run.statusDataSource = "rom.hex";
  ReplaceWith("Series 6000- Version", "XICOR X28C256");
  ReplaceWith("Omnix Gangset- Version", "AMD AM2716");
  f.console.KeysWhenShown("All devices in TASK file found", {kEnter});
  Run();
  EXPECT_EQ(replaceDialogs, 2);
  EXPECT_EQ(Entry(Record("A"), 0), "XICOR X28C256");
  EXPECT_EQ(Entry(Record("B"), 0), "AMD AM2716");
  EXPECT_EQ(Entry(Record("C"), 0), "XICOR X28C256");
  EXPECT_EQ(s.options.programmerType, 10);
  EXPECT_EQ(s.parameters.setSize, 4);
  EXPECT_EQ(s.parameters.ioFormat, 87);
  EXPECT_EQ(s.run.statusSumcheck, "1234ABCD");
  EXPECT_EQ(s.run.statusDataSource, "rom.hex");
}

// A type the clean-up of a read record would reset counts as none: the session's type is used
// and no switch is attempted.
TEST_F(DeviceCheck, ATypeTheCleanUpWouldResetCountsAsNone) {
  for (int16_t type : {int16_t{25}, int16_t{99}, int16_t{-3}}) {
    SCOPED_TRACE(type);
    std::filesystem::remove(f.Directory() / "cm.tsk");
    Add(Task("ODD", {"AMD AM27C256"}, type));
    f.console.KeysWhenShown("All devices in TASK file found", {kEnter});
    Run();
    EXPECT_EQ(s.options.programmerType, 5);
  }
}

// Cancel, then OK to go on: the next Task is still checked; the end says mismatches remain.
// Cancel twice stops the walk and keeps what was written.
TEST_F(DeviceCheck, CancellingAReplacement) {
  Add(Task("A", {"AMD GONE1"}));
  Add(Task("B", {"AMD GONE2"}));
  f.console.KeysWhenShown("Replace Device AMD GONE1", {kEsc});
  f.console.KeysWhenShown("Device not changed.  Continue?", {kEnter});
  ReplaceWith("Replace Device AMD GONE2", "AMD AM2716");
  f.console.KeysWhenShown("Device mismatches may still exist", {kEnter});
  Run();
  EXPECT_EQ(replaceDialogs, 2);
  EXPECT_EQ(Entry(Record("A"), 0), "AMD GONE1");
  EXPECT_EQ(Entry(Record("B"), 0), "AMD AM2716");
}

TEST_F(DeviceCheck, CancelTwiceStopsTheWalk) {
  Add(Task("A", {"AMD GONE1"}));
  Add(Task("B", {"AMD GONE2"}));
  f.console.KeysWhenShown("Replace Device AMD GONE1", {kEsc});
  f.console.KeysWhenShown("Device not changed.  Continue?", {kTab, kEnter});
  f.console.KeysWhenShown("Device mismatches may still exist", {kEnter});
  Run();
  EXPECT_EQ(replaceDialogs, 1);
  EXPECT_EQ(Entry(Record("B"), 0), "AMD GONE2");
}

TEST_F(DeviceCheck, NothingToCheck) {
  f.console.KeysWhenShown("TASK file not found", {kEnter});
  Run();
  EXPECT_EQ(s.run.helpItem, 551);

  s.run.deviceListsPresent = kFalse;
  f.console.KeysWhenShown("Device information not loaded- can't check TASK file", {kEnter});
  Run();
}

// A write stopped at each of its steps in turn (the disk gone away): the file holds the old
// Tasks or the new ones, never anything between; and the walk ends with the mismatch message.
TEST_F(DeviceCheck, AStoppedWriteLeavesTheOldOrTheNewFile) {
  Add(Task("A", {"AMD GONE1"}));
  Add(Task("B", {"AMD AM2716"}));
  const std::string old = File();
  std::string replaced = old;
  const std::size_t at = Record("A").empty() ? 0 : old.find(Record("A"));
  replaced.replace(at + 297, 64, PadRight("AMD AM2716", 64));
  bool sawNew = false;
  for (int failAt = 1; failAt <= 40 && !sawNew; ++failAt) {
    SCOPED_TRACE("write " + std::to_string(failAt) + " fails");
    std::ofstream(f.Directory() / "cm.tsk", std::ios::binary) << old;
    s.files.writesSeen = 0;
    s.files.failWritesFrom = failAt;
    ReplaceWith("Replace Device AMD GONE1", "AMD AM2716");
    f.console.KeysWhenShown("All devices in TASK file found", {kEnter});
    f.console.KeysWhenShown("Device mismatches may still exist", {kEnter});
    CheckTaskDevices(s);
    s.files.failWritesFrom = 0;
    while (s.screen.windowDepth > 1) f.console.Keys({kEnter}), CloseWindow(s);
    const std::string now = File();
    const bool isOld = now.substr(1000) == old.substr(1000);
    const bool isNew = now.substr(1000) == replaced.substr(1000);
    EXPECT_TRUE(isOld || isNew);
    sawNew = isNew;
  }
  EXPECT_TRUE(sawNew) << "no run got as far as the new file";
}

}  // namespace
