// The emulator's JEDEC fuse maps (91 full, 92 kernel: fuse n in RAM byte n as 0 or 1) and the
// raw binary images: format 10 after a leading FF, format 16 when told it directly (every byte
// data from address 0, the quiet line the end).
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "emulator_talk.h"
#include "engine.h"

namespace {

std::string Ram(const emu::EngineState& e, uint32_t at, size_t n) {
  return std::string(reinterpret_cast<const char*>(e.ram.data()) + at, n);
}

// Fuse states as RAM holds them, from "0" and "1" characters.
std::string Fuses(const std::string& states) {
  std::string bytes;
  for (char c : states) bytes += static_cast<char>(c - '0');
  return bytes;
}

// STX, the fields, ETX and the transmission checksum: the 16-bit sum from STX to ETX.
std::string Transmission(const std::string& fields) {
  std::string text = "\x02" + fields + "\x03";
  uint32_t sum = 0;
  for (char c : text) sum += static_cast<uint8_t>(c);
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
  return text + digits + "\r\n";
}

}  // namespace

TEST(EmulatorFuseMaps, FilesLoadIntoRamAsOneFuseAByte) {
  const struct {
    std::string setup;
    std::string file;
    uint32_t at;
    std::string ram;  // from `at` after the load
  } cases[] = {
      // "F0" clears the 16 fuses of "QF", "L" sets four of them; the checksum covers bits 4, 6
      // and 7 of the first word. Both sums written by hand.
      {"91A\r",
       "\x02TEST*\r\nQF16*\r\nF0*\r\nL0004 1011*\r\nC00D0*\r\n\x03"
       "0708\r\n",
       0, Fuses("0000101100000000") + "\xff"},
      {"92A\r",
       "\x02*QF8*L0 01010101*C00AA*\x03"
       "04C1",
       0, Fuses("01010101") + "\xff"},
      // "0000" stands for a transmission checksum not computed; fuse states may be split by
      // blanks and line ends; notes, pins and test vectors are read past; the fuses that no
      // field names keep what RAM held (FF, so fuses 0, 1 and 5 to 11 count as 1 in the sum).
      {"91A\r",
       "junk before STX\x02 design\r\n*N note*QP20*QF12*\r\nL2 1 1\r\n0*V0001 01NHL*C00FE*\x03"
       "0000\r\n",
       0, "\xff\xff" + Fuses("110") + "\xff"},
      // Fuse numbers move with the begin address, as file addresses do.
      {"92A\r100<\r", Transmission("*QF4*F1*L0 0*C000E*"), 0x100, Fuses("0111") + "\xff"},
      // Raw binary: bytes before the FF are skipped, after it every byte is data, ESC and
      // XOFF too.
      {"10A\r",
       "\x37 \xff"
       "AB\x1b\x13",
       0, "AB\x1b\x13\xff"},
      {"16A\r", "\x08\x1c\xff", 0, "\x08\x1c\xff\xff"},  // no frame to look for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(emu::Printable(c.setup + c.file));
    emu::EngineState e = Type5Emulator();
    Talk(e, c.setup);  // RAM starts erased, all FF
    std::string answer = Talk(e, "I\r" + c.file);
    if (answer.empty()) answer = emu::LineQuiet(e, 2);  // no line end after the last byte
    EXPECT_EQ(answer, ">\r\n");
    EXPECT_EQ(Ram(e, c.at, c.ram.size()), c.ram);
    EXPECT_EQ(Talk(e, "X\r"), "00>\r\n");
  }
}

TEST(EmulatorFuseMaps, WhatItSendsLoadsBackAsTheSameRam) {
  std::mt19937 random(5);
  std::string fuses(0x123, '\0');
  for (char& f : fuses) f = static_cast<char>(random() & 1);
  for (const std::string format : {"91", "92", "16"}) {
    SCOPED_TRACE(format);
    emu::EngineState e = Type5Emulator();
    emu::WriteRam(e, 0, fuses);
    Talk(e, format + "A\r123;\r");
    const std::string sent = Talk(e, "O\r");
    ASSERT_GE(sent.size(), 3u);
    ASSERT_EQ(sent.substr(sent.size() - 3), ">\r\n");
    const std::string file = sent.substr(0, sent.size() - 3);
    if (format == "16") {
      EXPECT_EQ(file, fuses);
    } else {
      EXPECT_EQ(file[0], '\x02');
      EXPECT_NE(file.find("\nQF291*"), std::string::npos);
      // The kernel carries only what programming needs: no note, no default state.
      EXPECT_EQ(file.find("\nN ") != std::string::npos, format == "91");
      EXPECT_EQ(file.find("\nF0*") != std::string::npos, format == "91");
    }
    emu::EngineState back = Type5Emulator();
    Talk(back, format + "A\r");
    std::string answer = Talk(back, "I\r" + file);
    if (format == "16") answer = emu::LineQuiet(back, 2);
    EXPECT_EQ(answer, ">\r\n");
    EXPECT_EQ(Ram(back, 0, fuses.size() + 1), fuses + "\xff");
  }
}

TEST(EmulatorFuseMaps, BadSumsAndFieldsFailTheLoad) {
  const struct {
    std::string file;
    std::string code;
  } cases[] = {
      {Transmission("*QF8*L0 01010101*C00AB*"), "07"},  // fuse checksum one too high
      {"\x02*QF8*L0 01010101*C00AA*\x03"
       "04C2\r\n",
       "07"},                                           // transmission checksum one too high
      {Transmission("*QF8*L0 0101x101*C00AA*"), "06"},  // not a fuse state
      {Transmission("*QF8*L0 01010101*C0AA*"), "06"},   // three checksum digits
      {Transmission("*QF8*LA 0*"), "06"},               // no fuse number
      {Transmission("*QF8*L0 01010101"), "06"},         // ETX inside a field
      {Transmission("*QF2000000*F0*"), "08"},           // more fuses than RAM
      {Transmission("*QF999999999*F1*C0000*"), "08"},   // filled and summed only up to RAM
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(emu::Printable(c.file));
    emu::EngineState e = Type5Emulator();
    Talk(e, "91A\r");
    EXPECT_EQ(Talk(e, "I\r" + c.file), "F\r\n");
    EXPECT_EQ(Talk(e, "X\r"), c.code + ">\r\n");
  }
}

TEST(EmulatorFuseMaps, OnlyTheEndOfTheFieldsLetsQuietEndTheLoad) {
  emu::EngineState e = Type5Emulator();
  Talk(e, "91A\rI\r\x02*QF8*L0 0101");
  EXPECT_EQ(emu::LineQuiet(e, 5), "");  // inside the fields: the I/O timeout applies
  EXPECT_EQ(emu::LineQuiet(e, 10), "F\r\n");
  EXPECT_EQ(Talk(e, "X\r"), "0A>\r\n");
  Talk(e, "I\r\x02*QF8*L0 01010101*\x03");
  EXPECT_EQ(emu::LineQuiet(e, 2), ">\r\n");  // ETX without a transmission checksum
  emu::EngineState raw = Type5Emulator();
  Talk(raw, "10A\rI\r\xff\x01\x02");
  EXPECT_EQ(emu::LineQuiet(raw, 1.9), "");
  EXPECT_EQ(emu::LineQuiet(raw, 2), ">\r\n");
  EXPECT_EQ(Ram(raw, 0, 3), "\x01\x02\xff");
}
