// The emulator's RAM commands, the RAM editor's frame, block reads that misbehave on demand,
// and the RAM image files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine.h"
#include "options.h"
#include "support/emulator_process.h"

namespace {

emu::EngineState Emulator(int type, std::vector<emu::ReadFault> faults = {}) {
  emu::EngineConfig config;
  config.model = emu::FindModel(type);
  config.devices = emu::BuiltInDevices();
  config.readFaults = std::move(faults);
  return emu::MakeEngine(std::move(config));
}

std::string Bytes(const emu::EngineState& e, uint32_t at, size_t n) {
  return std::string(e.ram.begin() + at, e.ram.begin() + at + static_cast<long>(n));
}

// The editor's frame: 00, the count as four digit bytes, FF, data, 00 00, the 16-bit sum.
std::string EditorFrame(const std::string& data, int sumAdjust = 0) {
  std::string f(1, '\0');
  for (int shift = 12; shift >= 0; shift -= 4) f += static_cast<char>((data.size() >> shift) & 15);
  f += '\xff';
  f += data;
  uint32_t sum = 0;
  for (char c : data) sum += static_cast<uint8_t>(c);
  sum += static_cast<uint32_t>(sumAdjust);
  f += std::string(2, '\0');
  f += static_cast<char>((sum >> 8) & 0xFF);
  f += static_cast<char>(sum & 0xFF);
  return f;
}

TEST(EmulatorRam, FillsABlockOnBlockModelsAndAllOfRamOnTheOthers) {
  emu::EngineState block = Emulator(5);
  EXPECT_EQ(emu::Feed(block, "001800<\r000100;\rFF^\r"), ">\r\n>\r\n>\r\n");
  block.ram[0x1800] = 0x00;  // erased RAM is FF: mark the block's edges to see them
  EXPECT_EQ(emu::Feed(block, "00^\r"), ">\r\n");
  EXPECT_EQ(Bytes(block, 0x17FF, 3), std::string("\xff\x00\x00", 3));
  EXPECT_EQ(Bytes(block, 0x18FF, 2), std::string("\x00\xff", 2));

  emu::EngineState all = Emulator(35);
  EXPECT_EQ(emu::Feed(all, "001800<\r000100;\rA5^\r"), ">\r\n>\r\n>\r\n");
  EXPECT_EQ(Bytes(all, 0, 1), "\xa5");
  EXPECT_EQ(Bytes(all, static_cast<uint32_t>(all.ram.size() - 1), 1), "\xa5");

  emu::EngineState clear = Emulator(70);
  EXPECT_EQ(emu::Feed(clear, "001800<\r^\r"), ">\r\n>\r\n");
  EXPECT_EQ(Bytes(clear, 0, 1), std::string(1, '\0'));
  EXPECT_EQ(Bytes(clear, static_cast<uint32_t>(clear.ram.size() - 1), 1), std::string(1, '\0'));
}

TEST(EmulatorRam, SplitTakesWordsApartAndShufflePutsThemBack) {
  emu::EngineState e = Emulator(35);
  emu::WriteRam(e, 0, "aAbBcCdD");
  EXPECT_EQ(emu::Feed(e, "4?\r"), ">\r\n");
  EXPECT_EQ(Bytes(e, 0, 9), "abcdABCD\xff");
  EXPECT_EQ(emu::Feed(e, "4>\r"), ">\r\n");
  EXPECT_EQ(Bytes(e, 0, 9), "aAbBcCdD\xff");
  EXPECT_EQ(emu::Feed(e, "XY?\r"), "?\r\n");
  // A midpoint beyond half the RAM works on all of it and stops at its end.
  EXPECT_EQ(emu::Feed(e, "FFFFFF?\r"), ">\r\n");
  EXPECT_EQ(Bytes(e, 0, 4), "abcd");
}

TEST(EmulatorRam, FuseMapFillCoversTheSelectedDevice) {
  emu::EngineState e = Emulator(40);
  EXPECT_EQ(emu::Feed(e, "128]\r"), ">\r\n");
  EXPECT_EQ(Bytes(e, 0x7FFF, 2), "\x01\xff");
  EXPECT_EQ(emu::Feed(e, "S\r"), "008000>\r\n");
  EXPECT_EQ(emu::Feed(e, "028]\rS\r"), ">\r\n000000>\r\n");
  EXPECT_EQ(emu::Feed(e, "228]\r"), "?\r\n");
}

TEST(EmulatorRam, StoresTheEditorsFrameAtTheBeginAddressAndChecksItsSum) {
  std::string data;
  for (int i = 0; i < 256; ++i) data += static_cast<char>(255 - i);
  data.replace(0, 4, "\x11\x13\x1a\xff");  // flow-control bytes are data here
  emu::EngineState e = Emulator(35);
  EXPECT_EQ(emu::Feed(e, "10A\rFFFFFFF0W\r001200<\rI\r"), ">\r\n>\r\n>\r\n");
  EXPECT_EQ(emu::Feed(e, EditorFrame(data)), ">\r\n");
  EXPECT_EQ(Bytes(e, 0x1200, 256), data);
  EXPECT_EQ(Bytes(e, 0x1300, 1), "\xff");

  EXPECT_EQ(emu::Feed(e, "I\r" + EditorFrame(std::string(256, 'x'), 1) + "X\r"), "F\r\n07>\r\n");
}

TEST(EmulatorRam, BlockReadsMisbehaveWhenPlanned) {
  using K = emu::ReadFault::Kind;
  emu::EngineState e = Emulator(35, {{K::kWrongSum, 1}, {K::kShortCount, 2}, {K::kSilent, 3}});
  const std::string setup = "10A\r000000<\r100;\r";
  emu::Feed(e, setup);
  emu::EngineState reference = Emulator(35);
  emu::Feed(reference, setup);
  std::string expected = emu::Feed(reference, "O\r");
  ASSERT_EQ(expected.size(), 6u + 8u + 1u + 256u + 4u + 3u);

  std::string wrongSum = emu::Feed(e, "O\r");
  ASSERT_EQ(wrongSum.size(), expected.size());
  EXPECT_NE(wrongSum, expected);
  EXPECT_EQ(wrongSum.substr(0, wrongSum.size() - 4), expected.substr(0, expected.size() - 4));

  std::string shortCount = emu::Feed(e, "O\r");
  EXPECT_EQ(shortCount.substr(6, 9), std::string("\0\0\0\0\0\0\x08\0\xff", 9));
  EXPECT_EQ(shortCount.size(), expected.size() - 128);

  EXPECT_EQ(emu::Feed(e, "O\r"), "");
  EXPECT_EQ(emu::Feed(e, "O\r"), expected);  // the fourth read is planned to go well

  emu::ReadFault fault;
  EXPECT_TRUE(emu::ParseReadFault("short:2", fault));
  EXPECT_EQ(fault.kind, K::kShortCount);
  EXPECT_EQ(fault.read, 2);
  EXPECT_TRUE(emu::ParseReadFault("silent", fault));
  EXPECT_EQ(fault.read, 0);
  for (const char* bad : {"loud", "sum:", "sum:0", "sum:x"})
    EXPECT_FALSE(emu::ParseReadFault(bad, fault)) << bad;
}

TEST(EmulatorExecutable, LoadsItsRamImageAtStartAndDumpsTheRamAtExit) {
  std::string image = ::testing::TempDir() + "ram_image_" + std::to_string(getpid());
  std::string dump = image + ".dump";
  std::ofstream(image, std::ios::binary) << "HELLO";
  {
    EmulatorProcess emulator({"--type", "35", "--ram-image", image, "--ram-dump", dump});
    ASSERT_FALSE(emulator.path.empty());
  }
  std::ifstream in(dump, std::ios::binary);
  std::string ram((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(ram.size(), 0x100000u);
  EXPECT_EQ(ram.substr(0, 6), "HELLO\xff");
  std::remove(image.c_str());
  std::remove(dump.c_str());

  EmulatorProcess missing({"--ram-image", image});
  EXPECT_TRUE(missing.path.empty());
}

}  // namespace
