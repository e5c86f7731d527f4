// The emulator's host peer: when it starts sending, how XOFF and XON hold and free it, its
// options, and the host line itself on a real pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host_peer.h"
#include "options.h"
#include "support/emulator_process.h"

namespace {

// Feeds the PC's bytes and writes everything that is due, as the loop does between reads.
std::string Serve(emu::HostPeer& host, const std::string& fromPc) {
  emu::HostTake(host, fromPc);
  std::string out;
  for (std::string_view due; !(due = emu::HostDue(host, emu::kHostPiece)).empty();) {
    out += due;
    emu::HostWrote(host, due.size());
  }
  return out;
}

TEST(EmulatorHost, StartsOnItsCommandLineWhateverTheSplit) {
  struct Case {
    const char* command;
    std::string fromPc;
    int starts;
  } cases[] = {
      {"SEND FW", "SEND FW\r", 1},
      {"SEND FW", "\r\nSEND FW\r\n", 1},  // an empty line first, LF after CR
      {"SEND FW", "SEND FW2\r", 0},       // longer than the command
      {"SEND FW", "XSEND FW\r", 0},
      {"SEND FW", std::string("SEND \x13\x11") + "FW\r", 1},  // flow control is not text
      {"SEND FW", "SEND FW", 0},                              // no CR yet
      {"SEND FW", "SEND FW\rSEND FW\r", 2},
      {"", "anything\r", 1},  // without a command any line starts it
      {"", "\r", 1},
  };
  for (const Case& c : cases) {
    for (size_t split = 0; split <= c.fromPc.size(); ++split) {
      SCOPED_TRACE(std::string("command '") + c.command + "' split " + std::to_string(split));
      emu::HostPeer host;
      host.command = c.command;
      host.file = "FILE";
      std::string sent = Serve(host, c.fromPc.substr(0, split));
      sent += Serve(host, c.fromPc.substr(split));
      EXPECT_EQ(host.starts, c.starts);
      // A second start before the first send was written starts it over: one file then.
      if (c.starts < 2) {
        EXPECT_EQ(sent, c.starts == 0 ? "" : "FILE");
      }
    }
  }
}

TEST(EmulatorHost, XoffHoldsTheFileAndXonLetsItGoOnWhereItStopped) {
  emu::HostPeer host;
  host.command = "GO";
  host.file = std::string(100, 'a') + std::string(100, 'b');
  emu::HostTake(host, "GO\r");
  std::string sent;
  while (sent.size() < 100) {
    std::string_view due = emu::HostDue(host, emu::kHostPiece);
    sent += due.substr(0, 10);  // a line that takes only part of each piece
    emu::HostWrote(host, std::min<size_t>(10, due.size()));
  }
  emu::HostTake(host, "\x13");
  EXPECT_TRUE(emu::HostDue(host, emu::kHostPiece).empty());
  emu::HostTake(host, "\x13\r");  // a second XOFF and a line change nothing
  EXPECT_TRUE(emu::HostDue(host, emu::kHostPiece).empty());
  sent += Serve(host, "\x11");
  EXPECT_EQ(sent, host.file);
  EXPECT_FALSE(host.sending);
  EXPECT_EQ(host.starts, 1);
  // Paced pieces are small, so an XOFF stops the host within a few bytes.
  emu::HostStart(host);
  EXPECT_EQ(emu::HostDue(host, emu::kHostPiece).size(), emu::kHostPiece);
  emu::HostPeer empty;  // a host with nothing to send never starts sending
  emu::HostTake(empty, "\r");
  EXPECT_FALSE(empty.sending);
}

TEST(EmulatorHost, HostOptionsOpenTheHostLine) {
  emu::EmulatorOptions plain;
  ASSERT_EQ(emu::ParseOptions({"--type", "5"}, plain), "");
  EXPECT_FALSE(plain.host.wanted);

  emu::EmulatorOptions o;
  ASSERT_EQ(emu::ParseOptions({"--host-send", "f.hex", "--host-command", "SEND FW", "--host-record",
                               "r.bin", "--host-pty-link", "host", "--host-burst", "--host-on-load",
                               "--host-rate", "3840", "--type", "35"},
                              o),
            "");
  EXPECT_TRUE(o.host.wanted);
  EXPECT_EQ(o.host.sendFile, "f.hex");
  EXPECT_EQ(o.host.command, "SEND FW");
  EXPECT_EQ(o.host.record, "r.bin");
  EXPECT_EQ(o.host.ptyLink, "host");
  EXPECT_TRUE(o.host.burst);
  EXPECT_TRUE(o.host.onLoad);
  EXPECT_EQ(o.host.bytesPerSecond, 3840);
  EXPECT_EQ(o.type, 35);

  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--host-send"}, {"--host-rate", "0"}, {"--host-rate", "fast"}, {"--host-rate"}}) {
    emu::EmulatorOptions b;
    EXPECT_NE(emu::ParseOptions(bad, b), "") << bad[0];
  }
}

// The PC's end of the host line, raw.
struct HostEnd {
  explicit HostEnd(const std::string& path) {
    fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    if (fd >= 0 && tcgetattr(fd, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(fd, TCSANOW, &t);
    }
  }
  ~HostEnd() {
    if (fd >= 0) close(fd);
  }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What arrives until `want` bytes came or `ms` passed.
  std::string Read(size_t want, int ms) const {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < want && std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 10);
      char buf[256];
      ssize_t n = read(fd, buf, std::min(sizeof buf, want - got.size()));
      if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  int fd = -1;
};

TEST(EmulatorHost, TheHostLineSendsItsFileOnCommandAndStopsForXoff) {
  char pattern[] = "/tmp/chipmate-host-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string dir = pattern;
  std::string file;
  for (int i = 0; i < 3000; ++i) file += static_cast<char>('A' + i % 26);
  std::ofstream(dir + "/send.txt", std::ios::binary) << file;
  {
    EmulatorProcess emulator({"--host-send", dir + "/send.txt", "--host-command", "SEND",
                              "--host-record", dir + "/record.bin", "--host-pty-link",
                              dir + "/host", "--host-rate", "2000"});
    ASSERT_FALSE(emulator.path.empty());
    std::string hostPath = emulator.HostPath();
    ASSERT_FALSE(hostPath.empty());
    EXPECT_NE(hostPath, emulator.path);
    EXPECT_EQ(std::filesystem::read_symlink(dir + "/host").string(), hostPath);
    HostEnd pc(hostPath);
    ASSERT_GE(pc.fd, 0);
    pc.Send("LIST\r");
    EXPECT_EQ(pc.Read(1, 200), "");  // not its command
    pc.Send("SEND\r");
    std::string got = pc.Read(200, 3000);
    pc.Send("\x13");
    got += pc.Read(file.size(), 300);  // what was under way when the XOFF came
    EXPECT_LE(got.size(), 200 + 4 * emu::kHostPiece) << "the host went on long after XOFF";
    std::string held = pc.Read(file.size(), 300);
    EXPECT_EQ(held, "") << "the host kept sending after XOFF";
    got += held;
    pc.Send("\x11");
    got += pc.Read(file.size() - got.size(), 5000);
    EXPECT_TRUE(got == file) << got.size() << " of " << file.size() << " bytes";
  }
  std::ifstream in(dir + "/record.bin", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "LIST\rSEND\r\x13\x11");
  EXPECT_FALSE(std::filesystem::exists(dir + "/host"));  // the link goes with the emulator
  std::filesystem::remove_all(dir);
}

}  // namespace
