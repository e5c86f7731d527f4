// Choosing the device of a Task: one plain entry is the device; several entries or patterns
// are offered in a pick window, patterns expanded by a search of the device file.
#include "catalogue/choose_task_device.h"

#include <algorithm>

#include "catalogue/algorithm_list.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/device_entry.h"
#include "catalogue/device_file.h"
#include "catalogue/device_pattern.h"
#include "catalogue/device_queries.h"
#include "catalogue/record_reader.h"
#include "catalogue/select_device_dialog.h"
#include "screen/boxes.h"
#include "screen/dialog.h"
#include "screen/keys.h"
#include "screen/modal_loop.h"
#include "screen/mouse_services.h"
#include "screen/prompts.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/file_selection_state.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

constexpr int16_t kChooseHelp = help::kDeviceList;
constexpr int16_t kLimitHelp = help::kDeviceDisplayLimitReached;
constexpr int16_t kNotFoundHelp = help::kDeviceSpecifiedInTaskNotFound;
constexpr int kListRows = 8;
constexpr int kShadowColour = 112;
constexpr int kSearchingColour = 23;
constexpr int kOkColumn = 16;
constexpr int kCancelColumn = 38;
constexpr int kButtonRow = 13;
constexpr const char* kNotFound = "Device specified in TASK not found";

// The pick list's text may use the free string space less 4096 bytes.
struct ListBudget {
  int entries = 0;
  int bytes = 0;
  // Both limits must hold: the 401st entry is refused whatever its size, and an entry that brings
  // the bytes exactly to kListSpace still fits.
  bool Takes(const std::string& entry) const {
    return entries < kTaskDevicePickLimit && bytes + static_cast<int>(entry.size()) <= kListSpace;
  }
};

// False means the list is full. SearchPattern and GatherTaskDevices both pass this on by stopping,
// so nothing is added after the first refusal.
bool Add(TaskDeviceCandidates& list, ListBudget& budget, const std::string& entry) {
  if (!budget.Takes(entry)) {
    list.limitReached = true;
    return false;
  }
  list.entries.push_back(entry);
  ++budget.entries;
  budget.bytes += static_cast<int>(entry.size());
  return true;
}

// One pattern entry: "* " + pattern searches the whole file, otherwise the sections whose
// names start with the text before the first blank, from the first of them on.
bool SearchPattern(Session& session, const std::string& entry, TaskDeviceCandidates& list,
                   ListBudget& budget) {
  // "* 27C*" searches every section for "27C*", while "AMD 27C*" searches the sections starting
  // with "AMD". An entry without a blank is all manufacturer and leaves the pattern empty.
  const bool everySection = StartsWith(entry, "* ");
  const std::size_t blank = entry.find(' ');
  const std::string manufacturer = everySection || blank == std::string::npos
                                       ? std::string(everySection ? "" : entry)
                                       : entry.substr(0, blank);
  const std::string pattern = blank == std::string::npos ? "" : entry.substr(blank + 1);
  int32_t start = 1;
  std::string section;
  if (!everySection) {
    const ManufacturerMatch first = FindManufacturer(session, manufacturer, 1);
    // An unknown manufacturer adds nothing but still returns true, because false would make
    // GatherTaskDevices drop the remaining entries.
    if (!first.found) return true;
    start = session.catalogue.manufacturers[static_cast<std::size_t>(first.entry)].position;
    // Reading starts at the position of this section, so its name is set here in case the first
    // record read is already a device.
    section = first.name;
  }
  const CompiledPattern compiled = CompilePattern(pattern);
  PositionRecordReader(session, start);
  while (const auto record = NextDeviceRecord(session)) {
    if (IsHeaderRecord(*record)) {
      // Header records carry the section name that is put before each device below them.
      section = TrimRight(record->recordName);
      // The search ends at the first section that no longer starts with the manufacturer text.
      // This relies on matching sections standing next to each other in the file.
      if (!everySection && !StartsWith(section, manufacturer)) break;
      continue;
    }
    const std::string device = TrimRight(record->recordName);
    if (!MatchPattern(compiled, device)) continue;
    if (!Add(list, budget, section + " " + device)) return false;
  }
  return true;
}

// These entries name a list held by the programmer, not a device; TakeEntry fetches that list.
bool IsKeyword(const std::string& entry) {
  return entry == kExtendedAlgorithms || entry == kKeepCurrentAlgorithms;
}

