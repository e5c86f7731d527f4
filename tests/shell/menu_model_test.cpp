// Pull-downs built from the capabilities: which items exist and where they land.
#include "shell/menu_model.h"

#include <gtest/gtest.h>

#include "link/programmer_profile.h"
#include "support/test_session.h"

namespace {

// Menu numbers start at 1 while the pulldowns start at index 0, hence the minus one; menu 0, which
// elsewhere means no menu, must not be passed here. Separators come back as empty strings, so
// index i of the result is always item position i + 1.
std::vector<std::string> Texts(const MenuModel& model, int menu) {
  std::vector<std::string> texts;
  for (const MenuEntry& e : model.pulldowns[menu - 1]) texts.push_back(e.text);
  return texts;
}

// Replaces the session's capabilities with those of the type, so flags a test set by hand before
// this call are lost. Options and parameters stay as the test left them and still shape the model.
MenuModel ModelFor(Session& s, int type) {
  EXPECT_TRUE(FillProgrammerCapabilities(type, s.capabilities));
  return BuildMenuModel(s);
}

TEST(MenuModel, BarColumns) {
  // Each number is the bar column just left of a title: the first title starts at column 1, the
  // second at column 8.
  std::array<int, kMenuCount> expected{0, 7, 13, 22, 29, 40, 49, 74};
  EXPECT_EQ(MenuBarColumns(), expected);
}

TEST(MenuModel, SetupMenuWithoutMemoryDevicesMovesLaterItemsUp) {
  TestSession t;
  // Type 5 has memory devices, so its ten entries are the long form of the menu against which the
  // shorter one is compared.
  MenuModel full = ModelFor(t.session, 5);
  EXPECT_EQ(Texts(full, kSetupMenu).size(), 10u);
  EXPECT_EQ(MenuEntryAt(full, kSetupMenu, 7)->command, MenuCommand::kRestoreDefaults);

  MenuModel logic = ModelFor(t.session, 40);  // logic only, no logic menu offered
  // The empty strings are separators and count as positions: Restore Defaults is fifth here
  // because the separator in third place is counted.
  std::vector<std::string> expected{"Select *Device...      ^D", "Select *Process...", "",
                                    "General Parameters...",     "Restore Defaults",   "",
                                    "Session Data Logging...",   "E*xit Chipmate"};
  EXPECT_EQ(Texts(logic, kSetupMenu), expected);
  EXPECT_EQ(MenuEntryAt(logic, kSetupMenu, 5)->command, MenuCommand::kRestoreDefaults);
  EXPECT_EQ(MenuHelpItem(logic, kSetupMenu, 5), 31);
  EXPECT_EQ(MenuEntryAt(logic, kSetupMenu, 8)->command, MenuCommand::kExit);
  // A position past the last entry gives a null pointer, so a caller must check before it reads
  // the command.
  EXPECT_EQ(MenuEntryAt(logic, kSetupMenu, 9), nullptr);

  MenuModel gate = ModelFor(t.session, 75);  // logic menu and logic devices
  // Position 5 now holds a different command than it did for type 40. A position means something
  // only together with the model it was taken from.
  EXPECT_EQ(MenuEntryAt(gate, kSetupMenu, 5)->command, MenuCommand::kLogicParameters);
}

TEST(MenuModel, LogicParametersNeedBothCapabilities) {
  TestSession t;
  Session& s = t.session;
  s.capabilities.offersLogicMenu = kTrue;
  s.capabilities.logicDevices = kFalse;
  // The model is built anew on each call and the session is captured by reference, so each check
  // sees the flags as they were last set.
  auto has = [&s]() {
    MenuModel model = BuildMenuModel(s);
    for (const MenuEntry& e : model.pulldowns[kSetupMenu - 1]) {
      if (e.command == MenuCommand::kLogicParameters) return true;
    }
    return false;
  };
  EXPECT_FALSE(has());
  // Each flag is tried alone with the other one off, and once with both on, so a test for either
  // instead of both would fail.
  s.capabilities.logicDevices = kTrue;
  EXPECT_TRUE(has());
  s.capabilities.offersLogicMenu = kFalse;
  EXPECT_FALSE(has());
}

TEST(MenuModel, DataMenuPerType) {
  TestSession t;
  std::vector<std::string> omnix{"Load RAM from Master    ^L",
                                 "",
                                 "Load RAM from *File...   ^F",
                                 "Create File from RAM... ^C",
                                 "Load RAM from *Host...",
                                 "I/O Format...",
                                 "",
                                 "View/Edit RAM...",
                                 "Fill *RAM...",
                                 "Fill Fuse *Map..."};
  EXPECT_EQ(Texts(ModelFor(t.session, 5), kDataMenu), omnix);
  MenuModel flex = ModelFor(t.session, 70);  // no RAM fill, but split and shuffle
  std::vector<std::string> flexTexts = Texts(flex, kDataMenu);
  // Skips the six entries up to I/O Format, which do not depend on the type. What is left starts
  // with the separator at position 7.
  std::vector<std::string> tail(flexTexts.begin() + 6, flexTexts.end());
  std::vector<std::string> flexTail{"", "View/Edit RAM...", "Clear all *RAM", "Split RAM...",
                                    "Sh*uffle RAM..."};
  EXPECT_EQ(tail, flexTail);
  MenuModel gate = ModelFor(t.session, 75);  // no memory: neither fill nor clear
  EXPECT_EQ(Texts(gate, kDataMenu).size(), 8u);
  // The same position holds the RAM fill for both types, but the help speaks of a RAM block for
  // type 5 and of the whole RAM for type 35.
  EXPECT_EQ(MenuHelpText(ModelFor(t.session, 5), kDataMenu, 9),
            "Fill programmer RAM block with specified data");
  EXPECT_EQ(MenuHelpText(ModelFor(t.session, 35), kDataMenu, 9),
            "Fill programmer RAM with specified data");
}

TEST(MenuModel, DataSeparatorOnlyWhenAGroupFollows) {
  TestSession t;
  Session& s = t.session;
  // Starting from a fresh record leaves fuseMapFill as the one flag set, so nothing else can bring
  // in the separator.
  s.capabilities = ProgrammerCapabilities{};
  s.capabilities.fuseMapFill = kTrue;  // not one of the three groups
  std::vector<std::string> texts = Texts(BuildMenuModel(s), kDataMenu);
  // The count must hold before the entries are read by index, so a failure ends the test here.
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[5], "I/O Format...");
  EXPECT_EQ(texts[6], "Fill Fuse *Map...");
  // Pointers to members let one loop set each of the three flags by itself. The record is renewed
  // on every pass so that the flag of the pass before does not linger.
  for (auto set : {&ProgrammerCapabilities::memoryDevices, &ProgrammerCapabilities::ramEditor,
                   &ProgrammerCapabilities::splitShuffle}) {
    s.capabilities = ProgrammerCapabilities{};
    s.capabilities.*set = kTrue;
    EXPECT_EQ(Texts(BuildMenuModel(s), kDataMenu)[6], "");
  }
}

