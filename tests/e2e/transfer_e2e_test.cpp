// A new user's data transfers in a real terminal (tmux) against the programmer emulator:
// select a device, choose I/O format 83, load an Intel hex file that srec_cat made from an
// image of the device's size (the sumcheck shown is the image's byte sum), create a file from
// RAM, meet the overwrite question on the second try, and find the two files alike under
// srec_cmp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "e2e/tmux_session.h"

namespace {

std::string Built(const std::string& path) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + path;
}

std::string Script(const std::string& dir) {
  return "cd " + dir +
         "\n"
         "( " +
         Built("tools/emulator/cm-emulator") +
         " --type 5 > emu.out & echo $! > emu.pid )\n"
         "for i in $(seq 50); do grep -q PTY emu.out 2>/dev/null && break; sleep 0.1; done\n"
         "export CMCOM1=$(sed -n 's/^PTY //p' emu.out)\n"
         "export CMFILES=" +
         Built("data/") +
         "\n"
         "env TERM=tmux-256color LC_ALL=C.UTF-8 " +
         Built("chipmate") +
         "\n"
         "kill $(cat emu.pid)\n"
         "printf 'after-chipmate\\n'\n";
}

// A random image of the 32 KiB device as srec_cat writes it in Intel hex; its byte sum.
uint32_t MakeHexFile(const std::string& dir) {
  std::mt19937 random(2024);
  std::string image(0x8000, '\0');
  uint32_t sum = 0;
  for (char& b : image) {
    b = static_cast<char>(random());
    sum += static_cast<uint8_t>(b);
  }
  std::ofstream(dir + "/image.bin", std::ios::binary) << image;
  EXPECT_EQ(
      std::system(("cd " + dir + " && srec_cat image.bin -binary -o data.hex -intel").c_str()), 0);
  return sum;
}

TEST(TransferEndToEnd, LoadAHexFileAndCreateOneFromRam) {
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  TmuxSession tmux;
  uint32_t sum = MakeHexFile(tmux.Dir());
  char expected[16];
  std::snprintf(expected, sizeof expected, "%08X", sum);
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir())));
  ASSERT_TRUE(tmux.WaitFor("defaults installed")) << tmux.Capture();
  tmux.SendKeys({"Enter", "C-d"});
  ASSERT_TRUE(tmux.WaitFor("Select Device")) << tmux.Capture();
  tmux.SendKeys({"AMD AM27C256", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Select Device")) << tmux.Capture();

  // Data, I/O Format...: the list starts on the current format, 91; 83 is seven lines up.
  tmux.SendKeys({"M-d", "Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Intel INTELLEC")) << tmux.Capture();
  for (int i = 0; i < 7; ++i) tmux.SendKeys({"Up"});
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("Intel INTELLEC")) << tmux.Capture();

  // Ctrl-F: Load RAM from File.
  tmux.SendKeys({"C-f"});
  ASSERT_TRUE(tmux.WaitFor("(83) Intel INTELLEC", 20)) << tmux.Capture();
  tmux.SendKeys({"data.hex", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Data file loaded", 30)) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find(std::string("Sumcheck = ") + expected), std::string::npos)
      << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("Data file loaded")) << tmux.Capture();

  // Ctrl-C: Create File from RAM, then again on the same name.
  tmux.SendKeys({"C-c"});
  ASSERT_TRUE(tmux.WaitFor("Create File from RAM", 20)) << tmux.Capture();
  tmux.SendKeys({"out.hex", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Data file created", 60)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("Data file created")) << tmux.Capture();
  tmux.SendKeys({"C-c"});
  ASSERT_TRUE(tmux.WaitFor("Create File from RAM", 20)) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Data file already exists- overwrite?")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitGone("Data file already exists- overwrite?")) << tmux.Capture();

  tmux.SendKeys({"M-x", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("after-chipmate", 20)) << tmux.Capture();
  std::string compare = "cd " + tmux.Dir() + " && srec_cmp out.hex -intel data.hex -intel";
  EXPECT_EQ(std::system(compare.c_str()), 0);
}

}  // namespace
