// The Select Device dialog: window, fields rebuilt on every pass from the working list, the
// event loop, and the processing of the entry text.
#include "catalogue/select_device_dialog.h"

#include <algorithm>

#include "catalogue/algorithm_list.h"
#include "catalogue/device_file_io.h"
#include "screen/boxes.h"
#include "screen/dialog.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/modal_loop.h"
#include "screen/mouse_services.h"
#include "screen/prompts.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

constexpr int16_t kDialogHelp = help::kSelectDevice;
constexpr int16_t kNotLoadedHelp = help::kDeviceFileNotLoaded;
constexpr int kEntryField = 1;
constexpr int kListField = 2;
constexpr int kListRows = 6;
constexpr int kButtonRow = 16;
constexpr int kShadowColour = 112;
constexpr int kPickedColour = 10;
constexpr int kAltM = 0x3200;
constexpr const char* kEntryPrompt = "Enter device name or wildcard; Tab to pick from list";

struct Buttons {
  int more = 0;  // 0 when nothing more can be listed
  int manufacturers = 0;
  int ok = 0;
  int cancel = 0;
};

struct ListLayout {
  int columns = 4;
  int width = 16;
};

ListLayout LayoutFor(const std::vector<std::string>& entries) {
  std::size_t longest = 0;
  for (const std::string& entry : entries) longest = std::max(longest, entry.size());
  if (longest <= 15) return {4, 16};
  if (longest <= 31) return {2, 32};
  return {1, 64};
}

void DrawShadow(Session& session) {
  WindowPrint(session, 3, 14, kShadowColour, std::string(66, '\xDF'));
  for (int row = 7; row <= 13; ++row) WindowPrint(session, 68, row, kShadowColour, "\xDB");
}

// The fields of one pass: entry, list, and the buttons ("< More >" only when a listing stopped
// at its limit).
Buttons BuildFields(Session& session, const DeviceListState& list, const std::string& entryText,
                    bool focusEntry) {
  const int colour = session.screen.dialogColour;
  const ListLayout layout = LayoutFor(list.entries);
  const bool more = list.resumePosition != 0;
  CreateFieldTable(session, more ? 6 : 5, focusEntry ? kEntryField : kListField);
  SetEntryColour(session, kPickedColour);
  AddEntry(session, 2, 3, "Device type: ", 50, kEntryUpper, "", entryText);
  AddMultiList(session, 2, 6, layout.width, layout.columns, kListRows, list.entries, 0);
  DrawShadow(session);
  WindowPrint(session, 0, kButtonRow, colour, std::string(70, ' '));
  WindowPrint(session, 2, 5, colour, FitText(list.heading, 40));
  Buttons buttons;
  if (more) buttons.more = AddPlainButton(session, 6, kButtonRow, "< More >", colour);
  buttons.manufacturers =
      AddPlainButton(session, more ? 20 : 10, kButtonRow, "< Manufacturers >", colour);
  buttons.ok = AddOkButton(session, more ? 43 : 35, kButtonRow, colour);
  buttons.cancel = AddPlainButton(session, more ? 54 : 49, kButtonRow, "< Cancel >", colour);
  SetCurrentField(session, focusEntry ? kEntryField : kListField);
  DrawFields(session);
  return buttons;
}

void ShowFieldPrompt(Session& session, const Buttons& buttons, const DialogEvent& event) {
  const int field = event.field;
  if (field == kEntryField) {
    if (event.byMouse) WaitButtonRelease(session);
    ShowPrompt(session, kEntryPrompt);
  } else if (field == kListField) {
    ShowPrompt(session, PROMPT_LIST);
  } else if (field == buttons.more) {
    ShowPrompt(session, "Press Enter to continue listing");
  } else if (field == buttons.manufacturers) {
    ShowPrompt(session, "Press Enter to list manufacturers; Tab for next item");
  } else if (field == buttons.ok) {
    ShowPrompt(session, PROMPT_OK);
  } else if (field == buttons.cancel) {
    ShowPrompt(session, PROMPT_CANCEL);
  }
  if (field == kEntryField) {
    ShowCursor(session);
  } else {
    HideCursor(session);
  }
}

// While the list is current its highlighted entry stands in the entry field.
void CopyHighlighted(Session& session, const DeviceListState& list) {
  const int choice = FieldChoice(session, kListField);
  if (choice < 0 || choice >= static_cast<int>(list.entries.size())) return;
  SetFieldText(session, kEntryField,
               PickedEntryText(list, list.entries[static_cast<std::size_t>(choice)]));
  DrawField(session, kEntryField);
}

enum class Action { kNone, kProcess, kMore, kManufacturers, kCancel };

struct PassResult {
  Action action = Action::kNone;
  std::string text;  // the entry text to process
};