TEST(MenuModel, ProgramMenuTextsAndProcessHelp) {
  TestSession t;
  Session& s = t.session;
  // Set before the model is built, because the help for Process Devices names the steps that are
  // switched on. With this one off, the text checked below lists only Blank Check, Program and
  // Verify.
  s.parameters.processIllegalBitCheck = kFalse;
  MenuModel model = ModelFor(s, 5);
  std::vector<std::string> expected{
      "Process *Devices        ^P", "Select Process...",   "",           "Blank Check Only",
      "Illegal Bit Check Only",     "Program/Verify Only", "Verify Only"};
  EXPECT_EQ(Texts(model, kProgramMenu), expected);
  EXPECT_EQ(MenuHelpText(model, kProgramMenu, 1), "Perform Blank Check/Program/Verify");
  // Item 0 stands for the title itself and gives the help of the whole menu. Menu 0 with item 0 is
  // the idle bar, whose text is the prompt on the status line.
  EXPECT_EQ(MenuHelpText(model, kProgramMenu, 0), "Perform device operations");
  EXPECT_EQ(MenuHelpText(model, 0, 0), "Select menu with Alt+highlighted letter");
}

TEST(MenuModel, UtilitiesFollowInterfaceTerminalAndDeviceList) {
  TestSession t;
  Session& s = t.session;
  MenuModel omnix = ModelFor(s, 5);
  EXPECT_EQ(Texts(omnix, kUtilitiesMenu).size(), 7u);
  EXPECT_EQ(MenuEntryAt(omnix, kUtilitiesMenu, 1)->command, MenuCommand::kProgrammerInterface);
  s.options.terminalProgram = "term.exe";
  // Built directly, since the session still holds the capabilities of type 5 and only the option
  // has changed.
  MenuModel withTerminal = BuildMenuModel(s);
  EXPECT_EQ(MenuEntryAt(withTerminal, kUtilitiesMenu, 5)->command, MenuCommand::kExternalTerminal);
  // Emptied again, or the external terminal could still appear in the menu of the next type.
  s.options.terminalProgram.clear();
  MenuModel module = ModelFor(s, 55);  // no interface, no device list update
  std::vector<std::string> expected{"VT100 on *Host Port", "VT100 on *Programmer Port", "",
                                    "Task File Device Check"};
  EXPECT_EQ(Texts(module, kUtilitiesMenu), expected);
  EXPECT_EQ(MenuHelpItem(module, kUtilitiesMenu, 4), 105);
}

TEST(MenuModel, TaskHelpItemsFollowPositions) {
  TestSession t;
  MenuModel model = ModelFor(t.session, 5);
  const std::vector<MenuEntry>& tasks = model.pulldowns[kTasksMenu - 1];
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (!tasks[i].text.empty()) {
      // Separators use up a number though they have no help themselves: with a separator in second
      // place, the third entry still has 83, not 82.
      EXPECT_EQ(tasks[i].helpItem, 81 + static_cast<int>(i));
    }
  }
}

}  // namespace
