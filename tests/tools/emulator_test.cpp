// The programmer emulator: its engine's answers, fed byte by byte, and one run of the real
// executable on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device_sources.h"
#include "emulator_talk.h"
#include "engine.h"
#include "options.h"
#include "support/emulator_process.h"

namespace {

// A file name in the temporary directory that no other test process uses at the same time
// (several builds may run their tests at once on one machine).
std::string ScratchName(const std::string& name) {
  return ::testing::TempDir() + name + "_" + std::to_string(getpid());
}

emu::EngineState Emulator(int type, std::vector<emu::FailRule> failures = {}) {
  emu::EngineConfig config;
  config.model = emu::FindModel(type);
  config.devices = emu::BuiltInDevices();
  config.failures = std::move(failures);
  return emu::MakeEngine(std::move(config));
}

struct Exchange {
  int type;
  std::string sent;
  std::string answer;
};

TEST(EmulatorEngine, AnswersEachModelsCommandsWithItsPrompts) {
  const Exchange cases[] = {
      {5, "U\r", ">\r\n"},
      {5, "\x1b", ">\r\n"},
      {5, "\r", ">\r\n"},
      {5, "QQ\r", "?\r\n"},
      {5, "X\r", "00>\r\n"},
      {5, "01]\r", "0005/1000/EMU 1.00/00>\r\n"},
      {15, "01]\r", "0015/EMU 1.00/00>\r\n"},
      {35, "01]\r", "?\r\n"},
      {35, "G\r", "EMU 1.00>\r\n"},
      {30, "(\r", "0100/00/0101>\r\n"},
      {5, "S\r", "?\r\n"},
      {35, "2F]\r", "?\r\n"},
      {5, "R\r", "7FFF/8>\r\n"},
      {5, "INTEL33]\rAM27C25634]\r", ">\r\nF\r\n"},
      {5, "INTEL33]\r27C21034]\rR\r",
       ">\r\n>\r\n"
       "FFFF/16>\r\n"},
      {5, "AMD33]\rAM27C25634]\r140]\r", ">\r\n>\r\nAMD:AM27C256:00000000000000008000>\r\n"},
      {5, "01A2D0@\rR\r", ">\r\nFFFF/16>\r\n"},
      {5, "1234@\r", ">\r\n"},
      {5, "123@\r", "?\r\n"},
      {5, "0222A]\r022B]\r16=\r83A\r000000:\r", ">\r\n>\r\n>\r\n>\r\n>\r\n"},
      {5, "0999]\r", "?\r\n"},
      {10, "DF]\r", "01 01 01 01 01 01 01 01 >\r\n"},
      {5, "DF]\r", "?\r\n"},
      {60, "T\r", "?\r\n"},
      {35, "14D]\r", "?\r\n"},
      {55, "40]\r", "?\r\n"},
      {5, "14D]\r40]\r",
       ">\r\nAMD:000\r\nAM27C512:001A00C5\r\nINTEL:000\r\n27C256:001A00C1\r\n>\r\n"},
      {40, "24D]\r", "?\r\n"},
      {75, "E6]\r0", "\b>\r\n"},
      {75, "CE]\r   A", ">\r\n"},
      {10, "&\r", ""},
      {30, "_\r", ""},
      {30, "&\r", ">\r\n"},
  };
  for (const Exchange& c : cases) {
    emu::EngineState e = Emulator(c.type);
    EXPECT_EQ(Talk(e, c.sent), c.answer) << "type " << c.type << ": " << emu::Printable(c.sent);
  }
}

TEST(EmulatorEngine, InjectedFailureIsReportedOnceByTheErrorInquiry) {
  emu::EngineState e = Emulator(5, {{2, "", 0x21, 0}, {0, "0000FF:", 0x40, 0}});
  EXPECT_EQ(Talk(e, "B\r"), ">\r\n");
  EXPECT_EQ(Talk(e, "P\r"), "F\r\n");
  EXPECT_EQ(Talk(e, "X\r"), "21>\r\n");
  EXPECT_EQ(Talk(e, "X\r"), "00>\r\n");  // the inquiry clears the code
  EXPECT_EQ(Talk(e, "V\r"), ">\r\n");
  EXPECT_EQ(Talk(e, "0000FF:\r"), "F\r\n");
  EXPECT_EQ(Talk(e, "X\r"), "40>\r\n");
  EXPECT_EQ(e.operations, 3);
  EXPECT_EQ(e.received, (std::vector<std::string>{"B", "P", "X", "X", "V", "0000FF:", "X"}));
}

TEST(EmulatorEngine, SocketFailureMarksItsSocketAndTheCounts) {
  emu::EngineState e = Emulator(10, {{2, "", 0x30, 3}});
  Talk(e, "023]\r02V\r");  // set size entry, not a verify
  EXPECT_EQ(e.setSize, 2);
  EXPECT_EQ(e.operations, 0);
  EXPECT_EQ(Talk(e, "DC]\r02B\r"), ">\r\n?\r\n");  // blank check takes no set prefix
  EXPECT_EQ(Talk(e, "02P\r"), ">\r\n");
  EXPECT_EQ(Talk(e, "02V\r"), "F\r\n");
  EXPECT_EQ(Talk(e, "DF]\r"), "01 01 83 01 01 01 01 01 >\r\n");
  EXPECT_EQ(Talk(e, "/\r"), "01/08>\r\n");
  EXPECT_EQ(Talk(e, "DC]\rDF]\r"), ">\r\n01 01 01 01 01 01 01 01 >\r\n");

  // A Series 6000 with a ten-socket first module: the second module's entries start at
  // position 15, and socket 11 is its first.
  emu::EngineConfig config;
  config.model = emu::FindModel(30);
  config.socketsA = 10;
  config.socketsB = 15;
  config.failures = {{1, "", 0x30, 11}};
  emu::EngineState big = emu::MakeEngine(std::move(config));
  EXPECT_EQ(Talk(big, "(\r"), "0100/00/0201>\r\n");
  EXPECT_EQ(Talk(big, "&\rP\r"), ">\r\nF\r\n");
  std::string status = Talk(big, "DF]\r");
  ASSERT_EQ(status.size(), 30u * 3 + 3);
  EXPECT_EQ(status.substr(0, 30), "01 01 01 01 01 01 01 01 01 01 ");
  EXPECT_EQ(status.substr(30, 15), "00 00 00 00 00 ");
  EXPECT_EQ(status.substr(45, 6), "85 01 ");
}

TEST(EmulatorEngine, SumchecksFollowTheRamContents) {
  emu::EngineState e = Emulator(10);
  EXPECT_EQ(Talk(e, "2F]\r"), "007F8000>\r\n");  // erased RAM, 32 KiB device
  EXPECT_EQ(Talk(e, "^\r2F]\r"), ">\r\n00000000>\r\n");
  // Two bytes by Intel hex; with a 16-bit word the 8-bit members take turns.
  EXPECT_EQ(Talk(e, "I\r:020000001234B8\r\n:00000001FF\r\nH\r"), ">\r\n>\r\n");
  EXPECT_EQ(Talk(e, "16]\r"), "?\r\n");
  EXPECT_EQ(Talk(e, "1622]\r2F]\r012F]\r022F]\r"), ">\r\n00000046>\r\n00000012>\r\n00000034>\r\n");
  // A bad record sumcheck: the load is read to its end record, then "F", and "H" fails too.
  EXPECT_EQ(Talk(e, "I\r:0200000012FFB8\r\n:00000001FF\r\nH\rX\r"), "F\r\nF\r\n07>\r\n");
  emu::EngineState s = Emulator(70);
  EXPECT_EQ(Talk(s, "0001^\rS\r"), ">\r\n8000>\r\n");  // 32 KiB of 01, four digits
}

std::string HighSpeedStream(uint32_t address, const std::string& data, int status) {
  std::string out = "\x81";
  std::string record = "\x82";
  record += static_cast<char>(data.size() >> 8);
  record += static_cast<char>(data.size() & 0xFF);
  for (int shift = 24; shift >= 0; shift -= 8)
    record += static_cast<char>((address >> shift) & 0xFF);
  record += data;
  uint32_t sum = 0;
  for (char c : record) sum += static_cast<uint8_t>(c);
  uint32_t check = (0x10000 - (sum & 0xFFFF)) & 0xFFFF;
  out += record + static_cast<char>(check >> 8) + static_cast<char>(check & 0xFF);
  if (status == 0) out += "\x8F";
  uint32_t tail =
      (0x10000 - ((0x90 + 0x02 + static_cast<uint32_t>(status & 0xFF)) & 0xFFFF)) & 0xFFFF;
  out += std::string("\x90\x00\x02", 3) + static_cast<char>(status) + std::string(1, '\0') +
         static_cast<char>(tail >> 8) + static_cast<char>(tail & 0xFF);
  return out;
}

TEST(EmulatorEngine, LoadsEveryReadableFormatIntoRam) {
  struct Load {
    std::string setup;  // format and address commands before "I"
    std::string data;
    std::string answer;
    std::string sumcheck;       // of the device block after the load
    std::string from = "0<\r";  // its begin address
    std::string code = "00";    // then reported by "X"
  };
  const std::string frame16(
      "\x08\x1c\x3e\x6b\x08\x00\x00\x00\x00\x00\x00\x00\x00\x02\xff\x12\x34"
      "\x00\x00\x00\x46",
      21);
  const Load cases[] = {
      {"83A\r", ":020000001234B8\r\n:00000001FF\r\n", ">\r\n", "00000046"},
      // A type 2 record of 0x0010 puts the data at 0x100; the I/O offset 0x100 moves it back to 0.
      {"83A\r100W\r2;\r", ":020000020010EC\r\n:020000001234B8\r\n:00000001FF\r\n", ">\r\n",
       "00000046"},
      {"83A\r2;\r", ":020000020010EC\r\n:020000001234B8\r\n:00000001FF\r\n", ">\r\n", "00000046",
       "100<\r"},
      {"82A\r", "S10500001234B4\r\nS9030000FC\r\n", ">\r\n", "00000046"},
      // Data past the end of the 1 MiB RAM (linear base 0x10): "F", the rest is still loaded.
      {"99A\r", ":020000040010EA\r\n:020000001234B8\r\n:00000001FF\r\n", "F\r\n", "00000000",
       "0<\r", "08"},
      {"82A\r", "S10500001234B5\r\nS9030000FC\r\n", "F\r\n", "00000000", "0<\r", "07"},
      {"95A\r", "S30700000000ABCD80\r\nS70500000000FA\r\n", ">\r\n", "00000178"},
      {"10A\r", frame16, ">\r\n", "00000046"},
      {"10A\r", frame16.substr(0, 20) + "\x47", "F\r\n", "00000046", "0<\r", "07"},
      // An XOFF byte among the data is data, not a pause.
      {"15A\r145]\r", HighSpeedStream(0, "\x13\x33", 0), "\x11>\r\n", "00000046"},
      {"15A\r145]\r", HighSpeedStream(0, "\x12\x34", -3),
       "\x11"
       "F\r\n",
       "00000046", "0<\r", "06"},
  };
  for (const Load& c : cases) {
    emu::EngineState e = Emulator(5);
    Talk(e, "^\r" + c.setup);
    std::string answer = Talk(e, "I\r" + c.data);
    std::string sum = Talk(e, c.from + "2F]\r");
    EXPECT_EQ(answer, c.answer) << emu::Printable(c.setup + c.data);
    EXPECT_FALSE(e.outputPaused) << emu::Printable(c.setup + c.data);
    EXPECT_EQ(Talk(e, "X\r"), c.code + ">\r\n") << emu::Printable(c.setup + c.data);
    EXPECT_EQ(sum.substr(sum.size() - 11), c.sumcheck + ">\r\n")
        << emu::Printable(c.setup + c.data);
  }
}

TEST(EmulatorEngine, SendsItsRamBackInTheFormatItWasLoaded) {
  for (const std::string format : {"83A", "82A", "87A", "95A", "99A", "10A"}) {
    emu::EngineState e = Emulator(5);
    emu::WriteRam(e, 0, std::string("\x12\x34\x56", 3));
    Talk(e, format + "\r3;\r");
    std::string sent = Talk(e, "O\r");
    ASSERT_GE(sent.size(), 3u) << format;
    EXPECT_EQ(sent.substr(sent.size() - 3), ">\r\n") << format;
    emu::EngineState back = Emulator(5);
    Talk(back, "^\r" + format + "\r3;\r");
    EXPECT_EQ(Talk(back, "I\r" + sent.substr(0, sent.size() - 3)), ">\r\n") << format;
    EXPECT_EQ(Talk(back, "2F]\r"), "0000009C>\r\n") << format;
  }
  emu::EngineState e = Emulator(5);
  EXPECT_EQ(Talk(e, "97A\rO\rX\r"), ">\r\nF\r\n02>\r\n");  // never loaded in 97
}

TEST(EmulatorEngine, QuietLineEndsALoadByItsFormatAndTimeout) {
  struct Quiet {
    std::string setup;
    double early, late;  // seconds of quiet: nothing yet, then the end
    std::string answer;
  };
  const Quiet cases[] = {
      {"83A\r", 9.9, 10, "F\r\n"},  // the default I/O timeout
      {"83A\r05=\r", 4.9, 5, "F\r\n"}, {"83A\r1=\r", 9.9, 10, "F\r\n"},
      {"83A\r0=\r", 3600, 3600, ""},  // no timeout: the load waits
      {"37A\r", 1.9, 2, ">\r\n"},     // a format the emulator does not read: taken as sent
  };
  for (const Quiet& c : cases) {
    emu::EngineState e = Emulator(5);
    Talk(e, c.setup + "I\r:02000000");
    EXPECT_EQ(emu::LineQuiet(e, c.early), "") << emu::Printable(c.setup);
    EXPECT_EQ(emu::LineQuiet(e, c.late), c.answer) << emu::Printable(c.setup);
  }
  emu::EngineState e = Emulator(5);
  Talk(e, "83A\rI\r");
  emu::LineQuiet(e, 10);
  EXPECT_EQ(Talk(e, "H\rX\r"), "F\r\n0A>\r\n");
  EXPECT_EQ(emu::LineQuiet(e, 3600), "");  // back at commands, quiet is no matter
}

TEST(EmulatorEngine, TerminalControlReturnsToRemoteControl) {
  emu::EngineState e = Emulator(5);
  emu::WriteRam(e, 0, "\x12\x34");
  EXPECT_NE(Talk(e,
                 "\x1b"
                 "49]\r")
                .find("MAIN MENU"),
            std::string::npos);
  EXPECT_NE(Talk(e, "E").find("000000  12 34 FF"), std::string::npos);
  EXPECT_EQ(Talk(e, "\x1a\x1bOPMR\r"), ">\r\n");
  EXPECT_EQ(Talk(e, "U\r"), ">\r\n");
  emu::EngineState gate = Emulator(75);
  EXPECT_NE(Talk(gate, "E1]\r").find("MAIN MENU"), std::string::npos);
  EXPECT_EQ(Talk(gate, "\x1b"), "\r\n>\r\n");
  emu::EngineState memory = Emulator(35);
  EXPECT_EQ(Talk(memory, "49]\r"), "?\r\n");
}

TEST(EmulatorEngine, ServesTheCatalogueSourcesOfItsType) {
  emu::EngineConfig config;
  config.model = emu::FindModel(10);
  std::string dir = std::string(CHIPMATE_SOURCE_DIR) + "/data/devices";
  ASSERT_EQ(emu::LoadDeviceSources(dir, 10, config.devices, config.version), "");
  EXPECT_EQ(config.version, "OMNIX V4.20");
  emu::EngineState e = emu::MakeEngine(std::move(config));
  EXPECT_EQ(Talk(e, "01]\r"), "0010/1000/OMNIX V4.20/00>\r\n");
  // A 256 Kbit CMOS EPROM (family 152) is 32 KiB, 8 bits wide, fit for gang sets.
  EXPECT_EQ(Talk(e, "AMD33]\rAM27C25634]\rR\r140]\r"),
            ">\r\n>\r\n7FFF/8>\r\nAMD:AM27C256:00000000000000008000>\r\n");
  EXPECT_EQ(Talk(e, "ZILOG_X33]\rX\r"), "F\r\n04>\r\n");
  std::string list = Talk(e, "40]\r");
  EXPECT_NE(list.find("\r\nAMD:000\r\nAM2716:01100024\r\n"), std::string::npos);
  EXPECT_EQ(list.substr(list.size() - 3), ">\r\n");
  EXPECT_NE(emu::LoadDeviceSources("/nonexistent", 10, config.devices, config.version), "");
}

TEST(EmulatorEngine, RejectsConfiguredCommandsAndOverlongLines) {
  emu::EngineState e = Emulator(5);
  e.config.rejects = {"U"};
  EXPECT_EQ(Talk(e, "U\r"), "?\r\n");
  EXPECT_EQ(Talk(e, std::string(300, 'A') + "\rX\r"), "?\r\n00>\r\n");
  Talk(e, "\x13");  // between commands XOFF and XON pace the answers
  EXPECT_TRUE(e.outputPaused);
  EXPECT_EQ(Talk(e, "X\x11\r"), "00>\r\n");
  EXPECT_FALSE(e.outputPaused);
}

// Noise on the line (command letters, digits, brackets and control bytes in any order) must
// never crash the engine or grow its line; ESC and CR bring every command mode back.
TEST(EmulatorEngine, SurvivesNoiseOnEveryModel) {
  const std::string alphabet =
      "0123456789ABCDEFSTPVLXRUGI]:;<>=@^?/&_()\r\n\x1b\x1a\x08\x11\x13\x81\x82\x8f\x90\xff";
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (const emu::ModelProfile& model : emu::kModelProfiles) {
    emu::EngineState e = Emulator(model.type);
    for (int burst = 0; burst < 200; ++burst) {
      std::string noise;
      size_t length = 1 + next() % 40;
      while (noise.size() < length) {
        std::string digits(1 + next() % 14, static_cast<char>('1' + next() % 9));
        const char* endings[] = {"S\r", "2F]\r", "22]\r", "23]\r", "4D]\r", "V\r", "=\r", "A\r"};
        if (next() % 6 == 0)
          noise += digits + endings[next() % 8];
        else
          noise += alphabet[next() % alphabet.size()];
      }
      emu::Feed(e, noise);
      emu::LineQuiet(e, next() % 20);
      ASSERT_LE(e.line.size(), emu::kMaxLine) << model.type;
    }
    emu::LineQuiet(e, 3600);
    if (e.mode == emu::InputMode::kCommand || e.mode == emu::InputMode::kTerminal) {
      Talk(e, "\x1a\r\x1b");
      EXPECT_EQ(Talk(e, "\rU\r"), ">\r\n>\r\n") << model.type;
    }
  }
}

TEST(EmulatorOptions, ParsesFailuresAndRefusesBadOnes) {
  struct Case {
    std::string text;
    bool ok;
    int operation, code, socket;
    std::string command;
  };
  const Case cases[] = {
      {"3:5", true, 3, 5, 0, ""},
      {"3:0x21:2", true, 3, 0x21, 2, ""},
      {"cmd 0000FF::$40", true, 0, 0x40, 0, "0000FF:"},
      {"0:5", false, 0, 0, 0, ""},
      {"3", false, 0, 0, 0, ""},
      {"3:256", false, 0, 0, 0, ""},
      {"x:5", false, 0, 0, 0, ""},
      {"3:5:0", false, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    emu::FailRule rule;
    ASSERT_EQ(emu::ParseFailRule(c.text, rule), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(rule.operation, c.operation) << c.text;
    EXPECT_EQ(rule.code, c.code) << c.text;
    EXPECT_EQ(rule.socket, c.socket) << c.text;
    EXPECT_EQ(rule.command, c.command) << c.text;
  }
  emu::EmulatorOptions o;
  EXPECT_EQ(emu::ParseOptions({"--type", "30", "--fail", "1:5,2:6:3", "--reject", "G"}, o), "");
  EXPECT_EQ(o.type, 30);
  EXPECT_EQ(o.failures.size(), 2u);
  std::string script = ScratchName("emulator_failures.txt");
  std::ofstream(script) << "# blank check of the third device\n\n  5:0x22\ncmd 34]:4\r\n";
  o = {};
  EXPECT_EQ(emu::ParseOptions({"--fail-file", script}, o), "");
  ASSERT_EQ(o.failures.size(), 2u);
  EXPECT_EQ(o.failures[0].operation, 5);
  EXPECT_EQ(o.failures[1].command, "34]");
  std::ofstream(script) << "5:0x22\nfive\n";
  EXPECT_EQ(emu::ParseOptions({"--fail-file", script}, o), script + ":2: not a failure: five");
  EXPECT_EQ(emu::ParseOptions({"--sockets", "10,15"}, o), "");
  EXPECT_EQ(o.socketsB, 15);
  EXPECT_NE(emu::ParseOptions({"--sockets", "8,0"}, o), "");
  EXPECT_NE(emu::ParseOptions({"--type", "25"}, o), "");  // not a selectable model
  EXPECT_NE(emu::ParseOptions({"--bogus"}, o), "");
  std::remove(script.c_str());
}

// Reads until the text ends in CR LF, the line closes, or two seconds pass; the result is the
// text and whether the line reported its end (EIO or end of file).
std::string ReadLine(int fd, bool* closed) {
  std::string text;
  *closed = false;
  while (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) {
      *closed = true;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

TEST(EmulatorExecutable, AnswersOnItsPseudoTerminalAndHangsUpWhenTold) {
  std::string record = ScratchName("emulator_record.txt");
  EmulatorProcess emulator({"--type", "35", "--record", record, "--hangup-after", "2"});
  const std::string& first = emulator.FirstLine();
  ASSERT_EQ(first.rfind("PTY /dev/", 0), 0u) << first;
  std::string path = first.substr(4, first.find('\n') - 4);
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0) << path;
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);

  bool closed = false;
  ASSERT_EQ(write(fd, "U\r", 2), 2);
  EXPECT_EQ(ReadLine(fd, &closed), ">\r\n");
  ASSERT_EQ(write(fd, "G\r", 2), 2);
  EXPECT_EQ(ReadLine(fd, &closed), "EMU 1.00>\r\n");
  ReadLine(fd, &closed);  // after its second command the emulator closes the line
  EXPECT_TRUE(closed);
  close(fd);

  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "U\nG\n");
  std::remove(record.c_str());
}

// The operator connects another programmer: a type written to the model file while the
// emulator runs makes it answer as that model from the next command on.
TEST(EmulatorExecutable, PlaysTheModelWrittenToItsModelFile) {
  std::string model = ScratchName("emulator_model.txt");
  std::remove(model.c_str());
  EmulatorProcess emulator({"--type", "5", "--model-file", model});
  const std::string& first = emulator.FirstLine();
  std::string path = first.substr(4, first.find('\n') - 4);
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0) << path;
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  bool closed = false;
  ASSERT_EQ(write(fd, "G\r", 2), 2);
  EXPECT_EQ(ReadLine(fd, &closed), "?\r\n");  // the configuration command of types 35-75
  std::ofstream(model) << "35\n";
  ASSERT_EQ(write(fd, "G\r", 2), 2);
  EXPECT_EQ(ReadLine(fd, &closed), "EMU 1.00>\r\n");
  std::ofstream(model) << "99\n";  // no such model: the last one stays
  ASSERT_EQ(write(fd, "G\r", 2), 2);
  EXPECT_EQ(ReadLine(fd, &closed), "EMU 1.00>\r\n");
  close(fd);
  std::remove(model.c_str());
}

// Opens the emulator's line the way the program does: raw, no echo.
int OpenLine(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return fd;
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  return fd;
}

// Reads until `size` bytes came or two seconds passed.
std::string ReadBytes(int fd, size_t size) {
  std::string text;
  while (text.size() < size) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

TEST(EmulatorExecutable, MisbehavesOnDemand) {
  struct Case {
    std::vector<std::string> args;
    std::string sent;
    std::string answer;
    double atLeast;  // seconds before the answer may come
  };
  const Case cases[] = {
      {{"--delay-ms", "300"}, "U\r", ">\r\n", 0.25},
      {{"--hold-xoff"}, "U\r", "\x13>\r\n\x13", 0},
      {{"--garbage"}, "U\r", "\x7f~#%$\xfe@!\r\n", 0},
      {{"--reject", "U"}, "U\r", "?\r\n", 0},
      {{"--silent-to", "X", "--silent-to", "G"}, "X\rG\rU\r", ">\r\n", 0},  // only U answers
      {{"--split-answers"}, "X\r", "00\r\n>\r\n", 0},
      {{"--type", "10", "--lever-ms", "200"}, "&\r", ">\r\n", 0.15},
  };
  for (const Case& c : cases) {
    std::string link = ScratchName("emulator_line");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--pty-link", link});
    EmulatorProcess emulator(args);
    ASSERT_EQ(emulator.FirstLine().rfind("PTY ", 0), 0u) << c.args[0];
    int fd = OpenLine(link);  // through the symlink
    ASSERT_GE(fd, 0) << c.args[0];
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(write(fd, c.sent.data(), c.sent.size()), static_cast<ssize_t>(c.sent.size()));
    std::string answer = ReadBytes(fd, c.answer.size());
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer, c.answer) << c.args[0];
    EXPECT_GE(took.count(), c.atLeast) << c.args[0];
    close(fd);
  }
}

}  // namespace
