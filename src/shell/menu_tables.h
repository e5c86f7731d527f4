// The menu bar and its eight pull-downs as constant tables, one row per title or item.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "session/menu_commands.h"

// Holds the wording, help and commands of the menus as compile-time data. Titles and pull-downs
// are two parallel arrays joined by position, and each item row names the condition under which it
// is shown and the command it stands for. BuildMenuModel filters the rows for a session, so a
// row's place in its table can differ from its place on the screen. The accelerators point at
// items by place, which makes the order of rows matter as much as their content.
struct MenuTitleRow {
  std::string_view text;
  std::string_view help;
  int16_t helpItem;  // while only the title is highlighted
};

// A separator has a condition of its own, so it can vanish together with the group it sets off. It
// carries help item 0 and the command kNone.
struct MenuItemRow {
  std::string_view text;  // empty: a separator line
  MenuCondition shownWhen;
  std::string_view help;
  int16_t helpItem;
  MenuCommand command;
};

// Menu numbers start at 1 because 0 means that nothing is highlighted, while the arrays start at
// 0: kDataMenu is 2 and its title is kMenuTitles[1]. A menu that moves in the arrays needs its
// number changed here as well.
inline constexpr int kSetupMenu = 1, kDataMenu = 2, kProgramMenu = 3, kTasksMenu = 4,
                     kUtilitiesMenu = 5, kOptionsMenu = 6, kExitMenu = 7, kHelpMenu = 8;

// MenuHelpText returns this for a menu number outside 1 to kMenuCount, 0 included.
inline constexpr std::string_view kNoMenuHelp = "Select menu with Alt+highlighted letter";

// The order must match kMenuItems and the menu numbers above. MenuBarColumns takes its widths from
// these texts with the asterisk counted, so a longer title pushes the following ones to the right,
// except the last, which is placed from the right end.
inline constexpr std::array<MenuTitleRow, kMenuCount> kMenuTitles{{
    {"*Setup", "Select device and other programming parameters", 20},
    {"*Data", "Load/transfer/edit programmer RAM data", 40},
    {"*Program", "Perform device operations", 60},
    {"*Tasks", "Define or load Task (job setup)", 80},
    {"*Utilities", "Chipmate utilities", 100},
    {"*Options", "Select programmer and system options", 120},
    {"E*xit", "Exit Chipmate and return to DOS", 140},
    {"*Help", "Chipmate online documentation", 160},
}};

// The help text of the RAM fill item depends on fillBlock; this row carries the whole-RAM one.
inline constexpr std::string_view kFillBlockHelp = "Fill programmer RAM block with specified data";

