// The key and mouse decoder: xterm and VT sequences (CSI, SS3, the Linux console's F-keys),
// SGR and X10 mouse reports, Alt as an Esc prefix, and UTF-8 typed text.
#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace {

// Keys that terminals send as sequences, in the order of the table below.
enum Named {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kNone
};

// PC scan codes of each key alone and with Shift, Ctrl or Alt.
struct NamedKeyRow {
  Named key;
  int plain, shift, ctrl, alt;
};
constexpr NamedKeyRow kNamedKeys[] = {
    {kUp, 0x48, 0x48, 0x8D, 0x98},     {kDown, 0x50, 0x50, 0x91, 0xA0},
    {kRight, 0x4D, 0x4D, 0x74, 0x9D},  {kLeft, 0x4B, 0x4B, 0x73, 0x9B},
    {kHome, 0x47, 0x47, 0x77, 0x97},   {kEnd, 0x4F, 0x4F, 0x75, 0x9F},
    {kPgUp, 0x49, 0x49, 0x84, 0x99},   {kPgDn, 0x51, 0x51, 0x76, 0xA1},
    {kInsert, 0x52, 0x52, 0x92, 0xA2}, {kDelete, 0x53, 0x53, 0x93, 0xA3},
    {kF1, 0x3B, 0x54, 0x5E, 0x68},     {kF2, 0x3C, 0x55, 0x5F, 0x69},
    {kF3, 0x3D, 0x56, 0x60, 0x6A},     {kF4, 0x3E, 0x57, 0x61, 0x6B},
    {kF5, 0x3F, 0x58, 0x62, 0x6C},     {kF6, 0x40, 0x59, 0x63, 0x6D},
    {kF7, 0x41, 0x5A, 0x64, 0x6E},     {kF8, 0x42, 0x5B, 0x65, 0x6F},
    {kF9, 0x43, 0x5C, 0x66, 0x70},     {kF10, 0x44, 0x5D, 0x67, 0x71},
    {kF11, 0x85, 0x87, 0x89, 0x8B},    {kF12, 0x86, 0x88, 0x8A, 0x8C},
};

// The number of "ESC [ n ~" sequences.
struct TildeRow {
  int number;
  Named key;
};
constexpr TildeRow kTildeKeys[] = {
    {1, kHome}, {2, kInsert}, {3, kDelete}, {4, kEnd},  {5, kPgUp}, {6, kPgDn}, {7, kHome},
    {8, kEnd},  {11, kF1},    {12, kF2},    {13, kF3},  {14, kF4},  {15, kF5},  {17, kF6},
    {18, kF7},  {19, kF8},    {20, kF9},    {21, kF10}, {23, kF11}, {24, kF12},
};

// Final bytes of CSI and SS3 sequences that name a key.
struct FinalRow {
  char final;
  Named key;
};
constexpr FinalRow kFinalKeys[] = {
    {'A', kUp},  {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome},
    {'F', kEnd}, {'P', kF1},   {'Q', kF2},    {'R', kF3},   {'S', kF4},
};

// Alt+letter gives the letter key's scan code, A to Z.
constexpr std::array<int, 26> kLetterScan = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct AltRow {
  char c;
  int code;
};
constexpr AltRow kAltOthers[] = {
    {'1', 0x7800},  {'2', 0x7900},    {'3', 0x7A00},  {'4', 0x7B00},  {'5', 0x7C00},
    {'6', 0x7D00},  {'7', 0x7E00},    {'8', 0x7F00},  {'9', 0x8000},  {'0', 0x8100},
    {'-', 0x8200},  {'=', 0x8300},    {'[', 0x1A00},  {']', 0x1B00},  {';', 0x2700},
    {'\'', 0x2800}, {'`', 0x2900},    {'\\', 0x2B00}, {',', 0x3300},  {'.', 0x3400},
    {'/', 0x3500},  {'\x7F', 0x0E00}, {'\b', 0x0E00}, {'\t', 0xA500}, {'\r', 0x1C00},
};

// Modifier bits of xterm's parameter (the parameter is 1 + bits).
constexpr int kShiftBit = 1;
constexpr int kAltBit = 2;
constexpr int kCtrlBit = 4;
constexpr int kMetaBit = 8;

constexpr char kEscChar = '\x1b';
constexpr size_t kLongestSequence = 64;

enum class Result { kEvent, kSkip, kNeedMore };
struct Step {
  Result result = Result::kSkip;
  size_t used = 0;
  InputEvent event{};
};

Step KeyStep(int key, size_t used) {
  return Step{Result::kEvent, used, InputEvent{false, key, {}}};
}
Step Skip(size_t used) {
  return Step{Result::kSkip, used, {}};
}
Step NeedMore() {
  return Step{Result::kNeedMore, 0, {}};
}

int NamedCode(Named key, int modifiers) {
  const NamedKeyRow& row = kNamedKeys[key];
  int scan = row.plain;
  if (modifiers & kCtrlBit) {
    scan = row.ctrl;
  } else if (modifiers & (kAltBit | kMetaBit)) {
    scan = row.alt;
  } else if (modifiers & kShiftBit) {
    scan = row.shift;
  }
  return scan * 256;
}

