// The message box, the error box with its help code, and the two-button confirm box.
#include "screen/boxes.h"

#include <algorithm>
#include <cctype>

#include "screen/display.h"
#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/modal_loop.h"
#include "screen/mouse_services.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/session.h"

namespace {

constexpr int kMaxLines = 10;
constexpr int kWidestLine = 70;
constexpr size_t kPrintedLine = 71;
constexpr int kMonochromeBox = 112;

int Widest(const std::vector<std::string>& lines) {
  size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  return static_cast<int>(widest);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The four characters after the "~" read as a decimal number, leading digits only.
int HelpCode(const std::string& digits) {
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::vector<std::string> MessageLines(const std::string& message) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t cr = message.find('\r', start);
    lines.push_back(message.substr(start, cr == std::string::npos ? cr : cr - start));
    if (cr == std::string::npos) break;
    start = cr + 1;
  }
  return lines;
}

void MessageBox(Session& session, const std::string& title, const std::string& message,
                const std::string& buttonLabel, int windowColour, int buttonColour) {
  if (session.screen.monochromeDisplay != kFalse) windowColour = buttonColour = kMonochromeBox;
  std::string savedPrompt = session.screen.statusPrompt;
  std::vector<std::string> lines = MessageLines(message);
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);
  int count = static_cast<int>(lines.size());
  int widest = std::min(Widest(lines), kWidestLine);
  int width = std::max(widest + 6, static_cast<int>(title.size()) + 8);
  OpenCenteredWindow(session, width, count + 6, windowColour, true);
  WindowTitle(session, title);
  std::string label = Upper(buttonLabel);
  int labelLength = static_cast<int>(label.size());
  int labelColumn = (widest + 4) / 2 - labelLength / 2;
  WindowPrint(session, labelColumn, count + 3, buttonColour | 15, label);
  for (int k = 1; k <= count; ++k)
    WindowPrint(session, 2, k, windowColour, lines[k - 1].substr(0, kPrintedLine));
  int window = session.screen.windowDepth;
  RunModalLoop(
      session, window, [&] { ShowPrompt(session, "Press Enter to continue"); },
      [&] {
        const int key = session.console.KeyWaiting() ? session.console.ReadKey() : 0;
        if (key == kEnter || key == kEsc || key == kSpace) return ModalPass{true, key};
        const int last = labelColumn + labelLength - 1;
        return ModalPass{ClickInWindowZone(session, window, count + 3, labelColumn, last), key};
      });
  CloseWindow(session);
  ShowPrompt(session, savedPrompt);
}

void ErrorBox(Session& session, const std::string& message) {
  if (session.screen.windowDepth == 0) {
    session.run.pendingMessage = message;
    return;
  }
  std::string text = message;
  size_t tilde = text.find('~');
  if (tilde != std::string::npos) {
    session.run.helpItem = static_cast<int16_t>(HelpCode(text.substr(tilde + 1, 4)));
    text.erase(tilde, 5);
  }
  Beep(session, 1);
  ShowHelpMarker(session);
  MessageBox(session, "", text, "< OK >", 79, 71);
}

int ConfirmBox(Session& session, const std::string& title, const std::string& message,
               const std::string& label1, const std::string& label2, int windowColour,
               int buttonColour, int defaultButton) {
  session.run.ioError = kFalse;
  SaveScreen(session);
  if (session.run.ioError != kFalse) return defaultButton;
  if (session.screen.monochromeDisplay != kFalse) windowColour = buttonColour = kMonochromeBox;
  std::string savedPrompt = session.screen.statusPrompt;
  std::vector<std::string> lines = MessageLines(message);
  int count = static_cast<int>(lines.size());
  int widest = Widest(lines);
  int width = std::max(widest + 6, static_cast<int>(title.size()) + 8);
  OpenCenteredWindow(session, width, count + 6, windowColour, true);
  WindowTitle(session, title);
  for (int k = 1; k <= count; ++k) WindowPrint(session, 2, k, windowColour, lines[k - 1]);
  CreateFieldTable(session, 2, defaultButton);
  int length1 = static_cast<int>(label1.size());
  int length2 = static_cast<int>(label2.size());
  AddButton(session, (widest + 4) / 3 - length1 / 2, count + 3, label1, buttonColour, buttonColour);
  AddButton(session, (2 * widest + 8) / 3 - length2 / 2, count + 3, label2, buttonColour,
            buttonColour);
  SetCurrentField(session, defaultButton);
  // The arrows move between the two buttons while the box is open; a dialog beneath that
  // uses those slots gets its keys back afterwards.
  int savedNext = NavigationKey(session, 3);
  int savedPrevious = NavigationKey(session, 4);
  SetNavigationKey(session, 3, kRight);
  SetNavigationKey(session, 4, kLeft);
  int window = session.screen.windowDepth;
  int chosen = 2;
  auto prompt = [&](int field) {
    ShowPrompt(session, field == 1 ? "Press Enter to proceed" : "Press Enter to cancel");
  };
  RunModalLoop(
      session, window, [&] { prompt(CurrentField(session)); },
      [&] {
        const DialogEvent ev = RunDialog(session);
        prompt(ev.field);
        if (ev.action == 1 && (ev.field == 1 || ev.field == 2)) chosen = ev.field;
        if (ev.key == kEsc) chosen = 2;
        return ModalPass{(ev.action == 1 && (ev.field == 1 || ev.field == 2)) || ev.key == kEsc,
                         ev.key};
      });
  CloseWindow(session);
  SetNavigationKey(session, 3, savedNext);
  SetNavigationKey(session, 4, savedPrevious);
  RestoreScreen(session);
  ShowPrompt(session, savedPrompt);
  return chosen;
}

void InstallErrorBoxes(Session& session) {
  session.files.showError = ErrorBox;
}
