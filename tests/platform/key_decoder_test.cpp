/*
 * Feeds terminal bytes with made-up times to the decoder and checks the PC key codes and mouse
 * states that come out. DecodeBytes keeps an unfinished sequence in the state, and DecodeTimeout
 * settles it once the Esc delay has passed. Times are plain arguments, so no test sleeps. One
 * table of cases is used twice, whole and cut at each position, because a read may end anywhere
 * inside a sequence.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/key_codes.h"

// Stands outside the unnamed namespace so that comparing vectors of MouseState finds it through
// argument-dependent lookup.
static bool operator==(const MouseState& a, const MouseState& b) {
  return a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

namespace {

// Bytes arriving in chunks, each at its own time (seconds).
struct Chunk {
  std::string bytes;
  double at = 0;
};

// Runs all chunks through one state and then applies the timeout at endAt. With endAt equal to the
// last chunk's time no delay has passed, so an unfinished sequence stays pending and yields no
// key.
std::vector<InputEvent> Feed(const std::vector<Chunk>& chunks, double endAt) {
  KeyDecoderState state;
  std::vector<InputEvent> out;
  for (const Chunk& c : chunks) DecodeBytes(state, c.bytes, c.at, out);
  DecodeTimeout(state, endAt, out);
  return out;
}

// A mouse event becomes -1, so an unexpected one makes the comparison with the expected keys fail.
std::vector<int> Keys(const std::vector<InputEvent>& events) {
  std::vector<int> keys;
  for (const InputEvent& e : events) keys.push_back(e.isMouse ? -1 : e.key);
  return keys;
}

std::string Printable(const std::string& bytes) {
  std::string s;
  // Unsigned, because bytes from 0x80 up could otherwise be negative and would print as more than
  // two hex digits.
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      s += "ESC";
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\x%02x", c);
      s += buf;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

// An empty key list means that the bytes must be swallowed. Some literals in the table are split
// after \x1b because a hex escape takes every hex digit that follows, so an "a", "b" or digit
// directly behind it would become part of the escape.
struct KeyCase {
  std::string bytes;
  std::vector<int> keys;
};

// One read holding the whole sequence, as terminals send them.
const KeyCase kKeyCases[] = {
    {"a", {'a'}},
    {"Z", {'Z'}},
    {"\r", {keys::kEnter}},
    {"\t", {keys::kTab}},
    {"\x7f", {keys::kBackspace}},
    {"\b", {keys::kBackspace}},
    {"\x03", {keys::Ctrl('C')}},  // Ctrl-C is a key, never a signal
    {"\x1a", {keys::Ctrl('Z')}},
    {"\x04", {keys::Ctrl('D')}},
    {std::string(1, '\0'), {keys::kCtrlAt}},
    {"\x1bOP", {keys::kF1}},
    {"\x1bOQ", {keys::kF2}},
    {"\x1bOR", {keys::kF3}},
    {"\x1bOS", {keys::kF4}},
    {"\x1b[11~", {keys::kF1}},
    {"\x1b[14~", {keys::kF4}},
    {"\x1b[21~", {keys::kF10}},
    {"\x1b[24~", {0x8600}},
    {"\x1b[[A", {keys::kF1}},  // Linux console
    {"\x1b[1;3P", {keys::kAltF1}},
    {"\x1b\x1bOP", {keys::kAltF1}},  // Alt as an Esc prefix
    {"\x1b[1;2P", {0x5400}},
    {"\x1b[1;5P", {0x5E00}},
    {"\x1b[15;3~", {0x6C00}},  // Alt-F5
    {"\x1b[A", {keys::kUp}},
    {"\x1b[B", {keys::kDown}},
    {"\x1b[C", {keys::kRight}},
    {"\x1b[D", {keys::kLeft}},
    {"\x1bOA", {keys::kUp}},  // application cursor mode
    {"\x1bOD", {keys::kLeft}},
    {"\x1b[5~", {keys::kPgUp}},
    {"\x1b[6~", {keys::kPgDn}},
    {"\x1b[H", {keys::kHome}},
    {"\x1b[1~", {keys::kHome}},
    {"\x1b[7~", {keys::kHome}},
    {"\x1b[F", {keys::kEnd}},
    {"\x1b[4~", {keys::kEnd}},
    {"\x1bOF", {keys::kEnd}},
    {"\x1b[1;5F", {keys::kCtrlEnd}},
    {"\x1b[4;5~", {keys::kCtrlEnd}},
    {"\x1b[1;5A", {0x8D00}},
    {"\x1b[1;3B", {0xA000}},
    {"\x1b[1;2C", {keys::kRight}},  // Shift changes nothing on the arrows
    {"\x1b[2~", {keys::kInsert}},
    {"\x1b[3~", {keys::kDelete}},
    {"\x1b[Z", {keys::kShiftTab}},
    {"\x1bOM", {keys::kEnter}},
    {"\x1bOp", {'0'}},
    {"\x1bx", {keys::kAltX}},
    {"\x1bX", {keys::kAltX}},
    {"\x1b"
     "a",
     {0x1E00}},
    {"\x1b"
     "b",
     {0x3000}},
    {"\x1bq", {0x1000}},
    {"\x1bm", {0x3200}},
    {"\x1b"
     "1",
     {0x7800}},
    {"\x1b"
     "0",
     {0x8100}},
    {"\x1b\x7f", {0x0E00}},
    {"\x1b\r", {0x1C00}},
    {"\xc3\xa9", {0x82}},      // e acute, typed in UTF-8
    {"\xe2\x96\x91", {0xB0}},  // light shade
    {"\xe2\x82\xac", {}},      // the euro sign: nothing in CP437
    {"ab\x1b[Ac", {'a', 'b', keys::kUp, 'c'}},
    {"\x1b[A\x1b[B", {keys::kUp, keys::kDown}},
    {"\x1b[?1;2c", {}},                 // a terminal's answer: no key
    {"\x1b[200~", {}},                  // an unknown sequence is swallowed whole
    {"\x1b[1$x", {}},                   // with intermediates: nothing we know
    {"\x1b[1\x03", {keys::Ctrl('C')}},  // broken off by a control byte
    {"\xff"
     "a",
     {'a'}},  // not UTF-8
};

TEST(KeyDecoder, MapsTerminalSequencesToPcKeyCodes) {
  for (const KeyCase& c : kKeyCases) {
    EXPECT_EQ(Keys(Feed({{c.bytes, 0}}, 0)), c.keys) << Printable(c.bytes);
  }
}

TEST(KeyDecoder, AnySplitOfASequenceGivesTheSameKeys) {
  for (const KeyCase& c : kKeyCases) {
    // Both parts are non-empty and arrive 10 ms apart, inside the 50 ms delay. Cutting Esc O P
    // after the first byte, for example, must not turn the Esc into a key of its own.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      std::vector<Chunk> chunks = {{c.bytes.substr(0, cut), 0}, {c.bytes.substr(cut), 0.01}};
      EXPECT_EQ(Keys(Feed(chunks, 0.01)), c.keys) << Printable(c.bytes) << " cut at " << cut;
    }
  }
}

TEST(KeyDecoder, ByteByByteWithinTheEscDelay) {
  std::vector<Chunk> chunks;
  std::string seq = "\x1b[1;5F";
  // Six bytes 20 ms apart take 100 ms in all, twice the delay, so the delay has to count from the
  // latest byte and not from the first.
  for (size_t i = 0; i < seq.size(); ++i) chunks.push_back({seq.substr(i, 1), static_cast<double>(i) * 0.02});
  EXPECT_EQ(Keys(Feed(chunks, 1)), std::vector<int>{keys::kCtrlEnd});
}

TEST(KeyDecoder, LoneEscWaitsForTheDelayOnly) {
  KeyDecoderState state;
  std::vector<InputEvent> out;
  DecodeBytes(state, "\x1b", 10.0, out);
  EXPECT_TRUE(out.empty());
  // The deadline is the arrival time plus the delay, 10.0 + 0.05. A timeout at 10.03 does nothing,
  // while one exactly at the deadline already gives the key.
  EXPECT_DOUBLE_EQ(DecodeDeadline(state), 10.05);
  DecodeTimeout(state, 10.03, out);
  EXPECT_TRUE(out.empty());
  DecodeTimeout(state, 10.05, out);
  EXPECT_EQ(Keys(out), std::vector<int>{keys::kEsc});
  // A negative deadline means that nothing is pending, so there is no time to wait for.
  EXPECT_LT(DecodeDeadline(state), 0);
}

TEST(KeyDecoder, EscFollowedLateByALetterIsTwoKeysNotAlt) {
  // Feed applies DecodeTimeout just once, at the end, so DecodeBytes itself must settle the
  // overdue Esc before it looks at the new bytes.
  EXPECT_EQ(Keys(Feed({{"\x1b", 0}, {"x", 0.2}}, 0.2)), (std::vector<int>{keys::kEsc, 'x'}));
  EXPECT_EQ(Keys(Feed({{"\x1b", 0}, {"[A", 0.2}}, 0.2)), (std::vector<int>{keys::kEsc, '[', 'A'}));
}

TEST(KeyDecoder, TwoEscsAreTwoKeys) {
  EXPECT_EQ(Keys(Feed({{"\x1b\x1b", 0}}, 1)), (std::vector<int>{keys::kEsc, keys::kEsc}));
  // The first Esc stands alone and the second joins the x as Alt. Two Escs act as an Alt prefix
  // when a function key sequence follows, as in the table above.
  EXPECT_EQ(Keys(Feed({{"\x1b\x1b", 0}, {"x", 0.01}}, 1)),
            (std::vector<int>{keys::kEsc, keys::kAltX}));
}

TEST(KeyDecoder, SequenceCutShortIsDroppedAfterTheDelay) {
  EXPECT_EQ(Keys(Feed({{"\x1b[1;5", 0}}, 1)), std::vector<int>{});
  // The late letter must come through as a key of its own and not be taken as the end of the
  // abandoned sequence.
  EXPECT_EQ(Keys(Feed({{"\x1b[1;5", 0}, {"a", 1}}, 1)), std::vector<int>{'a'});
  EXPECT_EQ(Keys(Feed({{"\x1bO", 0}}, 1)), std::vector<int>{0x1800});  // Alt-O after all
  EXPECT_EQ(Keys(Feed({{"\xc3", 0}}, 1)), std::vector<int>{});
}

TEST(KeyDecoder, OverlongSequencesAreDroppedNotHoarded) {
  for (std::string lead : {"\x1bO", "\x1b[", "\x1b[1;", "\x1b\x1b["}) {
    KeyDecoderState state;
    std::vector<InputEvent> out;
    DecodeBytes(state, lead, 0, out);
    // The digits arrive 1 ms apart, well within the delay, so the timeout cannot do the trimming;
    // the decoder has to limit the length itself.
    for (int i = 0; i < 200; ++i) {
      DecodeBytes(state, "8", 0.001 * i, out);
      ASSERT_LE(state.pending.size(), 70u) << Printable(lead);
    }
    DecodeBytes(state, "x\x1b[A", 0.3, out);
    // What the surplus digits and the x turn into is left open. What counts is that the decoder
    // recovers and reads the arrow that follows.
    std::vector<int> keys = Keys(out);
    ASSERT_GE(keys.size(), 1u);
    EXPECT_EQ(keys.back(), keys::kUp) << Printable(lead);
  }
}

TEST(KeyDecoder, EscDelayComesFromEscdelayInMilliseconds) {
  EXPECT_DOUBLE_EQ(EscDelayFromText(nullptr), 0.05);
  EXPECT_DOUBLE_EQ(EscDelayFromText(""), 0.05);
  // The value is in milliseconds. Zero is accepted as a real setting, while text and negative
  // numbers fall back to 50 ms.
  EXPECT_DOUBLE_EQ(EscDelayFromText("250"), 0.25);
  EXPECT_DOUBLE_EQ(EscDelayFromText("0"), 0.0);
  EXPECT_DOUBLE_EQ(EscDelayFromText("fast"), 0.05);
  EXPECT_DOUBLE_EQ(EscDelayFromText("-5"), 0.05);
}

// Converts a 1-based text cell to the pixel position of its corner at 8 pixels a cell: column 80,
// row 25 gives x 632 and y 192.
MouseState M(int buttons, int column, int row) {
  return MouseState{buttons, (column - 1) * 8, (row - 1) * 8};
}

std::vector<MouseState> Mice(const std::vector<InputEvent>& events) {
  std::vector<MouseState> mice;
  for (const InputEvent& e : events) {
    if (e.isMouse) mice.push_back(e.mouse);
  }
  return mice;
}

// The states are listed in order of arrival, and each holds all buttons then down. A left press
// gives 1, adding the right button gives 3, and releasing the left one leaves 2.
struct MouseCase {
  std::string bytes;
  std::vector<MouseState> states;
};

// Button codes with 32 added report motion. In the X10 form each value has 32 added, so "!" is
// cell 1 and "#" is code 3, a release.
const MouseCase kMouseCases[] = {
    {"\x1b[<0;1;1M", {M(1, 1, 1)}},
    {"\x1b[<0;10;5M\x1b[<0;10;5m", {M(1, 10, 5), M(0, 10, 5)}},
    {"\x1b[<2;80;25M\x1b[<2;80;25m", {M(2, 80, 25), M(0, 80, 25)}},
    {"\x1b[<0;3;3M\x1b[<2;4;3M\x1b[<0;4;3m", {M(1, 3, 3), M(3, 4, 3), M(2, 4, 3)}},
    {"\x1b[<0;5;5M\x1b[<32;7;6M\x1b[<0;7;6m", {M(1, 5, 5), M(1, 7, 6), M(0, 7, 6)}},  // drag
    {"\x1b[<0;5;5M\x1b[<32;120;40M", {M(1, 5, 5), M(1, 80, 25)}},  // dragged off: clamped
    {"\x1b[<0;100;5M", {}},                                        // press outside: ignored
    {"\x1b[M !!\x1b[M#!!", {M(1, 1, 1), M(0, 1, 1)}},              // X10 reports
};

TEST(KeyDecoder, SgrMouseReportsGiveButtonsAndPixelPositions) {
  for (const MouseCase& c : kMouseCases) {
    std::vector<InputEvent> events = Feed({{c.bytes, 0}}, 0);
    EXPECT_EQ(Mice(events), c.states) << Printable(c.bytes);
    // Mouse reports have to survive a split as well, or a press could be lost or its digits appear
    // as typed keys.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      events = Feed({{c.bytes.substr(0, cut), 0}, {c.bytes.substr(cut), 0.01}}, 0.01);
      EXPECT_EQ(Mice(events), c.states) << Printable(c.bytes) << " cut at " << cut;
    }
  }
}

TEST(KeyDecoder, MouseWheelScrollsLikeTheArrowKeys) {
  // Codes 64 and 65 are the wheel. They must arrive as key events, since Keys would show a mouse
  // event as -1.
  EXPECT_EQ(Keys(Feed({{"\x1b[<64;5;5M\x1b[<65;5;5M", 0}}, 0)),
            (std::vector<int>{keys::kUp, keys::kDown}));
}

TEST(KeyDecoder, RandomBytesNeverCrashOrLeaveMoreThanOneSequencePending) {
  // The fixed seed repeats the same bytes in each run, so a failure can be reproduced.
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(1, 12);
  const std::string alphabet = "\x1b[O<;0123456789~ABCDHFPMm\x7f\xc3\xa9";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  KeyDecoderState state;
  std::vector<InputEvent> out;
  double now = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk;
    int n = length(random);
    for (int i = 0; i < n; ++i) {
      // Odd rounds use arbitrary bytes; even rounds draw from characters that occur in real
      // sequences, which gets much deeper into the parser than noise does.
      chunk += round % 2 ? static_cast<char>(byte(random)) : alphabet[pick(random)];
    }
    // Every seventh round comes 100 ms later and so passes the Esc delay; the others follow after
    // 1 ms and continue whatever is pending.
    now += round % 7 == 0 ? 0.1 : 0.001;
    DecodeBytes(state, chunk, now, out);
    ASSERT_LE(state.pending.size(), 80u);
    for (const InputEvent& e : out) {
      if (e.isMouse) {
        ASSERT_GE(e.mouse.x, 0);
        // Screen limits in pixels: the last of 80 columns starts at 632 and the last of 25 rows at
        // 192, so no report may leave the screen.
        ASSERT_LE(e.mouse.x, 79 * 8);
        ASSERT_GE(e.mouse.y, 0);
        ASSERT_LE(e.mouse.y, 24 * 8);
      } else {
        ASSERT_GT(e.key, 0);
        ASSERT_LE(e.key, 0xFFFF);
      }
    }
    // Just the events are cleared. The decoder state carries over, so each round starts from
    // whatever the previous one left unfinished.
    out.clear();
  }
}

}  // namespace
