// Memory Device Parameters: set size, word width, the I/O and device address fields, the
// automatic RAM fill and the odd/even byte swap.
#include <array>
#include <string>

#include "parameters/parameter_dialog_parts.h"
#include "parameters/parameter_dialogs.h"
#include "screen/dialog.h"
#include "screen/prompts.h"
#include "screen/toolkit.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

enum Entry {
  kSetSize,
  kWordWidth,
  kIoOffset,
  kIoBegin,
  kIoBlock,
  kBeginRam,
  kBeginDevice,
  kDeviceBlock,
  kEntryCount
};

struct EntryRow {
  const char* label;
  int width;
  bool decimal;
  int helpItem;
  const char* replacement;  // put in for an empty (or, for numbers, zero) value
};
constexpr std::array<EntryRow, kEntryCount> kEntries{{
    {"Set Size:", 2, true, 231, "1"},
    {"Word Width:", 2, true, 232, "8"},
    {"I/O Offset:", 8, false, 233, "FFFFFFFF"},
    {"I/O Begin:", 6, false, 240, "000000"},
    {"I/O Block:", 6, false, 234, "000000"},
    {"Begin RAM:", 6, false, 235, "000000"},
    {"Begin Device:", 6, false, 236, "000000"},
    {"Device Block:", 6, false, 237, "000000"},
}};
constexpr int kLabelWidth = 13;
constexpr int kFillWidth = 2;
constexpr std::array<const char*, 3> kFillModes{"None", "Default", "Specific"};
constexpr int kSpecific = 2;

// The values while the dialog runs; kept when it is drawn again for a new fill mode.
struct MemoryWorking {
  std::array<std::string, kEntryCount> texts;
  int fillMode = 0;
  std::string fillValue;
  bool byteSwap = false;
};

// Fields of one drawing of the dialog (0 when not shown).
struct MemoryLayout {
  std::array<int, kEntryCount> entries{};
  std::array<int, 3> fillModes{};
  int fillValue = 0;
  int byteSwap = 0;
};

std::string EntryText(const MemoryParameterFields& v, int entry) {
  switch (entry) {
    case kSetSize:
      return NumberText(v.setSize);
    case kWordWidth:
      return NumberText(v.wordWidth);
    case kIoOffset:
      return v.ioOffset;
    case kIoBegin:
      return v.ioBegin;
    case kIoBlock:
      return v.ioBlockSize;
    case kBeginRam:
      return v.beginRam;
    case kBeginDevice:
      return v.beginDevice;
    default:
      return v.deviceBlockSize;
  }
}

std::string* HexTarget(const MemoryParameterFields& v, int entry) {
  switch (entry) {
    case kIoOffset:
      return &v.ioOffset;
    case kIoBegin:
      return &v.ioBegin;
    case kIoBlock:
      return &v.ioBlockSize;
    case kBeginRam:
      return &v.beginRam;
    case kBeginDevice:
      return &v.beginDevice;
    case kDeviceBlock:
      return &v.deviceBlockSize;
    default:
      return nullptr;
  }
}

bool NeedsReplacing(const std::string& text, bool decimal) {
  return text.empty() || (decimal && std::stol(text) == 0);
}

// An empty or zero value is replaced and the user kept in the field, so OK is refused once;
// so is a set size above the limit.
bool CorrectField(Session& session, const MemoryLayout& l, int field, int setSizeLimit) {
  for (int e = 0; e < kEntryCount; ++e) {
    if (field == 0 || l.entries[e] != field) continue;
    const std::string text = EntryValue(session, field);
    if (NeedsReplacing(text, kEntries[e].decimal)) {
      SetFieldText(session, field, kEntries[e].replacement);
      return false;
    }
    if (e == kSetSize && setSizeLimit > 0 && std::stol(text) > setSizeLimit) {
      SetFieldText(session, field, NumberText(setSizeLimit));
      return false;
    }
    return true;
  }
  if (field != 0 && field == l.fillValue && EntryValue(session, field).empty()) {
    SetFieldText(session, field, "00");
    return false;
  }
  return true;
}

int SelectedFillMode(Session& session, const MemoryLayout& l, int fallback) {
  for (int k = 0; k < 3; ++k) {
    if (FieldState(session, l.fillModes[k])) return k;
  }
  return fallback;
}

void ReadFields(Session& session, const MemoryLayout& l, MemoryWorking& w) {
  for (int e = 0; e < kEntryCount; ++e) {
    if (l.entries[e] != 0) w.texts[e] = EntryValue(session, l.entries[e]);
  }
  if (l.fillModes[0] != 0) w.fillMode = SelectedFillMode(session, l, w.fillMode);
  if (l.fillValue != 0) w.fillValue = EntryValue(session, l.fillValue);
  if (l.byteSwap != 0) w.byteSwap = FieldState(session, l.byteSwap);
}

