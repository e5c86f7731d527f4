// Start-up with and without a setup file, the setup file's faults, and Exit's save.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "catalogue/type_files.h"
#include "files/program_files.h"
#include "link/programmer_profile.h"
#include "settings/setup_file.h"
#include "shell/main_menu.h"
#include "shell/shell_commands.h"
#include "shell/shell_fixture.h"
#include "shell/startup_seams.h"

namespace {

using StartupTest = ShellTest;

SettingsRecord GoodRecord() {
  SystemOptions o;
  ProgrammingParameters p;
  o.programmerType = 10;
  o.sumcheckDigits = 6;
  p.securityOption = 3;
  return EncodeSettingsRecord(o, p);
}

std::string Bytes(const SettingsRecord& r) {
  return std::string(r.bytes.begin(), r.bytes.end());
}

TEST_F(StartupTest, NoSetupFileShowsTheMenuScreenThenTheMessage) {
  Start();
  EXPECT_EQ(signOn.str(),
            "\nChipmate PC/Programmer Interface Software - Version 6.10\n\nInitializing ...\n");
  EXPECT_EQ(session.run.pendingMessage, "Error reading setup file CM.SET- defaults installed~0591");
  EXPECT_EQ(session.options.programmerType, 5);
  DrawMainScreen(session);
  MainMenuTurn(session);
  // The box came up over the menu screen, and its help item is the message's.
  bool boxOverMenu = false;
  for (std::size_t i = 0; i < console.shown.size(); ++i) {
    const CellScreen& s = console.shown[i];
    bool box = false;
    for (int row = 3; row <= 24; ++row) {
      box = box || ScreenRow(s, row).find("Error reading setup file CM.SET- defaults installed") !=
                       std::string::npos;
    }
    if (box && ScreenRow(s, 2).find("Setup") != std::string::npos &&
        ScreenRow(s, 1).find(" Chipmate 6.10") == 0) {
      boxOverMenu = true;
      EXPECT_EQ(console.helpAtPresent[i], 591);  // F1 in the box opens this help item
    }
  }
  EXPECT_TRUE(boxOverMenu);
  EXPECT_FALSE(console.ShowedAnywhere("~0591"));
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(StartupTest, ExitWritesASetupFileThatReadsBackTheSameState) {
  Start();
  session.options.programmerType = 30;
  ASSERT_EQ(ApplyProgrammerTypeAndFiles(session), 0);
  session.options.hostPortSettings = "COM2: 1200,E,7,2";
  session.options.deviceName = "F/P 1234";
  session.options.soundEnabled = kFalse;
  session.parameters.securityOption = 7;
  session.parameters.customCommands[0] = "ABC";
  session.parameters.serialSetting10 = 1;  // one of the three fields the file does not keep
  session.parameters.serialText2 = "GONE";
  ExitProgram(session);
  EXPECT_TRUE(session.shell.exitRequested);
  ASSERT_EQ(ReadFile(dir + "/CM.SET").size(), 976u);

  FakeClock clock2;
  FakeConsole console2{clock2};
  Session again{clock2, console2};
  std::ostringstream out;
  RunConsolePhase(again, CommandLine{}, "", out);
  EXPECT_EQ(again.run.pendingMessage, "");
  EXPECT_EQ(again.options.programmerType, 30);
  EXPECT_EQ(again.run.familyPinoutCode, "1234");
  SettingsRecord before = EncodeSettingsRecord(session.options, session.parameters);
  SettingsRecord after = EncodeSettingsRecord(again.options, again.parameters);
  ClearTaskOnlyFields(before);
  ClearTaskOnlyFields(after);
  EXPECT_EQ(before.bytes, after.bytes);
  EXPECT_EQ(again.parameters.serialSetting10, 0);
  EXPECT_EQ(again.parameters.serialText2, std::string(20, '\0'));
}

TEST_F(StartupTest, BadSetupFiles) {
  struct Case {
    const char* what;
    int offset;  // -1: cut the file short instead
    int16_t value;
    const char* text;
    int status;
    const char* message;
  } cases[] = {
      {"short file", -1, 0, nullptr, 9, "Error reading setup file CM.SET- defaults installed~0591"},
      {"system range", 34, 7, nullptr, 10,
       "Bad data in setup file CM.SET- defaults installed~0592"},
      {"parameter range", 54, 0, nullptr, 10,
       "Bad data in setup file CM.SET- defaults installed~0592"},
      {"flag", 892, 1, nullptr, 10, "Bad data in setup file CM.SET- defaults installed~0592"},
      {"pin count", 530, 22, nullptr, 10, "Bad data in setup file CM.SET- defaults installed~0592"},
      {"bad hex", 84, 0, "00 100", 10, "Bad data in setup file CM.SET- defaults installed~0592"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsRecord r = GoodRecord();
    std::string bytes = Bytes(r);
    if (c.offset < 0) {
      bytes.resize(975);
    } else if (c.text != nullptr) {
      bytes.replace(c.offset, std::strlen(c.text), c.text);
    } else {
      SetRecordInt16(r, c.offset, c.value);
      bytes = Bytes(r);
    }
    WriteFile(dir + "/CM.SET", bytes);
    FakeClock fc;
    FakeConsole fcon{fc};
    Session s{fc, fcon};
    s.files.drives = session.files.drives;
    SettingsRecord read;
    EXPECT_EQ(ReadSetupFile(s, read), c.status);
    std::ostringstream out;
    RunConsolePhase(s, CommandLine{}, "", out);
    EXPECT_EQ(s.run.pendingMessage, c.message);
    EXPECT_EQ(s.options.programmerType, 5);  // defaults stay
    EXPECT_EQ(s.parameters.securityOption, 0);
  }
}

// Names and commands in the file reach file names, the programmer and the host: one that
// would be refused when typed, or holds control characters, goes back to its default alone.
TEST_F(StartupTest, UnsafeNamesAndCommandsFromTheFileGoBackToTheirDefaults) {
  struct Case {
    const char* what;
    void (*spoil)(SystemOptions&, ProgrammingParameters&);
    bool reset;
  } cases[] = {
      {"log name of control bytes",
       [](SystemOptions& o, ProgrammingParameters&) { o.logFileName = "\x01\x1b[2J"; }, true},
      {"task file with a shell character",
       [](SystemOptions& o, ProgrammingParameters&) { o.taskDatabaseFile = "a|b.tsk"; }, true},
      {"custom command with CR",
       [](SystemOptions&, ProgrammingParameters& p) { p.customCommands[1] = "12]\rX"; }, true},
      {"host command with ESC",
       [](SystemOptions& o, ProgrammingParameters&) { o.hostCommand = "SEND\x1b"; }, true},
      {"good names",
       [](SystemOptions& o, ProgrammingParameters& p) {
         o.logFileName = "c:\\logs\\line2.log";
         p.customCommands[0] = "01]";
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemOptions o;
    ProgrammingParameters p;
    o.programmerType = 10;
    p.securityOption = 3;
    c.spoil(o, p);
    WriteFile(dir + "/CM.SET", Bytes(EncodeSettingsRecord(o, p)));
    FakeClock fc;
    FakeConsole fcon{fc};
    Session s{fc, fcon};
    s.files.drives = session.files.drives;
    std::ostringstream out;
    RunConsolePhase(s, CommandLine{}, "", out);
    EXPECT_EQ(s.run.pendingMessage,
              c.reset ? "Bad data in setup file CM.SET- defaults installed~0592" : "");
    EXPECT_EQ(s.options.programmerType, 10);  // the rest of the record is in force
    EXPECT_EQ(s.parameters.securityOption, 3);
    const SystemOptions d;
    if (c.reset) {
      EXPECT_EQ(s.options.logFileName == d.logFileName &&
                    s.options.taskDatabaseFile == d.taskDatabaseFile &&
                    s.options.hostCommand == d.hostCommand &&
                    s.parameters.customCommands[1].empty(),
                true);
    } else {
      EXPECT_EQ(s.options.logFileName, "c:\\logs\\line2.log");
      EXPECT_EQ(s.parameters.customCommands[0], "01]");
    }
    CloseAllFiles(s);
  }
}

TEST_F(StartupTest, StoredTypeThatCannotBeChosenBecomesFive) {
  SettingsRecord r = GoodRecord();
  SetRecordInt16(r, 0, 25);
  WriteFile(dir + "/CM.SET", Bytes(r));
  Start();
  EXPECT_EQ(session.run.pendingMessage, "");
  EXPECT_EQ(session.options.programmerType, 5);
  EXPECT_EQ(session.parameters.securityOption, 3);  // the rest of the record is applied
  EXPECT_EQ(session.options.sumcheckDigits, 6);
}

TEST_F(StartupTest, FilesDirectoryIsSearchedAfterTheCurrentDirectory) {
  SettingsRecord inFiles = GoodRecord();
  WriteFile(dir + "/files/CM.SET", Bytes(inFiles));
  Start("", "t:");
  EXPECT_EQ(session.run.filesDirectory, "t:\\");
  EXPECT_EQ(session.run.setupFilePath, "t:\\CM.SET");
  EXPECT_EQ(session.options.programmerType, 10);

  SettingsRecord here = GoodRecord();
  SetRecordInt16(here, 0, 35);
  WriteFile(dir + "/CM.SET", Bytes(here));
  FakeClock fc;
  FakeConsole fcon{fc};
  Session s{fc, fcon};
  s.files.drives = session.files.drives;
  std::ostringstream out;
  RunConsolePhase(s, CommandLine{}, "t:", out);
  EXPECT_EQ(s.run.setupFilePath, "CM.SET");
  EXPECT_EQ(s.options.programmerType, 35);
  ExitProgram(s);  // rewritten where it was found; the other copy is left alone
  EXPECT_EQ(ReadFile(dir + "/files/CM.SET"), Bytes(inFiles));
}

// The current directory is asked first, then the CMFILES directory; a name found nowhere is
// kept only when asked for. The look-up never shows a file error and leaves the caller's
// quiet setting as it found it.
TEST_F(StartupTest, ProgramFilesAreFoundHereThenInTheFilesDirectory) {
  WriteFile(dir + "/HERE.DAT", "x");
  WriteFile(dir + "/BOTH.DAT", "x");
  WriteFile(dir + "/files/BOTH.DAT", "x");
  WriteFile(dir + "/files/THERE.DAT", "x");
  struct Case {
    const char* name;
    const char* filesDirectory;
    bool keepIfMissing;
    const char* path;
  } cases[] = {
      {"HERE.DAT", "t:\\", false, "HERE.DAT"},
      {"BOTH.DAT", "t:\\", false, "BOTH.DAT"},
      {"THERE.DAT", "t:\\", false, "t:\\THERE.DAT"},
      {"THERE.DAT", "", false, ""},
      {"THERE.DAT", "", true, "THERE.DAT"},
      {"NOWHERE.DAT", "t:\\", false, ""},
      {"NOWHERE.DAT", "t:\\", true, "NOWHERE.DAT"},
      {"NOWHERE.DAT", "q:\\", false, ""},  // an unmapped drive is quietly not there
  };
  for (Flag quiet : {kFalse, kTrue}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in '" + c.filesDirectory + "'");
      session.run.filesDirectory = c.filesDirectory;
      session.run.ioErrorsQuiet = quiet;
      session.run.pendingMessage.clear();
      EXPECT_EQ(ResolveProgramFile(session, c.name, c.keepIfMissing), c.path);
      EXPECT_EQ(session.run.ioErrorsQuiet, quiet);
      EXPECT_EQ(session.run.pendingMessage, "");
    }
  }
}

// Without CMFILES the installation's share directory is asked after the current directory,
// for files that are read; a name kept for writing stays in the current directory, and with
// CMFILES set the share directory is not asked at all.
TEST_F(StartupTest, WithoutCmfilesTheInstalledDirectoryIsAskedLast) {
  std::filesystem::create_directory(dir + "/share");
  for (const char* name : {"HERE.DAT", "SHARED.DAT", "THERE.DAT"}) {
    WriteFile(dir + "/share/" + name, "x");
  }
  WriteFile(dir + "/HERE.DAT", "x");
  WriteFile(dir + "/files/THERE.DAT", "x");
  const std::string installed = InstalledFilesDirectoryFrom(session.files.drives, dir + "/share");
  std::string expected = "C:" + dir + "/share/";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  ASSERT_EQ(installed, expected);
  struct Case {
    const char* name;
    const char* filesDirectory;
    bool keepIfMissing;
    std::string path;
  } cases[] = {
      {"HERE.DAT", "", false, "HERE.DAT"},
      {"SHARED.DAT", "", false, installed + "SHARED.DAT"},
      {"SHARED.DAT", "", true, "SHARED.DAT"},
      {"SHARED.DAT", "t:\\", false, ""},
      {"THERE.DAT", "t:\\", false, "t:\\THERE.DAT"},
      {"NOWHERE.DAT", "", false, ""},
  };
  session.files.installedFilesDirectory = installed;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in '" + c.filesDirectory + "'");
    session.run.filesDirectory = c.filesDirectory;
    EXPECT_EQ(ResolveProgramFile(session, c.name, c.keepIfMissing), c.path);
  }
}

// An installation started from an empty directory without CMFILES: the error messages and
// the device lists come from the share directory, and the setup file is written where the
// user works, never into the installation.
TEST_F(StartupTest, InstalledFilesServeAStartOutsideTheirDirectory) {
  namespace fs = std::filesystem;
  fs::create_directory(dir + "/share");
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file())
      fs::rename(entry.path(), dir + "/share/" + entry.path().filename().string());
  }
  session.files.installedFilesDirectory =
      InstalledFilesDirectoryFrom(session.files.drives, dir + "/share");
  Start();
  EXPECT_EQ(session.run.errorFileStatus, -1);
  EXPECT_EQ(session.run.deviceListsPresent, kTrue);
  ExitProgram(session);
  EXPECT_TRUE(fs::exists(dir + "/CM.SET"));
  EXPECT_FALSE(fs::exists(dir + "/share/CM.SET"));
}

// The share directory as a DOS directory on the drive that holds it, the deepest one.
TEST(InstalledFilesDirectory, IsNamedOnTheDriveThatHoldsIt) {
  struct Case {
    const char* drives;
    const char* host;
    const char* dos;
  } cases[] = {
      {"", "/usr/share/chipmate", "C:\\usr\\share\\chipmate\\"},
      {"d=/opt/cm", "/opt/cm/share/chipmate", "D:\\share\\chipmate\\"},
      {"c=,d=/opt", "/usr/share/chipmate", ""},  // no drive holds it
      {"", "/", "C:\\"},
      {"", "share/chipmate", ""},  // not a place an installation names
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.drives) + " " + c.host);
    EXPECT_EQ(InstalledFilesDirectoryFrom(ParseDriveMap(c.drives), c.host), c.dos);
  }
}