PassResult RunPass(Session& session, const DeviceListState& list, const Buttons& buttons) {
  const int window = session.screen.windowDepth;
  DialogEvent first;
  first.field = CurrentField(session);
  ShowFieldPrompt(session, buttons, first);
  if (first.field == kListField) CopyHighlighted(session, list);
  PassResult result;
  RunModalLoop(
      session, window, [&] { session.run.helpItem = kDialogHelp; },
      [&] {
        const DialogEvent event = RunDialog(session);
        ShowFieldPrompt(session, buttons, event);
        if (event.field == kListField) CopyHighlighted(session, list);
        const bool chosen = event.action == 1;
        if ((chosen && event.field == buttons.cancel) || event.key == kEsc) {
          result = {Action::kCancel, {}};
        } else if ((chosen && event.field == buttons.manufacturers) || event.key == kAltM) {
          result = {Action::kManufacturers, {}};
        } else if (chosen && event.field == buttons.more) {
          result = {Action::kMore, {}};
        } else {
          const bool picked = chosen && event.field == kListField && !list.entries.empty() &&
                              (!event.byMouse || IsDoubleClick(session));
          if (!picked && !(chosen && (event.field == kEntryField || event.field == buttons.ok)))
            return ModalPass{false, event.key};
          if (picked) CopyHighlighted(session, list);
          result = {Action::kProcess, Trim(FieldText(session, kEntryField))};
        }
        return ModalPass{true, event.key};
      });
  return result;
}

std::string StartingText(const Session& session, SelectMode mode, const std::string& initial,
                         int16_t variant) {
  if (mode == SelectMode::kReplaceInTask) return {};
  if (session.capabilities.algorithmFlag != kFalse) {
    if (variant == 1 || initial == kExtendedAlgorithms) return kExtendedAlgorithms;
    if (variant == 2 || initial == kKeepCurrentAlgorithms) return kKeepCurrentAlgorithms;
  }
  return initial;
}

void DrawHeader(Session& session, SelectMode mode, const std::string& initialText) {
  const int colour = session.screen.dialogColour;
  OpenWindow(session, 5, 4, 76, 22, session.screen.frameStyleBase + 2, colour, true);
  SetTextColour(session, colour);
  WindowTitle(session, mode == SelectMode::kReplaceInTask
                           ? "Replace Device " + initialText + " in Task"
                           : "Select Device");
  WindowPrint(session, 2, 1, colour, "Device file: ");
  WindowPrint(
      session, 16, 1, colour,
      FitText(CatalogueTypeName(session) + "- Version " + session.catalogue.manufacturers[0].name,
              48));
}

struct Choice {
  bool done = false;
  bool chosen = false;
  EntryResult result;
};

// Runs what the entry text asks; the list is emptied when the dialog goes back to the
// manufacturers.
Choice Process(Session& session, SelectMode mode, const std::string& text, bool more,
               DeviceListState& list) {
  Choice choice;
  choice.result = ProcessDeviceEntry(session, mode, text, more, list);
  switch (choice.result.outcome) {
    case EntryOutcome::kChosen:
      choice.done = choice.chosen = true;
      break;
    case EntryOutcome::kAlgorithmList: {
      const int number = choice.result.listNumber;
      const PickedDevice device = PickAlgorithmDevice(
          session, number == 1 ? "Extended Algorithms" : "Keep Current Algorithms", number);
      if (device.name.empty()) {
        list.entries.clear();
        break;
      }
      choice.result.name = device.name;
      choice.result.code = device.code;
      choice.result.variant = static_cast<int16_t>(number);
      choice.done = choice.chosen = true;
      break;
    }
    case EntryOutcome::kManufacturers:
      list.entries.clear();
      break;
    case EntryOutcome::kListShown:
    case EntryOutcome::kUnchanged:
      break;
  }
  return choice;
}

}  // namespace

int SelectDeviceDialog(Session& session, SelectMode mode, const std::string& initialText,
                       std::string& name, std::string& code, int16_t& variant) {
  if (session.run.deviceListsPresent == kFalse) {
    session.run.helpItem = kNotLoadedHelp;
    ErrorBox(session, "Device file not loaded");
    return -1;
  }
  session.run.ioError = kFalse;
  SaveScreen(session);
  if (session.run.ioError != kFalse) {
    RestoreScreen(session);  // keeps the save depth balanced
    return -1;
  }
  DrawHeader(session, mode, initialText);

  std::string entryText = StartingText(session, mode, initialText, variant);
  std::string lastProcessed = entryText;  // what "< More >" continues
  DeviceListState list;
  Choice choice;
  bool listWasReset = false;
  while (!choice.done) {
    session.run.helpItem = kDialogHelp;
    if (list.entries.empty()) {
      ShowManufacturerList(session, list);
      listWasReset = true;
    }
    const Buttons buttons = BuildFields(session, list, entryText, listWasReset);
    listWasReset = false;
    const PassResult pass = RunPass(session, list, buttons);
    if (pass.action == Action::kCancel) break;
    const bool more = pass.action == Action::kMore;
    if (!more) list.resumePosition = 0;
    list.prefix.clear();
    if (pass.action == Action::kManufacturers) {
      entryText.clear();
      list.entries.clear();
      continue;
    }
    if (!more) lastProcessed = pass.text;
    entryText = lastProcessed;
    choice = Process(session, mode, lastProcessed, more, list);
  }
  HideCursor(session);
  CloseWindow(session);
  RestoreScreen(session);
  if (!choice.chosen) return -1;
  name = choice.result.name;
  if (!choice.result.keepCodeAndVariant) {
    code = choice.result.code;
    variant = choice.result.variant;
  }
  return 0;
}

void SelectDeviceCommand(Session& session) {
  const std::string before = session.options.deviceName;
  (void)SelectDeviceDialog(session, SelectMode::kMenu, session.options.deviceName,
                           session.options.deviceName, session.run.familyPinoutCode,
                           session.options.deviceVariant);
  if (session.options.deviceName == before) return;
  session.run.currentTaskName.clear();
  session.run.statusDataSource = "?";
  session.run.statusSumcheck = "?";
}