void Store(Session& session, const MemoryParameterFields& v, const MemoryWorking& w) {
  const ProgrammerCapabilities& c = session.capabilities;
  if (c.setProgramming != kFalse) v.setSize = static_cast<int16_t>(std::stoi(w.texts[kSetSize]));
  v.wordWidth = static_cast<int16_t>(std::stoi(w.texts[kWordWidth]));
  for (int e = kIoOffset; e < kEntryCount; ++e)
    *HexTarget(v, e) = ZeroPad(UpperCase(w.texts[e]), kEntries[e].width);
  if (c.autoRamFill != kFalse) {
    v.ramFillMode = static_cast<int16_t>(w.fillMode);
    if (w.fillMode == kSpecific) v.ramFillValue = ZeroPad(UpperCase(w.fillValue), kFillWidth);
  }
  if (c.offersByteSwap != kFalse) v.oddEvenByteSwap = w.byteSwap ? 1 : 0;
}

// Draws the dialog for the working values and defines its fields.
MemoryLayout Build(Session& session, Dialog& dialog, const MemoryWorking& w) {
  const ProgrammerCapabilities& c = session.capabilities;
  bool fillShown = c.autoRamFill != kFalse;
  bool swapShown = c.offersByteSwap != kFalse;
  bool sets = c.setProgramming != kFalse;
  int width = fillShown || swapShown ? 53 : 34;
  int height = sets ? 15 : 14;
  int colour = session.screen.dialogColour;
  OpenDialog(session, "Memory Device Parameters", width, height, colour);
  MemoryLayout l;
  std::vector<int>& help = dialog.fieldHelp;
  int row = 1;
  for (int e = sets ? kSetSize : kWordWidth; e < kEntryCount; ++e) {
    const EntryRow& r = kEntries[e];
    l.entries[e] = AddEntry(session, 1, row++, PadRight(r.label, kLabelWidth), r.width,
                            r.decimal ? kEntryAsTyped : kEntryUpper,
                            r.decimal ? DIGITS_DECIMAL : DIGITS_HEX, w.texts[e]);
    help.push_back(r.helpItem);
  }
  row = 1;
  if (fillShown) {
    WindowPrint(session, 25, row, colour, "Automatic RAM Fill");
    for (int k = 0; k < 3; ++k) {
      l.fillModes[k] = AddOption(session, 27, row + 1 + k, kFillModes[k], w.fillMode == k, 1);
      help.push_back(238);
    }
    AddOrderGroup(dialog, {l.fillModes[0], l.fillModes[1], l.fillModes[2]}, true);
    if (w.fillMode == kSpecific) {
      l.fillValue =
          AddEntry(session, 40, row + 3, ":", kFillWidth, kEntryUpper, DIGITS_HEX, w.fillValue);
      help.push_back(238);
    }
    row += 5;
  }
  if (swapShown) {
    l.byteSwap = AddCheck(session, 25, row, "Odd/Even Byte Swap", w.byteSwap);
    help.push_back(239);
  }
  dialog.okField = AddOkButton(session, width > 34 ? 14 : 5, height - 3, colour);
  dialog.cancelField =
      AddPlainButton(session, width > 34 ? 29 : 17, height - 3, "< Cancel >", colour);
  help.insert(help.end(), {10, 11});
  if (dialog.order.empty()) AddOrderGroup(dialog, {}, false);
  return l;
}

}  // namespace

void MemoryParametersDialog(Session& session, const MemoryParameterFields& v) {
  if (!BeginParameterDialog(session)) return;
  MemoryWorking w;
  for (int e = 0; e < kEntryCount; ++e) w.texts[e] = EntryText(v, e);
  w.fillMode = v.ramFillMode >= 0 && v.ramFillMode <= 2 ? v.ramFillMode : 0;
  w.fillValue = v.ramFillValue;
  w.byteSwap = v.oddEvenByteSwap != 0;
  int focus = 0;
  int helpItem = session.run.helpItem;
  while (true) {
    Dialog dialog;
    dialog.helpItem = helpItem;
    MemoryLayout l = Build(session, dialog, w);
    if (focus != 0) SetCurrentField(session, focus);
    dialog.validate = [&l, &v](Session& s, int field) {
      return CorrectField(s, l, field, v.setSizeLimit);
    };
    // Choosing or leaving "Specific" draws the dialog again, with or without the fill value.
    bool redraw = false;
    dialog.onEvent = [&](Session& s, const DialogEvent&) {
      if (l.fillModes[0] == 0) return DialogStep::kDefault;
      int mode = SelectedFillMode(s, l, w.fillMode);
      redraw = (mode == kSpecific) != (w.fillMode == kSpecific);
      w.fillMode = mode;
      return redraw ? DialogStep::kCancel : DialogStep::kDefault;
    };
    int status = RunDialogLoop(session, dialog);
    ReadFields(session, l, w);
    CloseDialog(session, dialog);
    if (redraw) {
      focus = l.fillModes[w.fillMode];
      continue;
    }
    if (status == 0) Store(session, v, w);
    break;
  }
  EndParameterDialog(session);
}