TEST_F(StartupTest, MonochromeOptionIsKeptAcrossTheSave) {
  Start("/B");
  EXPECT_EQ(session.options.displayType, 3);
  EXPECT_TRUE(session.screen.monochromeDisplay);
  ExitProgram(session);
  FakeClock fc;
  FakeConsole fcon{fc};
  Session s{fc, fcon};
  std::ostringstream out;
  RunConsolePhase(s, CommandLine{}, "", out);
  EXPECT_EQ(s.options.displayType, 3);
}

TEST_F(StartupTest, FailedWriteKeepsTheOldFileAndSaysWhatItWasDoing) {
  SettingsRecord old = GoodRecord();
  WriteFile(dir + "/CM.SET", Bytes(old));
  Start();
  session.parameters.securityOption = 9;
  auto countFiles = [this] {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      files += entry.is_regular_file() ? 1 : 0;
    }
    return files;
  };
  const int filesBefore = countFiles();
  // Files may grow to 100 bytes only, so the new copy cannot be written.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ExitProgram(session);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(ReadFile(dir + "/CM.SET"), Bytes(old));
  EXPECT_NE(session.run.pendingMessage.find("...while storing setup data in file CM.SET"),
            std::string::npos)
      << session.run.pendingMessage;
  EXPECT_EQ(countFiles(), filesBefore);  // no half-written copy is left behind
  EXPECT_EQ(session.run.exitStatus, kExitSetupNotSaved);
}

}  // namespace

