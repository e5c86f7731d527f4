// Builds the pull-downs from the menu tables, the capabilities and the terminal program.
#include "shell/menu_model.h"

#include "session/session.h"
#include "settings/process_name.h"

namespace {

// Turns the constant menu tables into the pull-downs that one session can use. BuildMenuModel
// walks kMenuItems, lets the condition test keep or drop each row, and copies the kept ones into
// entries whose text and help may be adjusted on the way. The lookups at the end work on that
// finished model by 1-based positions, so a change of capabilities or terminal program shows only
// in a newly built model.
bool Shown(MenuCondition condition, const Session& session) {
  const ProgrammerCapabilities& c = session.capabilities;
  switch (condition) {
    case MenuCondition::kAlways:
      return true;
    case MenuCondition::kMemoryDevices:
      return c.memoryDevices;
    case MenuCondition::kLogicMenu:
      return c.offersLogicMenu && c.logicDevices;
    case MenuCondition::kRamGroups:
      return c.memoryDevices || c.ramEditor || c.splitShuffle;
    case MenuCondition::kRamEditor:
      return c.ramEditor;
    case MenuCondition::kRamFill:
      return c.memoryDevices && c.ramFill;
    // With memoryDevices set, ramFill picks exactly one of the Fill and Clear items; without it
    // neither is shown.
    case MenuCondition::kRamClear:
      return c.memoryDevices && !c.ramFill;
    case MenuCondition::kSplitShuffle:
      return c.splitShuffle;
    case MenuCondition::kFuseMapFill:
      return c.fuseMapFill;
    case MenuCondition::kProgrammerInterface:
      return c.programmerInterface;
    case MenuCondition::kTerminalProgram:
      return !session.options.terminalProgram.empty();
    case MenuCondition::kDeviceListUpdate:
      return c.deviceListWidth > 0;
  }
  return false;
}

std::string WithoutEllipsis(std::string text) {
  // Ends because each pass makes the text three characters shorter. The padding stays, so the ^P
  // of the first Program item moves three places left.
  for (std::size_t at = text.find("..."); at != std::string::npos; at = text.find("...")) {
    text.erase(at, 3);
  }
  return text;
}

// Chosen by command, not by text: Select Process in the same pull-down keeps its dots.
bool DropsEllipsis(MenuCommand command) {
  return command == MenuCommand::kProcessDevices || command == MenuCommand::kBlankCheckOnly ||
         command == MenuCommand::kIllegalBitCheckOnly ||
         command == MenuCommand::kProgramVerifyOnly || command == MenuCommand::kVerifyOnly;
}

MenuEntry EntryFor(const MenuItemRow& row, const Session& session) {
  MenuEntry entry{std::string(row.text), std::string(row.help), row.helpItem, row.command};
  if (DropsEllipsis(row.command)) entry.text = WithoutEllipsis(entry.text);
  if (row.command == MenuCommand::kProcessDevices) entry.help += ProcessName(session.parameters);
  if (row.command == MenuCommand::kFillRam && session.capabilities.fillBlock) {
    entry.help = std::string(kFillBlockHelp);
  }
  return entry;
}

}  // namespace

std::array<int, kMenuCount> MenuBarColumns() {
  std::array<int, kMenuCount> columns{};
  for (int i = 1; i < kMenuCount; ++i) {
    columns[i] = columns[i - 1] + static_cast<int>(kMenuTitles[i - 1].text.size()) + 1;
  }
  // Replaces the running sum. The present titles give 0, 7, 13, 22, 29, 40, 49 and 55, and Help
  // then moves from 55 to 79 - 5 = 74.
  columns[kMenuCount - 1] = 79 - static_cast<int>(kMenuTitles[kMenuCount - 1].text.size());
  return columns;
}

MenuModel BuildMenuModel(const Session& session) {
  MenuModel model;
  model.columns = MenuBarColumns();
  for (int menu = 0; menu < kMenuCount; ++menu) {
    for (const MenuItemRow& row : kMenuItems[menu]) {
      // Hidden rows leave no gap, so positions count the shown rows only, separators among them.
      if (Shown(row.shownWhen, session)) model.pulldowns[menu].push_back(EntryFor(row, session));
    }
  }
  return model;
}

// The pointer leads into the model's own vector and is good only until that model is changed or
// destroyed. A separator is an entry too: it comes back with empty text, not as null.
const MenuEntry* MenuEntryAt(const MenuModel& model, int menu, int item) {
  if (menu < 1 || menu > kMenuCount) return nullptr;
  const std::vector<MenuEntry>& items = model.pulldowns[menu - 1];
  if (item < 1 || item > static_cast<int>(items.size())) return nullptr;
  return &items[item - 1];
}

// Falls back from the item to the title to the general hint, so an item past the end gives its
// title's help, while a separator gives an empty text.
std::string MenuHelpText(const MenuModel& model, int menu, int item) {
  if (const MenuEntry* entry = MenuEntryAt(model, menu, item)) return entry->help;
  if (menu >= 1 && menu <= kMenuCount) return std::string(kMenuTitles[menu - 1].help);
  return std::string(kNoMenuHelp);
}

int16_t MenuHelpItem(const MenuModel& model, int menu, int item) {
  if (const MenuEntry* entry = MenuEntryAt(model, menu, item)) return entry->helpItem;
  if (menu >= 1 && menu <= kMenuCount) return kMenuTitles[menu - 1].helpItem;
  return 0;
}
