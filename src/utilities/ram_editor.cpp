// The RAM editor's set-up, its loop over keys, clicks and buttons, and the moves between
// blocks with their writes and reads.
#include "utilities/ram_editor.h"

#include <string>

#include "link/command_catalogue.h"
#include "link/contact.h"
#include "link/protocol.h"
#include "operations/programmer_setup.h"
#include "screen/help_viewer.h"
#include "screen/input_dialogs.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "utilities/ram_block.h"
#include "utilities/ram_editor_screen.h"

namespace {

constexpr int kEditorHelp = help::kViewEditRAM700;
constexpr int kPgUpField = 3;
constexpr int kPgDnField = 4;
constexpr int kJumpField = 5;
constexpr int kRestoreField = 6;
constexpr int kExitField = 7;
constexpr int kJumpColour = 23;
constexpr uint32_t kBlockBytes = static_cast<uint32_t>(kRamBlockSize);

const char* FieldPrompt(int field) {
  switch (field) {
    case kPgUpField:
      return "Load previous block of RAM";
    case kPgDnField:
      return "Load next block of RAM";
    case kJumpField:
      return "Specify address of RAM block to load";
    case kRestoreField:
      return "Restore data in current block";
    case kExitField:
      return "Return to Chipmate main menu";
    default:
      return "Use arrows to position cursor, Tab to change fields";
  }
}

// PgUp, PgDn, Alt-J and Alt-R act as a click on their buttons.
int ButtonOfKey(int key) {
  if (key == kPgUp) return kPgUpField;
  if (key == kPgDn) return kPgDnField;
  if (key == AltKeyOf('J')) return kJumpField;
  if (key == AltKeyOf('R')) return kRestoreField;
  return 0;
}

// A good write makes the written data the block as the programmer holds it.
int WriteBack(Session& session, RamEditor& e) {
  ShowPrompt(session, "Writing data to RAM...");
  e.ramChanged = true;
  int error = WriteRamBlock(session, e.blockAddress, e.data);
  if (error != kExchangeOk) return error;
  e.saved = e.data;
  e.typed = {};
  e.modified = false;
  DrawEditorBlock(session, e);
  return kExchangeOk;
}

void Restore(Session& session, RamEditor& e) {
  if (!e.modified) return;
  e.data = e.saved;
  e.typed = {};
  DrawEditorBlock(session, e);
  SetCurrentField(session, kHexArea);
}

void Jump(Session& session, RamEditor& e) {
  HexInput in =
      InputHexBox(session, "Jump to Address", "Address: ", kJumpColour, kJumpColour, 2, 10, 6, 0);
  if (in.status == 0) GoToBlock(session, e, static_cast<uint32_t>(in.value));
}

// Runs the button's action; true when it is Exit.
bool PressButton(Session& session, RamEditor& e, int field) {
  SetCurrentField(session, field);
  switch (field) {
    case kPgUpField:
      if (e.blockAddress >= kBlockBytes) GoToBlock(session, e, e.blockAddress - kBlockBytes);
      return false;
    case kPgDnField:
      if (e.blockAddress <= UINT32_MAX - kBlockBytes) {
        GoToBlock(session, e, e.blockAddress + kBlockBytes);
      }
      return false;
    case kJumpField:
      Jump(session, e);
      return false;
    case kRestoreField:
      Restore(session, e);
      return false;
    case kExitField:
      return true;
    default:
      return false;
  }
}

bool InArea(int field) {
  return field == kHexArea || field == kCharacterArea;
}

// A press in an area moves the cursor there; elsewhere the buttons take it.
bool HandlePress(Session& session, RamEditor& e) {
  ScreenPosition p = PointerCell(session);
  EditorHit hit = EditorCellAt(p.column, p.row);
  if (hit.area != 0) {
    SetCurrentField(session, hit.area);
    e.cursor = hit.byte;
    e.nibble = hit.nibble;
    WaitButtonRelease(session);
    return false;
  }
  DialogEvent ev = RunDialog(session);
  return ev.action == 1 && PressButton(session, e, ev.field);
}

// One key; true when it ends the editor.
bool HandleKey(Session& session, RamEditor& e, int key) {
  int field = CurrentField(session);
  if (key == kEsc) return true;
  if (key == kF1) {
    ShowHelp(session);
    return false;
  }
  if (int button = ButtonOfKey(key)) return PressButton(session, e, button);
  if (key == kTab || key == kShiftTab) {
    session.console.PushKey(key);
    (void)RunDialog(session);
    return false;
  }
  if (InArea(field)) {
    int before = e.cursor;
    if (TypeInEditor(e, field, key)) {
      DrawEditorByte(session, e, before);
    } else {
      (void)MoveEditorCursor(e, field, key);
    }
    return false;
  }
  return (key == kEnter || key == kSpace) && PressButton(session, e, field);
}

void RunEditorLoop(Session& session, RamEditor& e) {
  int window = session.screen.windowDepth;
  for (bool done = false; !done;) {
    session.run.helpItem = kEditorHelp;
    int field = CurrentField(session);
    ShowPrompt(session, FieldPrompt(field));
    DrawCursorLocation(session, e);
    if (InArea(field))
      PlaceEditorCursor(session, e, field);
    else
      HideCursor(session);
    bool pressed = WaitMouseOrKey(session, window);
    if (pressed) {
      done = HandlePress(session, e);
    } else if (session.console.KeyWaiting()) {
      done = HandleKey(session, e, session.console.ReadKey());
    }
    CheckHelpRequest(session);
  }
}

// Contact, the set-up for other work, the binary format and (where the programmer fills RAM
// by itself) that fill switched off; 0 or the error.
int PrepareEditor(Session& session) {
  session.run.helpItem = kEditorHelp;
  ContactProgrammer(session, 0);
  if (session.run.programmerContacted == kFalse) return kExchangeTimeout;
  ShowPrompt(session, "   Setting up programmer...");
  int error = SendProgrammerSetup(session, kSetupOther);
  if (error == kExchangeOk) error = SendCatalogueCommand(session, cmd::kBinaryIoFormat).error;
  if (error == kExchangeOk && session.capabilities.autoRamFill != kFalse) {
    error = SendCatalogueCommand(session, cmd::kRamFillOff).error;
  }
  return error;
}

}  // namespace

