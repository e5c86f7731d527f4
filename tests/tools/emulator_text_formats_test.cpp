// The emulator's loads and sends in the text formats of text_formats.h: files written by
// srec_cat load into its RAM, and what it sends back srec_cat reads as the same image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "device_sources.h"
#include "emulator_talk.h"
#include "engine.h"

namespace {

struct TextFormat {
  int code;
  const char* srecCat;  // srec_cat's name of the format, empty where it has none
};

const TextFormat kFormats[] = {
    {86, "-tektronix"},
    {94, "-tektronix-extended"},
    {50, "-ascii-hex"},
    {51, ""},
    {52, ""},
    {53, ""},
    {55, ""},
    {56, ""},
    {58, ""},
    {70, "-cosmac"},
    {81, "-mos-tech"},
    {85, "-signetics"},
    {12, "-spectrum"},
    {90, "-ti-tagged"},
    {4, "-ti-tagged-16"},
    {11, "-dec-binary"},
    {80, ""},  // srec_cat takes only whole eight-byte records; the emulator pads the last
};

struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/chipmate-emu-text-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  ~Scratch() { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  std::string dir;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// "I" and the file; a format without an end record ends when the line has been quiet.
std::string Load(emu::EngineState& e, int format, const std::string& file) {
  std::string answer = Talk(e, "I\r" + file);
  if (format == 70 || format == 11 || (format >= 5 && format <= 7)) answer += emu::LineQuiet(e, 2);
  return answer;
}

std::string Ram(const emu::EngineState& e, uint32_t at, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(e.ram.data()) + at, n);
}

}  // namespace

TEST(EmulatorTextFormats, FilesWrittenBySrecCatLoadIntoRam) {
  Scratch scratch;
  const std::string image = RandomBytes(700, 7);
  std::ofstream(scratch.Path("image.bin"), std::ios::binary) << image;
  for (const TextFormat& f : kFormats) {
    if (*f.srecCat == '\0') continue;
    SCOPED_TRACE(f.code);
    const std::string command = "srec_cat " + scratch.Path("image.bin") +
                                " -binary -offset 0x1230 -execution-start-address=0 -o " +
                                scratch.Path("out.txt") + " " + f.srecCat;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    emu::EngineState e = Type5Emulator();
    Talk(e, "^\r" + std::to_string(f.code) + "A\r");
    EXPECT_EQ(Load(e, f.code, ReadAll(scratch.Path("out.txt"))), ">\r\n");
    EXPECT_EQ(Ram(e, 0x1230, image.size()), image);
  }
}

TEST(EmulatorTextFormats, WhatItSendsLoadsBackAndSrecCatReadsTheSameImage) {
  Scratch scratch;
  const std::string image = RandomBytes(0x123, 11);
  for (const TextFormat& f : kFormats) {
    SCOPED_TRACE(f.code);
    emu::EngineState e = Type5Emulator();
    emu::WriteRam(e, 0, image);
    Talk(e, std::to_string(f.code) + "A\r123;\r");
    const std::string sent = Talk(e, "O\r");
    ASSERT_GE(sent.size(), 3u);
    ASSERT_EQ(sent.substr(sent.size() - 3), ">\r\n");
    const std::string file = sent.substr(0, sent.size() - 3);
    emu::EngineState back = Type5Emulator();
    Talk(back, "^\r" + std::to_string(f.code) + "A\r");
    EXPECT_EQ(Load(back, f.code, file), ">\r\n");
    EXPECT_EQ(Ram(back, 0, image.size()), image);
    if (*f.srecCat == '\0') continue;
    std::ofstream(scratch.Path("sent.txt"), std::ios::binary) << file;
    const std::string command = "srec_cat " + scratch.Path("sent.txt") + " " + f.srecCat + " -o " +
                                scratch.Path("back.bin") + " -binary";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadAll(scratch.Path("back.bin")), image);
  }
}

TEST(EmulatorTextFormats, BadRecordsFailTheLoad) {
  const struct {
    int format;
    std::string data;
    std::string code;
  } cases[] = {
      {86, "/00000202AA55FF\r\n/00000000\r\n", "07"},  // data checksum one too low
      {86, "/00000203AA5500\r\n/00000000\r\n", "07"},  // header checksum wrong
      {86, "/000002\r\n/00000000\r\n", "06"},          // cut short
      {94, "%10625800000000AB\r\n%0E81E800000000\r\n", "07"},
      {50, "\x02$A0000,\r\n12 3 \x03", "06"},  // a byte of one digit
      {81, ";010000120014\r\n;0000010001\r\n", "07"},
      {85, ":0000010012FF\r\n:000000\r\n", "07"},
      {12, "\x02\r\n0000 0101001\r\n\x03", "06"},      // seven bits
      {80, "S0000\r\nX0102030405060708F\r\n*", "07"},  // nibble sum is 4
      {90, "90000B12347FE00F\r\n:\r\n", "07"},
      {1,
       "\x02"
       "BPNPNPNPF BPNPNPNF\x03",
       "06"},  // a byte of seven bits
      {11, std::string("\x01\x00\x07\x00\x00\x00\xAA\x00\x01\x00\x06\x00\x00\x00\xF9", 15), "07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    emu::EngineState e = Type5Emulator();
    Talk(e, "^\r" + std::to_string(c.format) + "A\r");
    EXPECT_EQ(Talk(e, "I\r" + c.data), "F\r\n");
    EXPECT_EQ(Talk(e, "X\r"), c.code + ">\r\n");
  }
}

TEST(EmulatorTextFormats, AFormatItDoesNotReadIsSentBackAsItCame) {
  emu::EngineState e = Type5Emulator();
  // Hex SMS, whose layout has no public description: kept and sent back byte for byte.
  const std::string sms = "\x02 any text 0123\r\n\xfe\xff\x03";
  Talk(e, "^\r57A\rI\r" + sms);
  EXPECT_EQ(emu::LineQuiet(e, 2), ">\r\n");
  EXPECT_EQ(Talk(e, "O\r"), sms + ">\r\n");
  Talk(e, "37A\r");
  EXPECT_EQ(Talk(e, "O\rX\r"), "F\r\n02>\r\n") << "only in the format it came in";
}
