// The main screen against stored screens, and the menus as a person drives them.
#include "shell/main_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>

#include "catalogue/type_files.h"
#include "link/programmer_profile.h"
#include "screen/keys.h"
#include "shell/main_menu.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_tables.h"
#include "shell/shell_fixture.h"

namespace {

// The screen as stored: the text rows (frame characters as ASCII look-alikes), then one row
// of two hex digits per cell for the attributes.
std::string Golden(const CellScreen& screen) {
  std::string text = ScreenPicture(screen);
  if (!text.empty() && text.back() != '\n') text += '\n';
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", AttrAt(screen, column, row));
      text += hex;
    }
    text += '\n';
  }
  return text;
}

void ExpectGolden(const CellScreen& screen, const std::string& name) {
  std::string path = std::string(CHIPMATE_SOURCE_DIR) + "/tests/fixtures/shell/" + name;
  std::string actual = Golden(screen);
  if (std::getenv("CHIPMATE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
  }
  std::ifstream in(path, std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(actual, expected) << "stored screen " << name;
}

using MainScreenTest = ShellTest;

TEST_F(MainScreenTest, ColourScreen) {
  Start();
  session.run.pendingMessage.clear();
  DrawMainScreen(session);
  MainMenuTurn(session);  // builds the menu bar
  ExpectGolden(session.cells, "main_screen_colour.txt");
  // Spot checks of the layout.
  EXPECT_EQ(ScreenRow(session.cells, 1, 1, 14), " Chipmate 6.10");
  EXPECT_EQ(AttrAt(session.cells, 1, 1), 23);
  EXPECT_EQ(ScreenRow(session.cells, 5, 13, 16), "Task");
  EXPECT_EQ(AttrAt(session.cells, 13, 5), 31);
  EXPECT_EQ(AttrAt(session.cells, 20, 9), 26);
  EXPECT_EQ(AttrAt(session.cells, 40, 4), 31);
  EXPECT_EQ(ScreenRow(session.cells, 18, 19, 26), "Chipmate");
  EXPECT_EQ(ScreenRow(session.cells, 18, 53, 57), "Omnix");
  EXPECT_EQ(session.cells.At(37, 17).ch, 220);
  EXPECT_EQ(session.cells.At(38, 18).ch, 17);
}

TEST_F(MainScreenTest, MonochromeScreenInSimulation) {
  Start("/B S");
  session.run.pendingMessage.clear();
  session.parameters.securityOption = 2;  // the Notes line offers the F2 view
  DrawMainScreen(session);
  MainMenuTurn(session);
  ExpectGolden(session.cells, "main_screen_monochrome.txt");
  EXPECT_EQ(ScreenRow(session.cells, 1, 26, 35), "SIMULATION");
  EXPECT_EQ(session.cells.At(37, 18).ch, 17);
  EXPECT_EQ(session.cells.At(42, 17).ch, 219);
  EXPECT_EQ(ScreenRow(session.cells, 10, 61, 71), "< F2=View >");
}

// The status line's prompt is on the screen the program shows before it waits for the first
// key (it used to come only after a quarter-second wait), and an idle program does not wake:
// its wait for input has no deadline worth the name.
TEST_F(MainScreenTest, ThePromptIsShownBeforeTheFirstWaitAndTheWaitIsNotCutShort) {
  Start();
  session.run.pendingMessage.clear();
  DrawMainScreen(session);
  std::string rowAtFirstWait;
  double firstWaitSeconds = -1;
  struct WatchingConsole : RecordingConsole {
    using RecordingConsole::RecordingConsole;
    void WaitForInput(double maxSeconds, std::span<const int> fds) override {
      if (onWait) onWait(maxSeconds);
      RecordingConsole::WaitForInput(maxSeconds, fds);
    }
    std::function<void(double)> onWait;
  };
  WatchingConsole watching{clock};
  Session s{clock, watching};
  s.screen = session.screen;
  s.cells = session.cells;
  s.shell = session.shell;
  s.tables = session.tables;
  s.options = session.options;
  s.capabilities = session.capabilities;
  watching.onWait = [&](double seconds) {
    if (firstWaitSeconds >= 0) return;
    firstWaitSeconds = seconds;
    rowAtFirstWait = ScreenRow(watching.FakeConsole::shown, 25);
  };
  MainMenuTurn(s);
  EXPECT_NE(rowAtFirstWait.find("Select menu with Alt+highlighted letter"), std::string::npos)
      << rowAtFirstWait;
  EXPECT_GE(firstWaitSeconds, 3600);
}

// A command marks its menu's title on row 2 and dims the other seven; each title covers the
// columns after its bar column, as many as its text has characters with the "*".
TEST_F(MainScreenTest, HighlightMenuTitleMarksOneTitleAndDimsTheOthers) {
  Start();
  session.run.pendingMessage.clear();
  DrawMainScreen(session);
  MainMenuTurn(session);
  const struct {
    int first;
    int last;
  } spans[] = {{1, 6}, {8, 12}, {14, 21}, {23, 28}, {30, 39}, {41, 48}, {50, 54}, {75, 79}};
  std::array<int, 81> before{};
  for (int column = 1; column <= 80; ++column) before[column] = AttrAt(session.cells, column, 2);
  for (int menu = 0; menu <= 8; ++menu) {
    SCOPED_TRACE("menu " + std::to_string(menu));
    HighlightMenuTitle(session, menu);
    for (int column = 1; column <= 80; ++column) {
      int expected = before[column];  // the gaps between titles keep their colour
      for (int k = 0; k < 8; ++k) {
        if (column >= spans[k].first && column <= spans[k].last) expected = k + 1 == menu ? 7 : 112;
      }
      EXPECT_EQ(AttrAt(session.cells, column, 2), expected) << "column " << column;
    }
  }
}

TEST_F(MainScreenTest, EnterOnATitleOpensItsPulldown) {
  Start();
  session.run.pendingMessage.clear();
  DrawMainScreen(session);
  console.Keys({AltKeyOf('o'), kEsc, kEnter});
  for (int i = 0; i < 3; ++i) MainMenuTurn(session);
  EXPECT_TRUE(session.screen.toolkit.menu.open);
  EXPECT_EQ(session.screen.toolkit.menu.highlighted, kOptionsMenu);
}

TEST_F(MainScreenTest, WithoutMemoryDevicesRestoreDefaultsIsStillReached) {
  Start();
  session.run.pendingMessage.clear();
  session.options.programmerType = 40;
  ASSERT_EQ(ApplyProgrammerTypeAndFiles(session), 0);
  session.parameters.securityOption = 4;
  DrawMainScreen(session);
  // Setup menu, hot letter R, then OK in the confirm box and Enter on the message.
  console.Keys({AltKeyOf('s'), 'r', kLeft, kEnter, kEnter});
  MainMenuTurn(session);
  MainMenuTurn(session);
  EXPECT_TRUE(console.ShowedAnywhere("Are you sure you want to restore defaults?"));
  EXPECT_TRUE(console.ShowedAnywhere("All parameters set to default values"));
  EXPECT_EQ(session.parameters.securityOption, 0);
}

}  // namespace

namespace {

TEST_F(MainScreenTest, ChangingTheProgrammerTypeClearsDeviceAndTask) {
  Start();
  session.run.pendingMessage.clear();
  DrawMainScreen(session);
  session.options.deviceName = "ACME 27C256";
  session.run.currentTaskName = "JOB";
  // The same type again changes nothing.
  console.Keys({AltKeyOf('o'), 't', kEnter});
  MainMenuTurn(session);
  MainMenuTurn(session);
  EXPECT_EQ(session.options.programmerType, 5);
  EXPECT_EQ(session.options.deviceName, "ACME 27C256");
  EXPECT_EQ(session.run.currentTaskName, "JOB");
  // The next type in the list.
  console.Keys({AltKeyOf('o'), 't', kDown, kEnter});
  MainMenuTurn(session);
  MainMenuTurn(session);
  EXPECT_EQ(session.options.programmerType, 10);
  EXPECT_EQ(session.options.deviceName, "");
  EXPECT_EQ(session.run.currentTaskName, "");
  EXPECT_TRUE(session.capabilities.setProgramming);
  EXPECT_EQ(ScreenRow(session.cells, 18, 49, 61), "Omnix Gangset");
}

// Every accelerator reaches its command from the idle menu bar: Ctrl-D the device selection,
// Ctrl-C (a key here, never a signal) its command, and the commands still to come say so.
TEST_F(MainScreenTest, AcceleratorsRunTheirCommands) {
  struct Case {
    int key;
    MenuCommand command;
    const char* shown;  // what the command shows once it runs; nullptr: not checked
  } cases[] = {
      {4, MenuCommand::kSelectDevice, "Select Device"}, {12, MenuCommand::kLoadFromMaster, nullptr},
      {6, MenuCommand::kLoadFromFile, nullptr},         {3, MenuCommand::kCreateFile, nullptr},
      {16, MenuCommand::kProcessDevices, nullptr},      {20, MenuCommand::kLoadTask, nullptr},
  };
  Start();
  session.run.pendingMessage.clear();
  DrawMainScreen(session);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    console.shown.clear();
    console.Keys({c.key, kEsc});
    MainMenuTurn(session);
    while (console.KeyWaiting()) MainMenuTurn(session);
    bool available = CommandIsAvailable(c.command);
    EXPECT_EQ(console.ShowedAnywhere(std::string(kNotAvailableText)), !available);
    if (available && c.shown != nullptr) {
      EXPECT_TRUE(console.ShowedAnywhere(c.shown));
    }
    EXPECT_GT(console.shown.size(), 1u);       // something was shown for the key
    EXPECT_EQ(session.screen.windowDepth, 1);  // closed again, back on the main screen
  }
}

// The device chosen through the Setup menu goes into the session and the status window, and
// leaves the Task.
TEST_F(MainScreenTest, SelectDeviceFromTheSetupMenu) {
  Start();
  session.run.pendingMessage.clear();
  session.run.currentTaskName = "JOB";
  DrawMainScreen(session);
  console.Keys({AltKeyOf('s'), 'd'});
  console.Type("ALTERA EP310");
  console.Keys({kEnter});
  MainMenuTurn(session);
  while (console.KeyWaiting()) MainMenuTurn(session);
  EXPECT_EQ(session.options.deviceName, "ALTERA EP310");
  EXPECT_EQ(session.run.familyPinoutCode, "530020");
  EXPECT_EQ(session.run.currentTaskName, "");
  EXPECT_NE(ScreenRow(session.cells, 8).find("ALTERA EP310"), std::string::npos)
      << ScreenRow(session.cells, 8);
}

// A click on a title opens its pull-down, a click on an item runs it; a click on the help
// marker opens help. Each press arrives with its release, as a terminal sends them.
TEST_F(MainScreenTest, MouseOnTheMainMenu) {
  Start();
  session.run.pendingMessage.clear();
  DrawMainScreen(session);
  // The loop takes one mouse event a turn.
  auto turns = [this] {
    while (!console.ScriptDone()) MainMenuTurn(session);
  };
  console.Click(10, 2);  // "Data"
  turns();
  EXPECT_TRUE(session.screen.toolkit.menu.open);
  EXPECT_EQ(session.screen.toolkit.menu.highlighted, kDataMenu);
  console.Click(44, 2);  // "Options"
  turns();
  EXPECT_EQ(session.screen.toolkit.menu.highlighted, kOptionsMenu);
  console.Click(50, 3);  // away from the menu: it closes
  turns();
  EXPECT_EQ(session.screen.toolkit.menu.highlighted, 0);
  console.Click(78, 2);  // "Help", then its last item
  turns();
  ASSERT_EQ(session.screen.toolkit.menu.highlighted, kHelpMenu);
  int aboutRow = 0;
  for (int row = 3; row <= 12; ++row) {
    if (ScreenRow(session.cells, row).find("About Chipmate") != std::string::npos) aboutRow = row;
  }
  ASSERT_NE(aboutRow, 0);
  console.shown.clear();
  console.Click(70, aboutRow);
  console.Keys({kEnter});
  turns();
  EXPECT_TRUE(console.ShowedAnywhere("PC/Programmer Interface Software"));
  EXPECT_EQ(session.screen.toolkit.menu.highlighted, 0);
}

}  // namespace
