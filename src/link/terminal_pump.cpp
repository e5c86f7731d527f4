// The terminal's receive routine: bytes from the port in chunks, keys sent as a VT100
// keyboard sends them, the screen shown when the line falls quiet, sleeping in between.
#include <string>
#include <string_view>

#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "link/terminal_session.h"
#include "platform/key_codes.h"
#include "session/session.h"

namespace {

constexpr int kChunk = 1024;
// While bytes keep coming the screen is still shown, and the keys looked at, this often.
constexpr double kBusyLookSeconds = 0.02;
// The wait wakes on port bytes and keys; this only bounds a sleep on a port that went away.
constexpr double kIdleWaitSeconds = 0.5;

struct KeyText {
  int key;
  std::string_view text;
};
constexpr KeyText kKeyTexts[] = {
    {keys::kUp, "\x1b[A"},
    {keys::kDown, "\x1b[B"},
    {keys::kRight, "\x1b[C"},
    {keys::kLeft, "\x1b[D"},
    {keys::kF1, "\x1bOP"},
    {keys::kF2, "\x1bOQ"},
    {keys::kF3, "\x1bOR"},
    {keys::kF4, "\x1bOS"},
    {keys::kDelete, "\x7f"},
    {keys::kInsert, "\x1b[2~"},
    {keys::kHome, "\x1b[1~"},
    {keys::kEnd, "\x1b[4~"},
    {keys::kPgUp, "\x1b[5~"},
    {keys::kPgDn, "\x1b[6~"},
    {keys::kCtrlAt, std::string_view("\0", 1)},
};

// What the key sends: its table text, else the character it gives; nothing for other keys.
std::string_view KeyTextOf(int key, char& character) {
  for (const KeyText& row : kKeyTexts) {
    if (row.key == key) return row.text;
  }
  character = static_cast<char>(key & 0xFF);
  if (character == '\0') return {};
  return std::string_view(&character, 1);
}

void ShowScreen(Session& session) {
  TerminalState& t = session.terminal;
  for (; t.vt.bellsPending > 0; --t.vt.bellsPending) session.console.Bell();
  session.console.Present(session.cells);
  t.lastPresent = session.clock.MonotonicSeconds();
}

// Sends every waiting key; true when Alt-F1 was among them (keys after it stay queued).
bool SendKeys(Session& session, bool& sentAny) {
  session.terminal.lastKeyLook = session.clock.MonotonicSeconds();
  for (int key = session.console.ReadKey(); key != 0; key = session.console.ReadKey()) {
    if (key == keys::kAltF1) return true;
    char character = 0;
    std::string_view text = KeyTextOf(key, character);
    if (text.empty()) continue;
    // A full transmit buffer (the other end holds us with XOFF) drops the key rather than
    // freezing the screen.
    (void)KitWrite(session.link, session.run.terminalPort, text);
    sentAny = true;
  }
  return false;
}

// Reads what the port holds into the terminal's buffer; false when nothing came.
bool TakeBytes(Session& session) {
  TerminalState& t = session.terminal;
  t.received.clear();
  t.receivedAt = 0;
  (void)ReceivePortText(session, session.run.terminalPort, kChunk, t.received);
  return !t.received.empty();
}

}  // namespace

int TerminalPump(Session& session) {
  TerminalState& t = session.terminal;
  for (;;) {
    if (t.receivedAt < t.received.size()) {
      return static_cast<uint8_t>(t.received[t.receivedAt++]);
    }
    bool sentAny = false;
    if (TakeBytes(session)) {
      const double now = session.clock.MonotonicSeconds();
      if (now - t.lastPresent >= kBusyLookSeconds) ShowScreen(session);
      if (now - t.lastKeyLook >= kBusyLookSeconds && SendKeys(session, sentAny)) {
        return kTerminalAltF1;
      }
      continue;
    }
    ShowScreen(session);
    if (SendKeys(session, sentAny)) return kTerminalAltF1;
    if (sentAny) continue;
    session.console.WaitForInput(KitWaitSeconds(session.link, kIdleWaitSeconds),
                                 KitWaitFds(session.link));
    // A mouse state left unread would end every later wait at once.
    if (!session.console.KeyWaiting()) (void)session.console.Mouse();
  }
}
