// The help viewer: topics by help item, the scrolling help window and the index lists.
#include "screen/help_viewer.h"

#include "files/program_files.h"
#include "screen/boxes.h"
#include "screen/input_dialogs.h"
#include "screen/keys.h"
#include "screen/modal_loop.h"
#include "screen/mouse_services.h"
#include "screen/screen_draw.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"

namespace {

// Shows help topics and other long texts in a scrolling window, and lists the entries of a help
// index. ShowHelp takes its topic from session.run.helpItem, and ShowTopic reads the lines and
// passes them to ShowHelpText. ShowHelpIndex reuses that path by storing the chosen entry's topic
// in helpItem before it calls ShowHelp. The helpActive flag stops a second topic from opening over
// the first, and the status prompt found on entry is put back after a topic or an index.
constexpr int kNoHelp = 9999;
constexpr int kViewerColour = 23;
constexpr int kOkColour = 31;
constexpr int kTitleColour = 30;
constexpr int kMissingFileHelp = help::kFileNotFound;
constexpr const char* kLoading = "Loading help information ...";

// Waits for the right button to come up (a key also ends the wait).
void AwaitRightRelease(Session& session) {
  MouseState m = ReadMouse(session);
  while ((m.buttons & 2) && !session.console.KeyWaiting()) {
    session.console.Present(session.cells);
    // The short wait keeps the loop from spinning while the button is held.
    session.console.WaitForInput(0.02, {});
    m = ReadMouse(session);
  }
}

void ShowTopic(Session& session, int item) {
  std::string path = ResolveProgramFile(session, "CM.HLP", false);
  if (path.empty()) {
    ErrorBox(session, "Help file CM.HLP not found");
    return;
  }
  // ShowHelpText leaves the status line empty, so the prompt is kept here and shown again at the
  // end.
  std::string prompt = session.screen.statusPrompt;
  ShowPrompt(session, kLoading);
  HelpTopic topic = ReadHelpTopic(session, path, item);
  if (topic.status == HelpFileStatus::kCannotOpen) {
    ErrorBox(session, "Error opening help file CM.HLP");
  } else if (topic.status == HelpFileStatus::kMarkerMissing) {
    ErrorBox(session, "Help information for item " + std::to_string(item) + " not found");
  } else {
    ShowHelpText(session, "Chipmate Help", topic.lines);
  }
  ShowPrompt(session, prompt);
}

}  // namespace

void ShowHelp(Session& session) {
  int item = session.run.helpItem;
  // These early returns come before helpActive is set, so they have nothing to undo.
  if (item < 0 || session.screen.helpActive != kFalse) return;
  if (item == kNoHelp) {
    ErrorBox(session, "No help available");
    return;
  }
  // Stays set through the whole of ShowTopic, its error boxes included, and must be cleared on the
  // way out or help would never open again.
  session.screen.helpActive = kTrue;
  session.run.ioError = kFalse;
  HideHelpMarker(session);
  ShowTopic(session, item);
  session.screen.helpActive = kFalse;
  ShowHelpMarker(session);
}

void ShowHelpText(Session& session, const std::string& title,
                  const std::vector<std::string>& lines) {
  OpenWindow(session, 6, 4, 75, 22, session.screen.frameStyleBase + 1, kViewerColour, false);
  // Both depths are needed: the modal loop runs on the inner window, while "< OK >" lies below it
  // and its clicks are tested against the outer one.
  int outer = session.screen.windowDepth;
  OpenWindow(session, 6, 4, 75, 20, 0, kViewerColour, false);
  int inner = session.screen.windowDepth;
  // The text area lies inside the outer window, so the shadow of its save area is taken off
  // the outer window's last row again.
  ScreenRecolour(session.cells, 7, 21, 75, 21, kViewerColour);
  ScreenPrint(session.cells, 37, 21, kOkColour, "< OK >");
  ShowPrompt(session, "Press Enter to exit Help");
  CreateFieldTable(session, 1, 1);
  // A blank first line keeps the text off the top edge.
  std::vector<std::string> shown{""};
  shown.insert(shown.end(), lines.begin(), lines.end());
  AddBrowser(session, 0, 0, 68, 15, std::move(shown));
  ScreenPrint(session.cells, 6, 20, kViewerColour, "\xC3");
  ScreenPrint(session.cells, 75, 20, kViewerColour, "\xB4");
  WindowTitle(session, title, kTitleColour);
  RunModalLoop(
      session, inner, {},
      [&] {
        // The zone is the "< OK >" drawn at screen row 21, columns 37 to 42. Counted from the
        // inside of the outer window, whose first cell is column 7, row 5, that is row 16, columns
        // 30 to 35. Moving the button means changing both places.
        if (ClickInWindowZone(session, outer, 16, 30, 35)) return ModalPass{true, 0};
        if (session.options.rightButtonHelp != kFalse && (session.screen.mouse.buttons & 2)) {
          // Waiting for the release keeps the press that closes the window from still being down
          // when the caller goes on.
          AwaitRightRelease(session);
          return ModalPass{true, 0};
        }
        const DialogEvent ev = RunDialog(session);
        const bool done = ev.action == 1 || ev.key == kEsc || ev.key == kEnter || ev.key == kSpace;
        return ModalPass{done, ev.key};
      },
      false);
  ShowPrompt(session, "");
  // Two calls, one for each window opened above.
  CloseWindow(session);
  CloseWindow(session);
}

void ShowHelpIndex(Session& session, int indexNumber, const std::string& title) {
  session.run.ioError = kFalse;
  HideHelpMarker(session);
  std::string path = ResolveProgramFile(session, "CM.IDX", false);
  if (path.empty()) {
    session.run.helpItem = kMissingFileHelp;
    ErrorBox(session, "Help index file CM.IDX not found");
    ShowHelpMarker(session);
    return;
  }
  std::string prompt = session.screen.statusPrompt;
  ShowPrompt(session, kLoading);
  HelpIndex index = ReadHelpIndex(session, path, indexNumber);
  if (index.status == HelpFileStatus::kCannotOpen) {
    ErrorBox(session, "Error opening help index file CM.IDX");
  } else if (index.status == HelpFileStatus::kMarkerMissing) {
    // An index the file does not hold shows no list; saying so beats a silent menu.
    ErrorBox(session, "Help index " + std::to_string(indexNumber) + " not found in CM.IDX");
  }
  std::vector<std::string> names;
  for (const HelpIndexEntry& entry : index.entries) names.push_back(entry.name);
  // Choices count from 1, hence the chosen - 1 below. Keeping the value between passes brings the
  // list back with the same entry highlighted.
  int chosen = 1;
  // A failed read or an index without entries leaves names empty, so no list opens and only the
  // marker and prompt are restored.
  while (!names.empty()) {
    // A negative item makes ShowHelp return at once, so the list itself has no help.
    session.run.helpItem = -1;
    // Needed in each pass, because ShowHelp shows the marker again when it ends.
    HideHelpMarker(session);
    ListChoice choice = ListDialog(session, title, 10, session.screen.dialogColour,
                                   session.screen.listColour, "< Exit >", names, {}, chosen);
    if (choice.status != 0) break;
    chosen = choice.index;
    // ReadHelpIndex caps topics at 9999, so the value fits in 16 bits; 9999 itself makes ShowHelp
    // answer "No help available".
    session.run.helpItem = static_cast<int16_t>(index.entries[chosen - 1].topic);
    ShowHelp(session);
  }
  ShowHelpMarker(session);
  ShowPrompt(session, prompt);
}