namespace menu_rows {
using C = MenuCommand;
using W = MenuCondition;

// Select Device has to stay first, since Ctrl-D is tied to position 1. The two conditional rows
// shift what follows them: Restore Defaults is item 7 when both the Memory and Logic rows are
// shown and item 5 when neither is.
inline constexpr MenuItemRow kSetupItems[] = {
    {"Select *Device...      ^D", W::kAlways, "Select device from list of supported devices", 21,
     C::kSelectDevice},
    {"Select *Process...", W::kAlways, "Select device operation(s)", 22, C::kSelectProcess},
    {"", W::kAlways, "", 0, C::kNone},
    {"General Parameters...", W::kAlways, "Set general programming parameters", 23,
     C::kGeneralParameters},
    {"Memory Parameters...", W::kMemoryDevices, "Set memory programming parameters", 24,
     C::kMemoryParameters},
    {"Logic Parameters...", W::kLogicMenu, "Set logic programming parameters", 25,
     C::kLogicParameters},
    {"Restore Defaults", W::kAlways, "Restore all programming parameters to default values", 31,
     C::kRestoreDefaults},
    {"", W::kAlways, "", 0, C::kNone},
    {"Session Data Logging...", W::kAlways,
     "Enable/disable session data logging and specify log file", 28, C::kSessionLogging},
    {"E*xit Chipmate", W::kAlways, "Exit Chipmate and return to DOS", 30, C::kExit},
};

// The first six rows are unconditional, which keeps the accelerator positions 1, 3 and 4 the same
// for all programmer types. The rows after them close up: with memoryDevices alone the pull-down
// has eight entries, the separator at 7 and Clear all RAM at 8; with ramEditor as well, View/Edit
// RAM takes 8 and Clear moves to 9. Fill and Clear exclude each other and share help item 47.
inline constexpr MenuItemRow kDataItems[] = {
    {"Load RAM from Master    ^L", W::kAlways, "Load programmer RAM with data from master device",
     41, C::kLoadFromMaster},
    {"", W::kAlways, "", 0, C::kNone},
    {"Load RAM from *File...   ^F", W::kAlways, "Load programmer RAM with data from PC file", 42,
     C::kLoadFromFile},
    {"Create File from RAM... ^C", W::kAlways, "Write data from programmer RAM to PC file", 43,
     C::kCreateFile},
    {"Load RAM from *Host...", W::kAlways,
     "Load programmer RAM with data from host (remote computer)", 44, C::kLoadFromHost},
    {"I/O Format...", W::kAlways, "Select data translation format", 45, C::kIoFormat},
    {"", W::kRamGroups, "", 0, C::kNone},
    {"View/Edit RAM...", W::kRamEditor, "View or edit programmer RAM data", 46, C::kViewEditRam},
    {"Fill *RAM...", W::kRamFill, "Fill programmer RAM with specified data", 47, C::kFillRam},
    {"Clear all *RAM", W::kRamClear, "Clear programmer RAM (fill with zeros)", 47, C::kClearRam},
    {"Split RAM...", W::kSplitShuffle, "Split 16-bit words into 8-bit words", 48, C::kSplitRam},
    {"Sh*uffle RAM...", W::kSplitShuffle, "Shuffle 8-bit words into 16-bit words", 49,
     C::kShuffleRam},
    {"Fill Fuse *Map...", W::kFuseMapFill, "Fill logic device fuse map with specified data", 50,
     C::kFillFuseMap},
};

// "..." is taken out of the first item and the four "Only" items before the pull-down is
// defined; the first item's help text is "Perform " and the process name.
inline constexpr MenuItemRow kProgramItems[] = {
    {"Process *Devices...        ^P", W::kAlways, "Perform ", 61, C::kProcessDevices},
    {"Select Process...", W::kAlways, "Select device operation(s)", 22, C::kSelectProcess},
    {"", W::kAlways, "", 0, C::kNone},
    {"Blank Check Only...", W::kAlways, "Perform blank check only", 63, C::kBlankCheckOnly},
    {"Illegal Bit Check Only...", W::kAlways, "Perform illegal bit check only", 64,
     C::kIllegalBitCheckOnly},
    {"Program/Verify Only...", W::kAlways, "Perform program and verify only", 65,
     C::kProgramVerifyOnly},
    {"Verify Only...", W::kAlways, "Perform verify only", 66, C::kVerifyOnly},
};

// Unconditional throughout, so the table order is also the order on the screen. Load Task must
// remain the first row for Ctrl-T to reach it.
inline constexpr MenuItemRow kTasksItems[] = {
    {"Load Task...        ^T", W::kAlways, "Set up system as defined in Task (job setup)", 81,
     C::kLoadTask},
    {"", W::kAlways, "", 0, C::kNone},
    {"Edit Task...", W::kAlways, "Modify parameters in existing Task", 83, C::kEditTask},
    {"Add Task...", W::kAlways, "Create Task and define Task parameters", 84, C::kAddTask},
    {"Duplicate Task...", W::kAlways, "Copy Task and define Task parameters", 85,
     C::kDuplicateTask},
    {"Remove Task...", W::kAlways, "Delete Task", 86, C::kRemoveTask},
    {"", W::kAlways, "", 0, C::kNone},
    {"Import Task...", W::kAlways, "Copy Task from one database to another", 88, C::kImportTask},
};

// The first separator has the same condition as Programmer Interface above it; if it were
// unconditional, the pull-down would open with a bare line whenever that item is hidden. The
// external emulator appears only while a terminal program is named, and the three terminal items
// share help item 102.
inline constexpr MenuItemRow kUtilitiesItems[] = {
    {"Programmer *Interface", W::kProgrammerInterface,
     "Switch to programmer's internal menu system", 101, C::kProgrammerInterface},
    {"", W::kProgrammerInterface, "", 0, C::kNone},
    {"VT100 on *Host Port", W::kAlways, "Run internal VT100 terminal emulator on Host Port", 102,
     C::kVt100HostPort},
    {"VT100 on *Programmer Port", W::kAlways,
     "Run internal VT100 terminal emulator on Programmer Port", 102, C::kVt100ProgrammerPort},
    {"External Terminal Emulator", W::kTerminalProgram,
     "Run DOS program specifed for Terminal Emulation", 102, C::kExternalTerminal},
    {"", W::kAlways, "", 0, C::kNone},
    {"Device List Update", W::kDeviceListUpdate, "Update Chipmate's device list from programmer",
     103, C::kDeviceListUpdate},
    {"Task File Device Check", W::kAlways,
     "Verify that devices in Tasks are in Chipmate's device lists", 105, C::kTaskFileDeviceCheck},
};

// These rows are always shown, but a new choice under Programmer Type or Set Terminal Emulation
// can change which rows the other pull-downs hold; the commands behind those two set redrawMenus.
inline constexpr MenuItemRow kOptionsItems[] = {
    {"Programmer *Type...", W::kAlways, "Select Kestrova programmer", 121, C::kProgrammerType},
    {"", W::kAlways, "", 0, C::kNone},
    {"Programmer Port...", W::kAlways, "Specify serial port settings for programmer port", 125,
     C::kProgrammerPort},
    {"Host Port...", W::kAlways, "Specify serial port settings for host (remote computer) port",
     126, C::kHostPort},
    {"", W::kAlways, "", 0, C::kNone},
    {"I/O Timeout...", W::kAlways, "Specify time programmer waits for beginning of incoming data",
     127, C::kIoTimeout},
    {"Set Terminal *Emulation...", W::kAlways, "Specify method of terminal emulation", 128,
     C::kTerminalEmulation},
    {"Display Type...", W::kAlways, "Select PC display mode (color, monochrome)", 129,
     C::kDisplayType},
    {"Sumchec*k Digits...", W::kAlways,
     "Maximum number of digits displayed for programmer sumcheck", 130, C::kSumcheckDigits},
    {"", W::kAlways, "", 0, C::kNone},
    {"Set Preferences...", W::kAlways, "Enable/disable Chipmate interaction options", 131,
     C::kPreferences},
};

// The exit row repeats the last row of the Setup pull-down, with the same command and help item,
// so a change to one belongs in both.
inline constexpr MenuItemRow kExitItems[] = {
    {"E*xit Chipmate", W::kAlways, "Exit Chipmate and return to DOS", 30, C::kExit},
    {"DOS *Shell", W::kAlways, "Temporary exit to DOS shell", 141, C::kDosShell},
};

// No row here depends on the session, and none has an accelerator, so rows can be reordered
// without touching kAccelerators.
inline constexpr MenuItemRow kHelpItems[] = {
    {"Help for Help...", W::kAlways, "Information about Chipmate's online documentation", 161,
     C::kHelpForHelp},
    {"Keys Help...", W::kAlways, "Information about keys used in Chipmate", 162, C::kKeysHelp},
    {"Dialogs Help...", W::kAlways, "Information about Chipmate dialog boxes", 163,
     C::kDialogsHelp},
    {"General Help Index...", W::kAlways, "Alphabetical listing of general Chipmate help topics",
     164, C::kGeneralHelpIndex},
    {"Messages Help Index...", W::kAlways, "Alphabetical listing of Chipmate message help topics",
     165, C::kMessagesHelpIndex},
    {"", W::kAlways, "", 0, C::kNone},
    {"About Chipmate...", W::kAlways, "Display Chipmate sign-on window", 166, C::kAbout},
};

}  // namespace menu_rows