int AltCode(unsigned char c) {
  if (c >= 'a' && c <= 'z') return kLetterScan[c - 'a'] * 256;
  if (c >= 'A' && c <= 'Z') return kLetterScan[c - 'A'] * 256;
  for (const AltRow& row : kAltOthers) {
    if (row.c == static_cast<char>(c)) return row.code;
  }
  if (c == 0) return keys::kCtrlAt;
  return c;  // Ctrl keys, blank and the rest have no Alt form of their own
}

// Parameters of a CSI sequence: numbers split at ';', missing ones 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values{0};
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9' && values.back() < 100000) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

int ModifierBits(const std::vector<int>& params, size_t index) {
  return params.size() > index && params[index] > 1 ? params[index] - 1 : 0;
}

Step MouseStep(KeyDecoderState& state, int code, int column, int row, bool press, size_t used) {
  bool wheel = code & 64;
  bool motion = code & 32;
  int low = code & 3;
  if (wheel) {
    if (!press || low > 1) return Skip(used);
    return KeyStep(low == 0 ? keys::kUp : keys::kDown, used);
  }
  bool inside = column >= 1 && column <= state.columns && row >= 1 && row <= state.rows;
  constexpr std::array<int, 4> kBit = {1, 4, 2, 0};  // left, middle, right, none
  if (!motion) {
    if (press && low != 3) {
      if (!inside) return Skip(used);
      state.mouse.buttons |= kBit[low];
    } else if (low == 3) {
      state.mouse.buttons = 0;  // X10 reports do not say which button went up
    } else {
      state.mouse.buttons &= ~kBit[low];
    }
  }
  column = std::clamp(column, 1, state.columns);
  row = std::clamp(row, 1, state.rows);
  state.mouse.x = (column - 1) * 8;
  state.mouse.y = (row - 1) * 8;
  return Step{Result::kEvent, used, InputEvent{true, 0, state.mouse}};
}

// ESC [ < code ; column ; row M (press) or m (release).
Step SgrMouse(KeyDecoderState& state, std::string_view params, char final, size_t used) {
  std::vector<int> p = Parameters(params.substr(1));
  if (p.size() != 3) return Skip(used);
  return MouseStep(state, p[0], p[1], p[2], final == 'M', used);
}

Step CsiFinal(KeyDecoderState& state, std::string_view params, char final, size_t used,
              int extraModifiers) {
  if (!params.empty() && params[0] == '<') {
    if (final == 'M' || final == 'm') return SgrMouse(state, params, final, used);
    return Skip(used);
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return Skip(used);  // private
  std::vector<int> p = Parameters(params);
  if (final == 'Z') return KeyStep(keys::kShiftTab, used);
  if (final == '~') {
    for (const TildeRow& row : kTildeKeys) {
      if (row.number == p[0])
        return KeyStep(NamedCode(row.key, ModifierBits(p, 1) | extraModifiers), used);
    }
    return Skip(used);
  }
  for (const FinalRow& row : kFinalKeys) {
    if (row.final == final)
      return KeyStep(NamedCode(row.key, ModifierBits(p, 1) | extraModifiers), used);
  }
  return Skip(used);
}

// buf starts with ESC [.
Step Csi(KeyDecoderState& state, std::string_view buf, int extraModifiers) {
  if (buf.size() < 3) return NeedMore();
  if (buf[2] == 'M') {  // X10 mouse: three bytes, each offset by 32
    if (buf.size() < 6) return NeedMore();
    auto byte = [&](size_t i) { return static_cast<unsigned char>(buf[i]) - 32; };
    return MouseStep(state, byte(3), byte(4), byte(5), (byte(3) & 3) != 3, 6);
  }
  if (buf[2] == '[') {  // Linux console F1 to F5: ESC [ [ A .. E
    if (buf.size() < 4) return NeedMore();
    if (buf[3] >= 'A' && buf[3] <= 'E') {
      return KeyStep(NamedCode(static_cast<Named>(kF1 + (buf[3] - 'A')), extraModifiers), 4);
    }
    return Skip(4);
  }
  size_t i = 2;
  while (i < buf.size() && i < kLongestSequence && buf[i] >= 0x30 && buf[i] <= 0x3F) ++i;
  size_t paramsEnd = i;
  while (i < buf.size() && i < kLongestSequence && buf[i] >= 0x20 && buf[i] <= 0x2F) ++i;
  if (i >= kLongestSequence) return Skip(i);
  if (i >= buf.size()) return NeedMore();
  char final = buf[i];
  if (final < 0x40 || final > 0x7E) return Skip(i);  // broken off by a control byte
  if (paramsEnd != i) return Skip(i + 1);            // intermediates: nothing we know
  return CsiFinal(state, buf.substr(2, paramsEnd - 2), final, i + 1, extraModifiers);
}

// buf starts with ESC O: application-mode cursor keys, F1 to F4 and the keypad.
Step Ss3(std::string_view buf, int extraModifiers) {
  size_t i = 2;
  while (i < buf.size() && i < kLongestSequence && buf[i] >= '0' && buf[i] <= '9') ++i;
  if (i >= kLongestSequence) return Skip(i);
  if (i >= buf.size()) return NeedMore();
  char final = buf[i];
  int modifiers = extraModifiers;
  if (i > 2) modifiers |= ModifierBits(Parameters(buf.substr(2, i - 2)), 0);
  for (const FinalRow& row : kFinalKeys) {
    if (row.final == final) return KeyStep(NamedCode(row.key, modifiers), i + 1);
  }
  if (final == 'M') return KeyStep(keys::kEnter, i + 1);
  constexpr std::string_view kKeypad = "pqrstuvwxyjkmno";  // 0-9 * + - . /
  constexpr std::string_view kKeypadChars = "0123456789*+-./";
  size_t pad = kKeypad.find(final);
  if (pad != std::string_view::npos) return KeyStep(kKeypadChars[pad], i + 1);
  return Skip(i + 1);
}

Step Utf8(std::string_view buf, bool force) {
  auto lead = static_cast<unsigned char>(buf[0]);
  size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead >= 0xF8) return Skip(1);
  char32_t c = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= buf.size()) return force ? Skip(buf.size()) : NeedMore();
    auto next = static_cast<unsigned char>(buf[i]);
    if ((next & 0xC0) != 0x80) return Skip(i);
    c = (c << 6) | (next & 0x3F);
  }
  int code = UnicodeToCp437(c);
  return code > 0 ? KeyStep(code, length) : Skip(length);
}

