// The system option dialogs: programmer type, serial port settings, display type and
// preferences.
#include "settings/option_dialogs.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "screen/dialog.h"
#include "screen/input_dialogs.h"
#include "screen/keys.h"
#include "screen/toolkit.h"
#include "session/help_items.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "settings/programmer_type_table.h"
#include "text/text_helpers.h"

namespace {

// One column of radio buttons together with the slice of the settings text that it owns; options
// beyond count are empty and are not drawn.
struct PortGroup {
  int column;
  int position;  // 0-based position in the settings text
  int width;     // characters the option writes (parity: its first letter)
  std::array<std::string_view, 6> options;
  int count;
};

// The slices leave positions 4, 10, 12 and 14 uncovered, so whatever separates the values there
// survives a change. With commas the text could be "COM1, 9600,E,8,1", where the leading blank
// keeps the baud rate five characters wide.
constexpr std::array<PortGroup, 5> kPortGroups{{
    {3, 0, 4, {"COM1", "COM2", "None"}, 3},
    {16, 5, 5, {"19200", " 9600", " 4800", " 2400", " 1200", "  300"}, 6},
    {29, 11, 1, {"NONE", "EVEN", "ODD", "SPACE", "MARK"}, 5},
    {42, 13, 1, {"8", "7"}, 2},
    {55, 15, 1, {"2", "1"}, 2},
}};
constexpr int kPortSettingsLength = 16;

// Only the written part counts, so EVEN matches an E at position 11. The text must reach the
// group's position, since compare throws std::out_of_range beyond the end; the dialog pads its
// copy for that.
bool OptionMatches(const std::string& settings, const PortGroup& group, std::string_view option) {
  std::string_view written = option.substr(0, group.width);
  return settings.compare(group.position, group.width, written) == 0;
}

// The field must be 0 to 99: 7 gives "07" and 18 gives "18".
std::string TwoDigits(int field) {
  return std::string(1, static_cast<char>('0' + field / 10)) + static_cast<char>('0' + field % 10);
}

}  // namespace

void ProgrammerTypeDialog(Session& session, bool withDefault, int16_t& type) {
  std::vector<std::string> items;
  std::vector<int16_t> values;
  std::vector<int> helpItems{1};
  if (withDefault) {
    items.push_back(ProgrammerTypeName(session.tables, 0));
    values.push_back(0);
    helpItems.push_back(session.run.helpItem);
  }
  // Type 0 is left out because only the optional default row may offer it.
  for (int t = 1; t < kProgrammerTypeCount; ++t) {
    if (!IsSelectableType(session.tables, t)) continue;
    items.push_back(ProgrammerTypeName(session.tables, t));
    values.push_back(static_cast<int16_t>(t));
    helpItems.push_back(3000 + t);
  }
  // Rows count from 1. A current type that is not in the list leaves the first row preselected.
  int initial = 1;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == type) initial = static_cast<int>(i) + 1;
  }
  ListChoice choice = ListDialog(session, "Programmer Type", 15, session.screen.dialogColour,
                                 session.screen.listColour, "", items, helpItems, initial);
  if (choice.index >= 1 && choice.index <= static_cast<int>(values.size())) {
    type = values[choice.index - 1];
  }
}

// Padding first keeps replace within the text, and the old and new parts have equal width, so
// later groups do not shift. The group must be 0 to 4, as it indexes the table unchecked.
void ChoosePortOption(std::string& settings, int group, const std::string& option) {
  const PortGroup& g = kPortGroups[group];
  if (settings.size() < kPortSettingsLength) settings.resize(kPortSettingsLength, ' ');
  settings.replace(g.position, g.width, option.substr(0, g.width));
}

