// The Edit Task dialog's rules on its working values: device entries, the process grid, and
// the data source as stored and read back.
#include "tasks/edit_task_fields.h"

#include <gtest/gtest.h>

namespace {

// Each row gives five entries as typed and what the check must leave. In the third row AM27C256 is
// a single word and is blanked, so ATMEL AT28C64B closes up into its place and both flags are set.
TEST(EditTaskFields, DeviceEntriesAreTidiedAndSingleWordsRefused) {
  const struct {
    DeviceEntries in;
    // With this set, the single words EXTENDED_ALG and KEEP_CURRENT stand as entries; without it
    // EXTENDED_ALG is blanked like any other lone word.
    bool variants;
    DeviceEntries out;
    bool illegal;
    // Blanking alone is no move: a lone illegal word in the first entry leaves five blanks, with
    // illegal true and moved false.
    bool moved;
  } cases[] = {
      {{"  AMD   AM27C256 ", "", "", "", ""},
       false,
       {"AMD AM27C256", "", "", "", ""},
       false,
       false},
      {{"FP  1234", "", "", "", ""}, false, {"F/P 1234", "", "", "", ""}, false, false},
      {{"AM27C256", "ATMEL AT28C64B", "", "", ""},
       false,
       {"ATMEL AT28C64B", "", "", "", ""},
       true,
       true},
      {{"AMD AM2716", "", "* 27C*", "", "X Y"},
       false,
       {"AMD AM2716", "* 27C*", "X Y", "", ""},
       false,
       true},
      {{"EXTENDED_ALG", "KEEP_CURRENT", "", "", ""},
       true,
       {"EXTENDED_ALG", "KEEP_CURRENT", "", "", ""},
       false,
       false},
      {{"EXTENDED_ALG", "", "", "", ""}, false, {"", "", "", "", ""}, true, false},
      {{"FPX", "", "", "", ""}, false, {"", "", "", "", ""}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in[0] + "|" + c.in[1] + "|" + c.in[2]);
    const DeviceEntryCheck check = CheckDeviceEntries(c.in, c.variants);
    EXPECT_EQ(check.entries, c.out);
    EXPECT_EQ(check.illegal, c.illegal);
    EXPECT_EQ(check.moved, c.moved);
  }
}

TEST(EditTaskFields, DataSourcesAreStoredAndReadBackAsTheirChoice) {
  const struct {
    TaskDataSource source;
    const char* text;
    // The stored text alone must tell the choice: a leading byte 1 or 2 marks a command, and blank
    // text reads back as a disk file. A command starting with a digit or a to f would be swallowed
    // by the hex escape in these literals.
    const char* stored;
    const char* readBack;
  } cases[] = {
      {TaskDataSource::kNone, "", "None", ""},
      {TaskDataSource::kDiskFile, " c:\\rom.hex ", "c:\\rom.hex", "c:\\rom.hex"},
      {TaskDataSource::kDiskFile, "", "", ""},
      {TaskDataSource::kMasterDevice, "", "Master device", ""},
      {TaskDataSource::kHostDownload, " get rom ", "\x01get rom", "get rom"},
      {TaskDataSource::kTerminalHost, "load", "\x02load", "load"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TaskRecord task;
    EditTaskWorking w = WorkingCopyOf(task);
    w.source = c.source;
    w.fileOrCommand = c.text;
    SaveWorkingCopy(w, task);
    EXPECT_EQ(task.dataSource, c.stored);
    const EditTaskWorking back = WorkingCopyOf(task);
    EXPECT_EQ(back.source, c.source);
    EXPECT_EQ(back.fileOrCommand, c.readBack);
  }
}

}  // namespace