Step Escape(KeyDecoderState& state, std::string_view buf, bool force) {
  if (buf.size() < 2) return force ? KeyStep(keys::kEsc, 1) : NeedMore();
  Step step;
  if (buf[1] == '[') {
    step = Csi(state, buf, 0);
  } else if (buf[1] == 'O') {
    step = Ss3(buf, 0);
    if (step.result == Result::kNeedMore && force) return KeyStep(AltCode('O'), 2);
  } else if (buf[1] == kEscChar) {
    // Some terminals send Alt with a key as ESC before the key's own sequence.
    if (buf.size() < 3) return force ? KeyStep(keys::kEsc, 1) : NeedMore();
    if (buf[2] != '[' && buf[2] != 'O') return KeyStep(keys::kEsc, 1);
    step = buf[2] == '[' ? Csi(state, buf.substr(1), kAltBit) : Ss3(buf.substr(1), kAltBit);
    if (step.result == Result::kNeedMore && force) return KeyStep(keys::kEsc, 1);
    if (step.result != Result::kNeedMore) step.used += 1;
    return step;
  } else if (static_cast<unsigned char>(buf[1]) >= 0x80) {
    return KeyStep(keys::kEsc, 1);  // Esc, then a typed character
  } else {
    return KeyStep(AltCode(static_cast<unsigned char>(buf[1])), 2);
  }
  if (step.result == Result::kNeedMore && force) return Skip(buf.size());
  return step;
}

Step ParseOne(KeyDecoderState& state, std::string_view buf, bool force) {
  auto b = static_cast<unsigned char>(buf[0]);
  if (b == 0x1B) return Escape(state, buf, force);
  if (b == 0x7F) return KeyStep(keys::kBackspace, 1);
  if (b == 0) return KeyStep(keys::kCtrlAt, 1);
  if (b < 0x80) return KeyStep(b, 1);
  return Utf8(buf, force);
}

void Drain(KeyDecoderState& state, bool force, std::vector<InputEvent>& out) {
  size_t start = 0;
  std::string_view all = state.pending;
  while (start < all.size()) {
    Step step = ParseOne(state, all.substr(start), force);
    if (step.result == Result::kNeedMore) break;
    if (step.result == Result::kEvent) out.push_back(step.event);
    start += step.used;
  }
  state.pending.erase(0, start);
}

}  // namespace

void DecodeBytes(KeyDecoderState& state, std::string_view bytes, double now,
                 std::vector<InputEvent>& out) {
  DecodeTimeout(state, now, out);
  if (bytes.empty()) return;
  state.pending += bytes;
  state.pendingSince = now;
  Drain(state, false, out);
}

void DecodeTimeout(KeyDecoderState& state, double now, std::vector<InputEvent>& out) {
  if (!state.pending.empty() && now - state.pendingSince >= state.escDelay) Drain(state, true, out);
}

double DecodeDeadline(const KeyDecoderState& state) {
  return state.pending.empty() ? -1 : state.pendingSince + state.escDelay;
}

double EscDelayFromText(const char* text) {
  constexpr double kDefault = 0.05;
  if (text == nullptr || *text == '\0') return kDefault;
  char* end = nullptr;
  long ms = std::strtol(text, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000) return kDefault;
  return static_cast<double>(ms) / 1000.0;
}