// Entry i holds the items of title i, that is of menu number i + 1; a swapped pair would still
// compile and put the wrong items under both titles. Each span takes its length from its array, so
// a row added to a table above needs no count changed here.
inline constexpr std::array<std::span<const MenuItemRow>, kMenuCount> kMenuItems{
    menu_rows::kSetupItems, menu_rows::kDataItems,      menu_rows::kProgramItems,
    menu_rows::kTasksItems, menu_rows::kUtilitiesItems, menu_rows::kOptionsItems,
    menu_rows::kExitItems,  menu_rows::kHelpItems,
};

// Ties a key to a position, not to a command, so a row that moves in its table needs its item
// number changed here too.
struct AcceleratorRow {
  int menu;  // both counted from 1, separators included
  int item;
  int key;  // character code
};

// A control code is the letter's place in the alphabet: D is the 4th letter, so Ctrl-D is 4, and T
// the 20th, so Ctrl-T is 20. The positions hold for every session because no conditional row
// stands before any of these items. The ^ marks in the item texts are written separately and must
// be kept in step with the keys.
inline constexpr AcceleratorRow kAccelerators[] = {
    {kSetupMenu, 1, 4},     // Ctrl-D
    {kDataMenu, 1, 12},     // Ctrl-L
    {kDataMenu, 3, 6},      // Ctrl-F
    {kDataMenu, 4, 3},      // Ctrl-C
    {kProgramMenu, 1, 16},  // Ctrl-P
    {kTasksMenu, 1, 20},    // Ctrl-T
};
