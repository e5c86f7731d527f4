/*
 * Works the file selection dialog with scripted keys on a real directory tree, which the fixture
 * builds under /tmp and maps as drive D:. A test queues its keys, calls Select and then checks the
 * status, the name in result and rows of the last screen; the console also keeps all earlier
 * screens, for boxes that have closed by then. One test calls InterpretEntry directly, and the
 * last two reach the selection through a dialog field and through a menu command.
 */
#include "screen/file_selection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/file_access.h"
#include "screen/dialog.h"
#include "screen/keys.h"
#include "screen/window_stack.h"
#include "session/file_selection_state.h"
#include "shell/option_commands.h"
#include "support/screen_dump.h"
#include "support/test_session.h"

namespace {

// Keeps every screen presented, so that boxes which came and went can be looked at.
class RecordingConsole : public FakeConsole {
 public:
  using FakeConsole::FakeConsole;
  // The base class goes first, so shown still holds the last screen for Row and AttrAt.
  void Present(const CellScreen& screen) override {
    FakeConsole::Present(screen);
    pictures.push_back(ScreenPicture(screen));
  }
  // Looks at every screen since the pictures were last cleared. Select clears them, but tests that
  // call SelectFile or a command directly see all screens from the start of the test.
  bool EverShowed(const std::string& text) const {
    for (const std::string& p : pictures)
      if (p.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> pictures;
};

// In the dialog Alt-F goes to the file list and Alt-D to the directory list, each with its first
// entry current.
constexpr int kAltF = 0x2100;
constexpr int kAltD = 0x2000;

// Drive D: is a scratch tree:
//   work/x.dat  work/plain.txt  work/gone -> nowhere  work/Projects-2026/  work/empty/
//   work/data/{a.dat, B.DAT, notes.txt, averyverylongname.dat, Sub/}  work/jobs/
struct FileSelectionTest : ::testing::Test {
  // The order of these three matters: the console is built from the clock, and the session from
  // both.
  FakeClock clock;
  RecordingConsole console{clock};
  Session s{clock, console};
  std::string dir;
  std::string result;

  // Directories come before files, since an ofstream creates a file but not the directory it
  // belongs in.
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/chipmate-select-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    namespace fs = std::filesystem;
    for (const char* d : {"work/data/Sub", "work/jobs", "work/Projects-2026", "work/empty"})
      fs::create_directories(dir + "/" + d);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a test reads them.
    for (const char* f : {"work/x.dat", "work/plain.txt", "work/data/a.dat", "work/data/B.DAT",
                          "work/data/notes.txt", "work/data/averyverylongname.dat"})
      std::ofstream(dir + "/" + f) << "x";
    // A link may be made to a target that does not exist; this one never gets one.
    fs::create_symlink(dir + "/nowhere", dir + "/work/gone");
    // From here on d:\work\x.dat is the file work/x.dat in the scratch tree.
    s.files.drives = ParseDriveMap("d=" + dir);
    // The main window, which ExpectClosed counts as the one window left.
    OpenWindow(s, 1, 1, 80, 24, 48, 7, false);
  }
  // Removes the link itself and not what it points to.
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Queue the keys before calling this, as it returns only when the dialog has ended. The status
  // is returned and the name goes into result. The pictures are cleared first, so EverShowed then
  // speaks of this run alone.
  int Select(const std::string& start, const std::string& pattern = "*.*",
             const std::string& extension = "") {
    console.pictures.clear();
    return SelectFile(s, start, pattern, extension, "Data File", false, "", result);
  }
  // The dialog's rows as last presented: window from column 5, row 2; inside from column 6.
  std::string Row(int windowRow, int first = 6, int last = 75) {
    // Row(-1) is screen row 2, the top frame with the title, and Row(7) is screen row 10, the
    // first row of both lists. The columns are screen columns.
    return ScreenRow(console.shown, windowRow + 3, first, last);
  }
  // Checks that the selection took down its windows and saved screens, and that the keys were
  // enough to end it.
  void ExpectClosed() {
    EXPECT_EQ(s.screen.windowDepth, 1);
    EXPECT_EQ(s.screen.screenSaveDepth, 0);
    EXPECT_FALSE(console.ranDry) << "the script did not end the dialog";
  }
};

}  // namespace

// Every text is typed at D:\work\data\. InterpretEntry returns false for an accepted plain file
// name, which needs no new list, and true for the rest, refused names included. The long path goes
// through work, data, back to work and then jobs, with "." and the doubled backslash skipped;
// climbing above the root stops there.
TEST_F(FileSelectionTest, TypedTextsMoveThePlace) {
  const struct {
    const char* typed;
    const char* path;
    const char* specification;
    bool relist;
  } cases[] = {
      {"..\\*.dat", "\\work\\", "*.dat", true},
      {"", "\\work\\data\\", "*.*", true},
      {"x.dat", "\\work\\data\\", "x.dat", false},
      {"\\work", "\\work\\", "*.*", true},
      {"sub", "\\work\\data\\sub\\", "*.*", true},
      {"...", "\\work\\", "*.*", true},
      {"\\work\\.\\data\\..\\\\jobs\\", "\\work\\jobs\\", "*.*", true},
      {"..\\..\\..\\..\\*.dat", "\\", "*.dat", true},
      {"d:", "\\", "*.*", true},  // another drive than the current one stands at its root
      {"/work/x.dat", "\\work\\", "x.dat", false},
      {"ninechars.dat", "\\work\\data\\", "*.*", true},  // refused: the pattern instead
      {"a+b.dat", "\\work\\data\\", "*.*", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // New for each row, because InterpretEntry changes the place it is given.
    FileSelectionPlace place{'D', "\\work\\data\\", "*.*", true};
    console.Keys({kEnter});  // closes the error box of a refused name
    EXPECT_EQ(InterpretEntry(s, place, c.typed, "*.*"), c.relist);
    EXPECT_EQ(place.drive, 'D');
    EXPECT_EQ(place.path, c.path);
    EXPECT_EQ(place.specification, c.specification);
    // Rows without an error box leave the Enter unread; it must not stay for the next row.
    console.FlushKeyboard();
  }
}

TEST_F(FileSelectionTest, ListsShowWhatIsOnTheDisk) {
  console.Keys({kEsc});
  EXPECT_EQ(Select("d:\\work\\data\\"), -1);
  // A cancelled selection hands back the start text.
  EXPECT_EQ(result, "d:\\work\\data\\");
  ExpectClosed();
  EXPECT_NE(Row(-1).find(" Data File "), std::string::npos);
  EXPECT_EQ(Row(2, 7, 17), " Filename: ");
  EXPECT_EQ(Row(4, 8, 21), "D:\\WORK\\DATA\\ ");
  // Files in small letters, three columns of 14 inside the frame from window column 2.
  EXPECT_EQ(Row(7, 9, 50), "a.dat         averyverylon\x10 b.dat         ");
  // Names run across before they run down, so the fourth file begins the second row. The cut name
  // above has 12 characters, the mark and a blank, which makes 14.
  EXPECT_EQ(Row(8, 9, 22), "notes.txt     ");
  // Directories, then the drives; a long name is listed too.
  EXPECT_EQ(Row(7, 56, 71), "  ..            ");
  // Directories keep the letters they have on the disk, unlike the files.
  EXPECT_EQ(Row(8, 56, 71), "  Sub           ");
  EXPECT_EQ(Row(9, 56, 71), "  [-A-]         ");
  EXPECT_EQ(Row(10, 56, 71), "  [-B-]         ");
  EXPECT_EQ(Row(11, 56, 71), "  [-C-]         ");
  EXPECT_EQ(Row(12, 56, 71), "  [-D-]         ");
  EXPECT_EQ(Row(18, 26, 31), "< OK >");
  EXPECT_EQ(Row(18, 46, 55), "< Cancel >");
  // Screen row 10 is Row(7); AttrAt takes screen coordinates.
  EXPECT_EQ(AttrAt(console.shown, 52, 10), 112) << "shadow beside the file list";

  console.Keys({kEsc});
  EXPECT_EQ(Select("d:\\work\\"), -1);
  EXPECT_EQ(Row(8, 56, 71), "  Projects-2026 ") << "long directory names are listed";
  EXPECT_EQ(Row(7, 9, 22), "plain.txt     ");
  EXPECT_EQ(Row(7, 23, 36), "x.dat         ");
  // Projects-2026 comes before data, so capitals sort first here, while B.DAT was placed among the
  // files as b.dat.
  EXPECT_EQ(Row(9, 56, 71), "  data          ") << "the dangling link is left out";
}

TEST_F(FileSelectionTest, TypingAWildcardWithAPathRelists) {
  console.Type("..\\*.dat");
  // The first Enter only reads the new list, because the text is a wildcard; Esc then ends the
  // dialog.
  console.Keys({kEnter, kEsc});
  EXPECT_EQ(Select("d:\\work\\data\\"), -1);
  EXPECT_EQ(Row(4, 8, 16), "D:\\WORK\\ ");
  EXPECT_EQ(Row(2, 19, 24), "*.dat ");
  EXPECT_EQ(Row(7, 9, 22), "x.dat         ");
  EXPECT_EQ(Row(7, 23, 36), std::string(14, ' ')) << "plain.txt does not match";
  ExpectClosed();
}

// The lists start at their first entry, so Alt-F and two Rights pass a.dat and the long name to
// reach b.dat. In the subdirectory case Down and Enter go into Sub, and Up and Enter on ".." come
// back to data.
TEST_F(FileSelectionTest, ChoosingFiles) {
  const struct {
    const char* what;
    std::vector<int> keys;
    const char* typed;
    int status;
    const char* result;
  } cases[] = {
      {"typed name", {kEnter}, "notes.txt", 0, "d:\\work\\data\\notes.txt"},
      {"upper case on disk, from the list",
       {kAltF, kRight, kRight, kEnter},
       "",
       0,
       "d:\\work\\data\\b.dat"},
      {"first file by Alt-F and Enter", {kAltF, kEnter}, "", 0, "d:\\work\\data\\a.dat"},
      {"subdirectory, then .. and a file",
       {kAltD, kDown, kEnter, kUp, kEnter, kAltF, kEnter},
       "",
       0,
       "d:\\work\\data\\a.dat"},
      {"typed path from another place", {kEnter}, "\\work\\x.dat", 0, "d:\\work\\x.dat"},
      {"emptied name: no file", {kEnter}, " ", 0, ""},
      {"cancel keeps the name", {kEsc}, "", -1, "d:\\work\\data\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A single blank in the table is not typed: it asks for the name field to be emptied with
    // Delete. Accepting the empty field then gives status 0 and an empty result.
    if (*c.typed == ' ') {
      for (int k = 0; k < 60; ++k) console.Keys({kDelete});
    } else {
      console.Type(c.typed);
    }
    for (int k : c.keys) console.Keys({k});
    EXPECT_EQ(Select("d:\\work\\data\\"), c.status);
    EXPECT_EQ(result, c.result);
    ExpectClosed();
  }
  // The chosen upper-case file opens under its small-letter name.
  EXPECT_TRUE(FileExists(s, "d:\\work\\data\\b.dat"));
}

TEST_F(FileSelectionTest, RequiredExtension) {
  console.Type("jobs");
  console.Keys({kEnter});
  // The directory is empty, so an accepted name need not exist; "jobs" has only gained the
  // required extension.
  EXPECT_EQ(Select("d:\\work\\jobs\\", "*.tsk", ".tsk"), 0);
  EXPECT_EQ(result, "d:\\work\\jobs\\jobs.tsk");

  console.Type("jobs.txt");
  console.Keys({kEnter, kEnter, kEsc});  // refused; the box closed; cancelled
  EXPECT_EQ(Select("d:\\work\\jobs\\", "*.tsk", ".tsk"), -1);
  EXPECT_TRUE(console.EverShowed("Filename must end with \".tsk\""));
  EXPECT_EQ(Row(2, 19, 24), "*.tsk ") << "the name field shows the specification again";
  // The notice takes the place of the first file name, in a column of the usual 14.
  EXPECT_EQ(Row(7, 9, 22), " No files     ");
  ExpectClosed();
}

TEST_F(FileSelectionTest, BadAndLongNamesAreRefused) {
  const struct {
    const char* what;
    const char* typed;
    std::vector<int> keys;
    const char* message;
  } cases[] = {
      {"nine characters", "ninechars.dat", {kEnter}, "Bad file specification"},
      {"a plus sign", "a+b.dat", {kEnter}, "Bad file specification"},
      {"a long name from the list", "", {kAltF, kRight, kEnter}, "Bad file specification"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console.Type(c.typed);
    for (int k : c.keys) console.Keys({k});
    // A refusal leaves the dialog open behind the box, so each case needs both keys.
    console.Keys({kEnter, kEsc});  // closes the box, then cancels
    EXPECT_EQ(Select("d:\\work\\data\\"), -1);
    EXPECT_TRUE(console.EverShowed(c.message));
    ExpectClosed();
  }
  // A long directory cannot be entered: nothing in it could be chosen.
  console.Keys({kAltD, kDown, kEnter, kEnter, kEsc});
  EXPECT_EQ(Select("d:\\work\\"), -1);
  EXPECT_TRUE(console.EverShowed("Bad path specification"));
  // The place has not moved: the refused directory was not entered.
  EXPECT_EQ(Row(4, 8, 16), "D:\\WORK\\ ");
  ExpectClosed();
}

TEST_F(FileSelectionTest, UnreadablePathsLeaveOnlyTheDrives) {
  // A file used as a directory, a link to nowhere and a name that does not exist must all look the
  // same.
  for (const char* where : {"d:\\work\\plain.txt\\", "d:\\work\\gone\\", "d:\\work\\missing\\"}) {
    SCOPED_TRACE(where);
    console.Keys({kEsc});
    EXPECT_EQ(Select(where), -1);
    EXPECT_EQ(Row(8, 10, 40), "Drive and/or path not available");
    EXPECT_EQ(AttrAt(console.shown, 11, 11), 23);
    // The drives move up to the first row of the list, where ".." stands for a readable path.
    EXPECT_EQ(Row(7, 56, 71), "  [-A-]         ") << "no directories, the drives only";
    ExpectClosed();
  }
  // Drive A: is not there: "Drive not ready" when it is asked for.
  console.Type("a:");
  // The first Enter asks for the drive, the second closes the box and Esc cancels.
  console.Keys({kEnter, kEnter, kEsc});
  EXPECT_EQ(Select("d:\\work\\"), -1);
  EXPECT_TRUE(console.EverShowed("Drive not ready"));
  ExpectClosed();
}

TEST_F(FileSelectionTest, ShowCurrentAndAWildcardStart) {
  console.Keys({kEsc});
  // Called directly, because Select never asks for the "Currently:" line. With an empty start text
  // the line shows the words given for no file.
  EXPECT_EQ(SelectFile(s, "", "*.log", ".log", "Log File", true, "NO FILE", result), -1);
  EXPECT_EQ(Row(1, 8, 25), "Currently: NO FILE");
  EXPECT_EQ(Row(3, 8, 16), "Filename:") << "one row lower";
  ExpectClosed();
  console.Keys({kEsc});
  EXPECT_EQ(Select("d:\\work\\*.dat"), -1);
  EXPECT_EQ(Row(4, 8, 16), "D:\\WORK\\ ");
  // The wildcard in the start text wins over the pattern "*.*" that Select passes.
  EXPECT_EQ(Row(2, 19, 24), "*.dat ");
  EXPECT_EQ(Row(7, 9, 22), "x.dat         ");
  ExpectClosed();
}

TEST_F(FileSelectionTest, InTheProgramsOwnDirectoryABareNameIsEnough) {
  // The current directory's Linux path is no DOS path, so the full name would be refused.
  std::string here = dir + "/work/Projects-2026";
  std::ofstream(here + "/fw.hex") << "x";
  // The current directory belongs to the whole process, so it is kept here and put back for the
  // tests that follow.
  std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(here.c_str()), 0);
  console.Keys({kAltF, kEnter});
  // The status is only stored for now, so that the old directory is back before any check on the
  // selection.
  int status = Select("");
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(status, 0);
  // No drive or path is put in front, unlike the names chosen from D: in the other tests.
  EXPECT_EQ(result, "fw.hex");
  EXPECT_FALSE(console.EverShowed("Bad path specification"));
  ExpectClosed();
}

TEST_F(FileSelectionTest, F2InAFileNameFieldPutsTheChoiceBack) {
  OpenDialog(s, "Load", 60, 8, 113);
  Dialog d;
  int file = AddFileNameEntry(s, 2, 1, "File:", 30, "d:\\work\\data\\*.*");
  d.okField = AddOkButton(s, 10, 4, 113);
  d.cancelField = AddPlainButton(s, 30, 4, "< Cancel >", 113);
  // Only the field number is set; pattern, extension and title keep their defaults.
  FileNameField field;
  field.field = file;
  d.fileFields.push_back(field);
  // F2 opens the selection, the next four keys choose b.dat in it, and Esc leaves the outer
  // dialog. That Esc does not undo the choice already put into the field.
  console.Keys({kF2, kAltF, kRight, kRight, kEnter, kEsc});
  EXPECT_EQ(RunDialogLoop(s, d), -1);
  EXPECT_EQ(EntryValue(s, file), "d:\\work\\data\\b.dat");
  CloseDialog(s, d);
  EXPECT_FALSE(console.ranDry);
}

TEST_F(FileSelectionTest, SetTerminalEmulationChoosesAProgramOrNone) {
  console.Type("d:\\work\\x.dat");
  console.Keys({kEnter});
  // Takes its keys from the same script and stores the chosen name in the options.
  TerminalEmulationCommand(s);
  EXPECT_TRUE(console.EverShowed("Currently: NO FILE- internal VT100 emulator will be used"));
  EXPECT_TRUE(console.EverShowed(" Terminal emulation program "));
  EXPECT_EQ(s.options.terminalProgram, "d:\\work\\x.dat");
  EXPECT_EQ(s.shell.redrawMenus, kTrue);

  // Set back by hand, so that the check below shows the second run setting it and not what the
  // first one left.
  s.shell.redrawMenus = kFalse;
  // The field starts with text in it, so it has to be emptied before Enter; 60 deletes are more
  // than it holds.
  for (int k = 0; k < 60; ++k) console.Keys({kDelete});
  console.Keys({kEnter});  // the emptied name: the internal emulator again
  TerminalEmulationCommand(s);
  EXPECT_TRUE(console.EverShowed("Currently: d:\\work\\x.dat"));
  EXPECT_EQ(s.options.terminalProgram, "");
  EXPECT_EQ(s.shell.redrawMenus, kTrue);

  // Cleared once more, since here the flag must stay as it is.
  s.shell.redrawMenus = kFalse;
  console.Keys({kEsc});
  TerminalEmulationCommand(s);
  EXPECT_EQ(s.shell.redrawMenus, kFalse) << "cancelled: nothing changes";
  EXPECT_FALSE(console.ranDry);
}