// Name, code and variant are changed together, and only once a choice has succeeded, so a refused
// or cancelled choice leaves the earlier device whole.
void SetDevice(Session& session, const std::string& name, const std::string& code,
               int16_t variant) {
  session.options.deviceName = name;
  session.run.familyPinoutCode = code;
  session.options.deviceVariant = variant;
}

// The chosen entry becomes the session's device: an algorithm list asks the programmer, a
// family/pinout code is taken as written, a name must be in the catalogue.
int TakeEntry(Session& session, const std::string& entry) {
  // Keywords and "F/P" texts are handled before the lookup, since neither is a name to be found in
  // the catalogue.
  if (IsKeyword(entry)) {
    const int number = entry == kExtendedAlgorithms ? 1 : 2;
    const PickedDevice device = PickAlgorithmDevice(
        session, number == 1 ? "Extended Algorithms" : "Keep Current Algorithms", number);
    if (device.name.empty()) return -1;
    // The variant records the source of the device: 1 or 2 for the algorithm list it came from, 0
    // for the other entries taken here.
    SetDevice(session, device.name, device.code, static_cast<int16_t>(number));
    return 0;
  }
  if (StartsWith(entry, "F/P")) {
    const std::size_t blank = entry.find(' ');
    // "F/P 12AB" is kept whole as the name and gives the code "12AB"; without a blank the code is
    // empty.
    SetDevice(session, entry, blank == std::string::npos ? "" : entry.substr(blank + 1), 0);
    return 0;
  }
  const FoundDevice found = LookUpDevice(session, entry);
  if (found.name.empty()) {
    session.run.helpItem = kNotFoundHelp;
    ErrorBox(session, kNotFound);
    return -1;
  }
  // The session keeps the entry as the Task spells it and takes only the code from the catalogue.
  SetDevice(session, entry, found.code, 0);
  return 0;
}

void DrawPickWindow(Session& session, const std::string& taskName) {
  const int colour = session.screen.dialogColour;
  OpenWindow(session, 8, 6, 73, 21, session.screen.frameStyleBase + 2, colour, true);
  SetTextColour(session, colour);
  WindowTitle(session, "Select a Device for Task \"" + taskName + "\"");
  // The shadow lies along row 11 and up column 62, just outside the list that RunPick places
  // inside it.
  WindowPrint(session, 3, 11, kShadowColour, std::string(60, '\xDF'));
  for (int row = 2; row <= 10; ++row) WindowPrint(session, 62, row, kShadowColour, "\xDB");
}

void PickPrompt(Session& session, int field) {
  session.run.helpItem = kChooseHelp;
  // Field numbers follow the order in which RunPick adds the fields: 1 the list, 2 OK, 3 Cancel.
  ShowPrompt(session, field == 1 ? PROMPT_LIST : field == 2 ? PROMPT_OK : PROMPT_CANCEL);
}

// The list dialog's loop over the window's list and buttons: the chosen entry, or empty.
std::string RunPick(Session& session, const std::vector<std::string>& entries) {
  std::size_t longest = 0;
  for (const std::string& e : entries) longest = std::max(longest, e.size());
  // Two columns of 29 fill the same 58 characters as one wide column. A single entry of 30
  // characters therefore switches the whole list to one column.
  const bool wide = longest > 29;
  const int colour = session.screen.dialogColour;
  CreateFieldTable(session, 3, 1);
  // The order of these three calls fixes the field numbers tested in the loop below and in
  // PickPrompt.
  AddMultiList(session, 2, 1, wide ? 58 : 29, wide ? 1 : 2, kListRows, entries, 0);
  AddOkButton(session, kOkColumn, kButtonRow, colour);
  AddPlainButton(session, kCancelColumn, kButtonRow, "< Cancel >", colour);
  PickPrompt(session, 1);
  std::string chosen;
  RunModalLoop(session, session.screen.windowDepth, {}, [&] {
    const DialogEvent ev = RunDialog(session);
    PickPrompt(session, ev.field);
    // In the list a key press accepts at once, but a mouse click only as a double click, so that a
    // single click can move the selection. OK accepts either way.
    const bool picked =
        ev.action == 1 &&
        ((ev.field == 1 && (!ev.byMouse || IsDoubleClick(session))) || ev.field == 2);
    // FieldChoice is used as an index from 0, unlike the choice of ListDialog, which counts from
    // 1.
    if (picked) chosen = entries[static_cast<std::size_t>(FieldChoice(session, 1))];
    // Cancel and Esc end the loop with chosen still empty, which ChooseTaskDevice takes as no
    // choice.
    const bool left = (ev.action == 1 && ev.field == 3) || ev.key == kEsc;
    return ModalPass{picked || left, ev.key};
  });
  return chosen;
}