namespace {

// The programmer type's error messages and device lists at start-up, and the stored device
// looked up in them.
TEST_F(StartupTest, TypeFilesAndTheStoredDevice) {
  struct Case {
    const char* what;
    const char* removed;  // file taken out of the installation, or none
    const char* spoiled;  // file whose bytes are replaced by garbage, or none
    const char* device;
    const char* message;
    const char* deviceAfter;
    const char* codeAfter;
    bool messagesLoaded;
    bool listsLoaded;
  } cases[] = {
      {"device found", nullptr, nullptr, "ALTERA EP310", "", "ALTERA EP310", "530020", true, true},
      {"device gone from the lists", nullptr, nullptr, "ALTERA EP999", "", "", "", true, true},
      {"family-pinout code", nullptr, nullptr, "F/P 1234", "", "F/P 1234", "1234", true, true},
      // The message that names the missing or bad file is the one shown; the stored device
      // that could not be looked up is cleared without a box of its own.
      {"no device file", "OMNIX.DEV", nullptr, "ALTERA EP310",
       "Device file OMNIX.DEV not found~0566", "", "", true, false},
      {"no device file and no device", "OMNIX.DEV", nullptr, "",
       "Device file OMNIX.DEV not found~0566", "", "", true, false},
      {"garbage device file", nullptr, "OMNIX.DEV", "ALTERA EP310",
       "Bad data in device file OMNIX.DEV~0566", "", "", true, false},
      {"no error messages", "CM.ERR", nullptr, "", "Error message file CM.ERR not found~0589", "",
       "", false, false},
      {"no error messages and a device", "CM.ERR", nullptr, "ALTERA EP310",
       "Error message file CM.ERR not found~0589", "", "", false, false},
      {"garbage error messages", nullptr, "CM.ERR", "ALTERA EP310",
       "Error loading messages from CM.ERR~0590", "", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string where = dir + "/" + c.what;
    std::filesystem::create_directory(where);
    InstallProgramFiles(where);
    if (c.removed != nullptr) std::filesystem::remove(where + "/" + c.removed);
    if (c.spoiled != nullptr) WriteFile(where + "/" + c.spoiled, std::string(200, '\x7F'));
    SystemOptions o;
    o.deviceName = c.device;
    WriteFile(where + "/CM.SET", Bytes(EncodeSettingsRecord(o, ProgrammingParameters{})));
    std::filesystem::current_path(where);
    FakeClock fc;
    FakeConsole fcon{fc};
    Session s{fc, fcon};
    std::ostringstream out;
    RunConsolePhase(s, CommandLine{}, "", out);
    std::filesystem::current_path(dir);
    EXPECT_EQ(s.run.pendingMessage, c.message);
    EXPECT_EQ(s.options.deviceName, c.deviceAfter);
    EXPECT_EQ(s.run.familyPinoutCode, c.codeAfter);
    EXPECT_EQ(s.run.errorFileStatus, c.messagesLoaded ? -1 : 0);
    EXPECT_EQ(s.run.deviceListsPresent != kFalse, c.listsLoaded);
    CloseAllFiles(s);
  }
}

// A type whose files are there loads its own error section and device lists on a change.
TEST_F(StartupTest, ChangingTheTypeLoadsItsFiles) {
  Start();
  ASSERT_EQ(session.run.errorFileStatus, -1);
  std::filesystem::remove(dir + "/S6000.DEV");
  session.options.programmerType = 30;
  ASSERT_EQ(ApplyProgrammerTypeAndFiles(session), 0);
  EXPECT_EQ(session.run.errorFileStatus, -1);
  EXPECT_EQ(session.run.deviceListsPresent, kFalse);
  EXPECT_EQ(session.run.pendingMessage, "Device file S6000.DEV not found~0566");
  session.options.programmerType = 40;
  ASSERT_EQ(ApplyProgrammerTypeAndFiles(session), 0);
  EXPECT_EQ(session.run.deviceListsPresent, kTrue);
  EXPECT_EQ(session.catalogue.deviceFilePath, "414LOGIC.DEV");
}

}  // namespace

namespace {

// The serial kit is set up at start-up for the ports the settings name (not at all in
// simulation) and shut down by Exit.
TEST_F(StartupTest, SerialPortsFromStartUpToExit) {
  Start();
  EXPECT_TRUE(session.link.initialised);
  EXPECT_EQ(session.run.programmerContacted, kFalse);
  ExitProgram(session);
  EXPECT_FALSE(session.link.initialised);

  FakeClock fc;
  FakeConsole fcon{fc};
  Session simulated{fc, fcon};
  std::ostringstream out;
  RunConsolePhase(simulated, ParseCommandLine("S"), "", out);
  EXPECT_NE(simulated.run.simulationMode, kFalse);
  EXPECT_FALSE(simulated.link.initialised);
  CloseAllFiles(simulated);
}

}  // namespace
