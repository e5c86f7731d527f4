// Load RAM from Host in a real terminal (tmux): COM1 is the emulator's programmer line and COM2
// its host line. The user chooses Load RAM from Host in the Data menu and types the host's
// command; the host sends an Intel hex file that srec_cat made, the box shows the sumcheck of
// the device's RAM holding it, the status window names the host command, and the host heard
// the command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "e2e/tmux_session.h"
#include "session/programming_parameters.h"
#include "session/system_options.h"
#include "settings/settings_record.h"

namespace {

constexpr uint32_t kDeviceBytes = 0x8000;  // the AMD AM27C256
constexpr uint32_t kImageBytes = 0x2000;

std::string Built(const std::string& path) {
  return std::string(CHIPMATE_BINARY_DIR) + "/" + path;
}

std::string Script(const std::string& dir) {
  return "cd " + dir + "\n( " + Built("tools/emulator/cm-emulator") +
         " --type 5 --pty-link prog --host-pty-link host --host-send data.hex"
         " --host-command 'SEND FW' --host-record host.rec --host-rate 9600 --ram-out ram.out"
         " > emu.out & echo $! > emu.pid )\n"
         "for i in $(seq 50); do [ -e host ] && break; sleep 0.1; done\n"
         "env TERM=tmux-256color LC_ALL=C.UTF-8 CMFILES=" +
         Built("data/") + " CMCOM1=" + dir + "/prog CMCOM2=" + dir + "/host " + Built("chipmate") +
         "\n"
         "kill $(cat emu.pid)\n"
         "printf 'after-chipmate\\n'\n";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A random image as srec_cat writes it in Intel hex; the sumcheck of the device's RAM after
// it is loaded into erased RAM.
std::string MakeHexFile(const std::string& dir, std::string& image) {
  std::mt19937 random(4242);
  image.assign(kImageBytes, '\0');
  uint32_t sum = 0xFF * (kDeviceBytes - kImageBytes);
  for (char& b : image) {
    b = static_cast<char>(random());
    sum += static_cast<uint8_t>(b);
  }
  std::ofstream(dir + "/image.bin", std::ios::binary) << image;
  EXPECT_EQ(
      std::system(("cd " + dir + " && srec_cat image.bin -binary -o data.hex -intel").c_str()), 0);
  char text[16];
  std::snprintf(text, sizeof text, "%08X", sum);
  return text;
}

// The set-up file of a user who set the host port to COM2 and the I/O format to 83.
void WriteSettings(const std::string& dir) {
  SystemOptions options;
  options.hostPortSettings = "COM2: 9600,N,8,1";
  ProgrammingParameters parameters;
  parameters.ioFormat = 83;
  SettingsRecord record = EncodeSettingsRecord(options, parameters);
  std::ofstream(dir + "/CM.SET", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.bytes.data()),
             static_cast<std::streamsize>(record.bytes.size()));
}

TEST(HostDownloadEndToEnd, TheHostsFileLoadsWithItsCommand) {
  struct stat st {};
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (stat(Built("chipmate").c_str(), &st) != 0) GTEST_SKIP() << "no program";
  TmuxSession tmux;
  std::string image;
  std::string sumcheck = MakeHexFile(tmux.Dir(), image);
  WriteSettings(tmux.Dir());
  ASSERT_TRUE(tmux.Start(80, 25, Script(tmux.Dir())));
  ASSERT_TRUE(tmux.WaitFor("Select menu with Alt+highlighted letter")) << tmux.Capture();
  tmux.SendKeys({"C-d"});
  ASSERT_TRUE(tmux.WaitFor("Select Device")) << tmux.Capture();
  tmux.SendKeys({"AMD AM27C256", "Enter"});
  ASSERT_TRUE(tmux.WaitGone("Select Device")) << tmux.Capture();

  // Data, Load RAM from Host: the host command, then OK.
  tmux.SendKeys({"M-d", "h"});
  ASSERT_TRUE(tmux.WaitFor("Host Command", 20)) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("(83) Intel INTELLEC"), std::string::npos) << tmux.Capture();
  tmux.SendKeys({"SEND FW", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Data transfer complete", 60)) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("Sumcheck = " + sumcheck), std::string::npos) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitGone("Data transfer complete")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("Host: \"SEND FW\""), std::string::npos) << tmux.Capture();

  tmux.SendKeys({"M-x", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("after-chipmate", 20)) << tmux.Capture();
  std::string ram = ReadFile(tmux.Dir() + "/ram.out");
  EXPECT_TRUE(ram.compare(0, image.size(), image) == 0);
  std::string heard = ReadFile(tmux.Dir() + "/host.rec");
  EXPECT_EQ(heard.substr(0, 8), "SEND FW\r") << heard;
}

}  // namespace