// Trimmed non-blank entries, and whether any is a pattern.
std::vector<std::string> UsedEntries(std::span<const std::string> names, bool& anyPattern) {
  std::vector<std::string> used;
  anyPattern = false;
  for (const std::string& name : names) {
    const std::string entry = Trim(name);
    if (entry.empty()) continue;
    // Once one pattern is seen the flag stays set, so even a single entry goes through the pick
    // window if it is a pattern.
    anyPattern = anyPattern || PatternHasWildcard(entry);
    used.push_back(entry);
  }
  return used;
}

int ChooseWithoutEntries(Session& session) {
  // The dialog works on copies, so leaving it without a choice does not touch the session.
  std::string name = session.options.deviceName;
  std::string code = session.run.familyPinoutCode;
  int16_t variant = session.options.deviceVariant;
  if (SelectDeviceDialog(session, SelectMode::kMenu, "", name, code, variant) != 0) return -1;
  SetDevice(session, name, code, variant);
  return 0;
}

}  // namespace

TaskDeviceCandidates GatherTaskDevices(Session& session, const std::vector<std::string>& entries) {
  TaskDeviceCandidates list;
  ListBudget budget;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    // Only the entries before this one are searched: for A, B, A the third is found at position 0
    // and skipped. Devices are not compared, so two patterns that match the same device list it
    // twice.
    if (std::find(entries.begin(), entries.begin() + static_cast<long>(i), entry) !=
        entries.begin() + static_cast<long>(i))
      continue;
    const bool more = PatternHasWildcard(entry) ? SearchPattern(session, entry, list, budget)
                                                : Add(list, budget, entry);
    // A full list ends the gathering; what was collected so far is still returned.
    if (!more) break;
  }
  return list;
}

int ChooseTaskDevice(Session& session, std::span<const std::string> deviceNames,
                     const std::string& taskName) {
  if (!OpenDeviceFile(session)) return -1;
  session.run.helpItem = kChooseHelp;
  bool anyPattern = false;
  const std::vector<std::string> entries = UsedEntries(deviceNames, anyPattern);
  if (entries.empty()) {
    // Each route closes the device file before it goes on to a dialog or to TakeEntry.
    CloseDeviceFile(session);
    return ChooseWithoutEntries(session);
  }
  // One plain entry leaves nothing to choose, so no window is drawn.
  if (entries.size() == 1 && !anyPattern) {
    CloseDeviceFile(session);
    return TakeEntry(session, entries.front());
  }
  session.run.ioError = kFalse;
  // Paired with RestoreScreen at the end. Nothing returns in between, so the window is removed on
  // failure and cancel too.
  SaveScreen(session);
  DrawPickWindow(session, taskName);
  WindowPrint(session, 15, 5, kSearchingColour, "Searching device file- please wait ...");
  // Shows the message now; the search that follows does not draw anything itself.
  session.console.Present(session.cells);
  const TaskDeviceCandidates list = GatherTaskDevices(session, entries);
  CloseDeviceFile(session);
  // The message is 38 characters long, and as many blanks wipe it before the list is drawn.
  WindowPrint(session, 15, 5, session.screen.dialogColour, std::string(38, ' '));
  if (list.limitReached) {
    // The help item is switched for the warning only and then set back, as the shortened list is
    // still offered.
    session.run.helpItem = kLimitHelp;
    ErrorBox(session, "Warning: device display limit reached");
    session.run.helpItem = kChooseHelp;
  }
  int status = -1;
  if (list.entries.empty()) {
    session.run.helpItem = kNotFoundHelp;
    ErrorBox(session, kNotFound);
  } else {
    const std::string chosen = RunPick(session, list.entries);
    HideCursor(session);
    // The status stays -1 after a cancel, and also when TakeEntry refuses the chosen entry.
    if (!chosen.empty()) status = TakeEntry(session, chosen);
  }
  CloseWindow(session);
  RestoreScreen(session);
  return status;
}