void PortSettingsDialog(Session& session, const std::string& title, std::string& settings) {
  std::string copy = PadRight(settings, kPortSettingsLength);
  int colour = session.screen.dialogColour;
  OpenDialog(session, title, 67, 13, colour);
  WindowPrint(session, 5, 1, colour, "Port       Baud Rate     Parity    Data Bits    Stop Bits");
  WindowHorizontalLine(session, 2);
  Dialog dialog;
  // Both strings use two characters per field and must stay in step: each option adds its number
  // to order and RR to kinds, and a blank pair separates the groups.
  dialog.order = "  ";
  dialog.kinds = "  ";
  int field = 0;
  // Focus stays on this field, the None option, when the text names no listed port.
  int firstPort = 3;
  // The table holds 18 options, so slots 1 to 18 are used; field numbers above 20 would need a
  // larger vector.
  std::vector<std::pair<int, std::string>> optionOf(21);  // field -> group, option text
  for (int g = 0; g < static_cast<int>(kPortGroups.size()); ++g) {
    const PortGroup& group = kPortGroups[g];
    for (int k = 0; k < group.count; ++k) {
      std::string option(group.options[k]);
      bool selected = OptionMatches(copy, group, option);
      field = AddOption(session, group.column, 3 + k, option, selected, g + 1);
      if (g == 0 && selected) firstPort = field;
      optionOf[field] = {g, option};
      dialog.order += TwoDigits(field);
      dialog.kinds += "RR";
    }
    dialog.order += "  ";
    dialog.kinds += "  ";
  }
  dialog.okField = AddOkButton(session, 17, 10, colour);
  dialog.cancelField = AddPlainButton(session, 38, 10, "< Cancel >", colour);
  dialog.order += TwoDigits(dialog.okField) + TwoDigits(dialog.cancelField) + "  ";
  dialog.kinds += "      ";
  SetCurrentField(session, firstPort);
  dialog.onEvent = [&](Session& s, const DialogEvent& ev) {
    if (ev.action == 1 && ev.field >= 1 && ev.field < dialog.okField) {
      ChoosePortOption(copy, optionOf[ev.field].first, optionOf[ev.field].second);
      SetFieldState(s, ev.field, true);
    }
    return DialogStep::kDefault;
  };
  int status = RunDialogLoop(session, dialog);
  if (status == 0) {
    // Options reached by the arrow keys are set without being chosen; take them all in.
    for (int f = 1; f < dialog.okField; ++f) {
      // A group with no button set is skipped and keeps its old characters, such as an unlisted
      // baud rate.
      if (FieldState(session, f)) ChoosePortOption(copy, optionOf[f].first, optionOf[f].second);
    }
    settings = copy;
  }
  CloseDialog(session, dialog);
}

void DisplayTypeDialog(Session& session) {
  std::vector<std::string> labels{"Color", "Color/CGA", "Monochrome", "Monochrome/CGA"};
  int colour = session.screen.dialogColour;
  // The stored display type is the row number counted from 1, so 3 is Monochrome; a result outside
  // 1 to 4 changes nothing.
  int chosen = OptionListDialog(session, "Display Type", colour, colour, 2, 10, labels,
                                session.options.displayType);
  if (chosen >= 1 && chosen <= 4) session.options.displayType = static_cast<int16_t>(chosen);
}

void PreferencesDialog(Session& session) {
  SystemOptions& o = session.options;
  // Flags, labels and check boxes share one order, the box for flags[k] being field k + 1. A new
  // preference goes into the same place in each list, fieldHelp included.
  std::array<Flag*, 5> flags{&o.sumcheckPopup, &o.beepAfterOperations, &o.soundEnabled,
                             &o.showFamilyPinout, &o.rightButtonHelp};
  std::array<const char*, 5> labels{"Pop-Up Sumcheck Window After Transfer/Load Operation",
                                    "Beep After Completion of Device Operations", "Sound On",
                                    "Display Family/Pinout Code with Device Name",
                                    "Provide Help When Right Mouse Button Pressed"};
  int colour = session.screen.dialogColour;
  OpenDialog(session, "Set Preferences", 63, 11, colour);
  for (int k = 0; k < 5; ++k) AddCheck(session, 2, k + 1, labels[k], *flags[k] != kFalse);
  Dialog dialog;
  dialog.okField = AddOkButton(session, 15, 8, colour);
  dialog.cancelField = AddPlainButton(session, 34, 8, "< Cancel >", colour);
  dialog.fieldHelp = {help::kPopUpSumcheckWindow,
                      help::kBeepAfterDeviceOperations,
                      help::kSoundOn,
                      help::kDisplayFamilyPinoutCode,
                      help::kRightMouseButtonHelp,
                      help::kOKButton,
                      help::kCancelButton};
  // Navigation entries 3 and 4 belong to the session and outlast the dialog, so they are cleared
  // below after accepting and cancelling alike.
  SetNavigationKey(session, 3, kDown);
  SetNavigationKey(session, 4, kUp);
  int status = RunDialogLoop(session, dialog);
  if (status == 0) {
    for (int k = 0; k < 5; ++k) *flags[k] = AsFlag(FieldState(session, k + 1));
  }
  SetNavigationKey(session, 3, 0);
  SetNavigationKey(session, 4, 0);
  CloseDialog(session, dialog);
}