void GoToBlock(Session& session, RamEditor& e, uint32_t newAddress) {
  uint32_t block = newAddress - newAddress % kBlockBytes;
  if (block != e.blockAddress) {
    if (e.modified && WriteBack(session, e) != kExchangeOk) return;
    ShowPrompt(session, "Reading data from RAM...");
    RamBlock scratch{};
    if (ReadRamBlock(session, block, scratch) != kExchangeOk) return;
    e.blockAddress = block;
    e.data = scratch;
    e.saved = scratch;
    e.typed = {};
    e.modified = false;
    DrawEditorBlock(session, e);
  }
  e.cursor = static_cast<int>(newAddress % kBlockBytes);
  e.nibble = 0;
  SetCurrentField(session, kHexArea);
}

EditorResult ViewEditRam(Session& session) {
  EditorResult result;
  result.status = PrepareEditor(session);
  if (result.status != kExchangeOk) return result;
  RamEditor e;
  ShowPrompt(session, "Reading data from RAM...");
  result.status = ReadRamBlock(session, 0, e.data);
  if (result.status != kExchangeOk) return result;
  e.saved = e.data;
  SaveScreen(session);
  DrawEditorScreen(session);
  DrawEditorBlock(session, e);
  AddEditorFields(session);
  RunEditorLoop(session, e);
  if (e.modified) result.status = WriteBack(session, e);
  HideCursor(session);
  CloseWindow(session);
  RestoreScreen(session);
  result.ramChanged = e.ramChanged;
  return result;
}
