// The set-up sent to every programmer type, read back from the emulator engine's record of
// the commands it took, and the checks that stop a set-up.
#include "operations/programmer_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/command_catalogue.h"
#include "link/programmer_profile.h"
#include "link/protocol.h"
#include "operations/engine_peer.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "shell/startup_tables.h"
#include "support/fake_serial_device.h"
#include "support/test_session.h"

namespace {

using Commands = std::vector<std::string>;

// One programmer type's session wired to the emulator engine, ready for SendProgrammerSetup.
// session is a reference into t, so a copied fixture would still refer to the first one's session;
// each case builds its own and starts with an empty command record.
struct SetupFixture {
  explicit SetupFixture(int type, std::string device = "AMD AM27C256", std::string code = "01A0C4")
      : peer(type) {
    BuildStartupTables(session);
    session.options.programmerType = static_cast<int16_t>(type);
    // EXPECT here and below because the ASSERT macros return from the function, which a
    // constructor does not allow; a failure is recorded and the test body still runs.
    EXPECT_TRUE(FillProgrammerCapabilities(type, session.capabilities));
    session.options.deviceName = std::move(device);
    session.run.familyPinoutCode = std::move(code);
    EXPECT_TRUE(AttachEnginePeer(session, peer));
  }
  TestSession t;
  Session& session = t.session;
  EnginePeer peer;
};

// Joins the parts in the order given and keeps duplicates, since the tests compare whole streams:
// "04D]" rightly appears twice for type 5.
Commands Concat(std::initializer_list<Commands> parts) {
  Commands all;
  for (const Commands& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The Fill RAM dialog test sends its begin address with "<" and its size with ";"; here all three
// values are zero, in six digits.
const Commands kMemory0 = {"000000:", "000000;", "000000<"};
// The last eighteen commands of types 5, 10, 15 and 20, in sending order. A change here alters the
// expectation for all four.
const Commands kUniversalTail = {
    "402A]", "012A]", "022A]", "103]",   "0002C]", "026]", "223]", "029]", "082B]",
    "202A]", "102B]", "30=",   "1002B]", "032D]",  "05]",  "031]", "03C]", "027]"};
// Selection by name splits the device name at the blank: "AMD AM27C256" becomes "AMD" with 33] and
// "AM27C256" with 34].
const Commands kByName = {"AMD33]", "AM27C25634]"};
// Selection by code sends the session's family and pinout code with "@", then "R" to read the
// device back.
const Commands kByCode = {"X", "G", "01A0C4@", "R"};

struct TypeCase {
  int type;
  Commands expected;
};

// Compares the entire record, so a missing, extra or misplaced command fails the type concerned.
// Types 5 to 32 select the device by name, types 35 to 75 by code.
TEST(ProgrammerSetup, EveryTypeSendsItsListInOrder) {
  // The lists hold for the default parameters and the fixture's device. "0822]" carries the word
  // width in its first two digits, 08 for eight bits; some types, such as 35 and 40, do not send
  // it.
  const TypeCase cases[] = {
      {5, Concat({{"X", "01]", "008]", "04D]"},
                  kByName,
                  {"04D]", "R", "140]"},
                  kMemory0,
                  {"0822]", "008]"},
                  kUniversalTail})},
      {10, Concat({{"X", "01]", "108]", "04D]"},
                   kByName,
                   {"04D]", "R", "140]"},
                   kMemory0,
                   {"0822]", "108]", "023]", "01V", "223]", "107]"},
                   kUniversalTail})},
      {15, Concat({{"X", "01]", "04D]"},
                   kByName,
                   {"04D]", "R", "140]"},
                   kMemory0,
                   {"0822]", "008]"},
                   kUniversalTail})},
      {20, Concat({{"X", "01]", "04D]"},
                   kByName,
                   {"04D]", "R", "140]"},
                   kMemory0,
                   {"0822]", "008]"},
                   kUniversalTail})},
      {30, Concat({{"X", "(", "("},
                   kByName,
                   {"R"},
                   kMemory0,
                   {"1T", "<1B>", "X", "0822]", "125]", "038]", "131]", "223]", "019]", "237]",
                    "30=", "036]", "035]"}})},
      {32, Concat({{"X", "(", "("}, kByName, {"R"}, kMemory0})},
      {35, Concat({kByCode, kMemory0, {"223]", "1="}})},
      {40, Concat({kByCode, {"223]", "027]", "029]", "1="}})},
      {42, Concat({kByCode, kMemory0, {"223]", "1=", "036]"}})},
      {45, Concat({kByCode, kMemory0, {"0822]", "223]", "1="}})},
      {50, Concat({kByCode, kMemory0, {"0822]", "223]", "1="}})},
      {55, Concat({kByCode, kMemory0, {"0822]", "123]", "138]", "1=", "036]"}})},
      {60, Concat({kByCode, kMemory0, {"0822]", "1="}})},
      {65, Concat({kByCode, kMemory0, {"123]", "1="}})},
      {70, Concat({kByCode, kMemory0, {"BD]", "CE]", "="}})},
      {75, Concat({kByCode, {"E6]", "0", "E5]", "0", "E7]", "0", "E2]", "1", "CE]", " ",
                             " ",   " ", " ",   " ", " ",   " ", " ",   " ", " ",   "A"}})},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    SetupFixture f(c.type);
    EXPECT_EQ(SendProgrammerSetup(f.session, kSetupProcessing), 0) << f.session.run.pendingMessage;
    EXPECT_EQ(f.peer.Commands(), c.expected);
    EXPECT_EQ(f.session.run.pendingMessage, "");
  }
}

// The set-up also fills session.operations from the programmer's answers. Three types are read
// because their version texts and socket counts come back in different forms.
TEST(ProgrammerSetup, ReadsVersionSocketsAndDeviceShape) {
  SetupFixture omnix(5);
  ASSERT_EQ(SendProgrammerSetup(omnix.session, kSetupProcessing), 0);
  EXPECT_EQ(omnix.session.operations.programmerVersion, "EMU 1.00");
  EXPECT_EQ(omnix.session.operations.deviceWidth, 8);
  // 0x8000 is 32768 bytes, the 256 Kbit of a 27C256 at eight bits a word.
  EXPECT_EQ(omnix.session.operations.deviceSizeBytes, 0x8000);
  EXPECT_EQ(omnix.session.operations.deviceFlags, 0x80);
  // Type 5 selects by name, so no "@" command carries this code, yet it is still recorded for the
  // session.
  EXPECT_EQ(omnix.session.operations.sentFamilyPinout, "01A0C4");

  SetupFixture series(30);
  // Set before the set-up runs, because that is when the counts are read. Ten differs from the
  // fifteen of the first count, so mixing up the two would show.
  series.peer.engine.config.socketsB = 10;
  ASSERT_EQ(SendProgrammerSetup(series.session, kSetupProcessing), 0);
  EXPECT_EQ(series.session.operations.programmerVersion, "1.0");
  EXPECT_EQ(series.session.operations.socketCountA, 15);
  EXPECT_EQ(series.session.operations.socketCountB, 10);

  SetupFixture module(45);
  ASSERT_EQ(SendProgrammerSetup(module.session, kSetupProcessing), 0);
  // Type 45 keeps the quotation marks of the answer as part of the version.
  EXPECT_EQ(module.session.operations.programmerVersion, "\"EMU 1.00\"");
  EXPECT_EQ(module.session.operations.socketCountA, 8);
}

// A 16-bit word needs two of these 8-bit devices, and a set of two words makes 2 x 2 = 4 devices,
// which fits the eight sockets of type 45.
TEST(ProgrammerSetup, WideWordOnNarrowDeviceMultipliesTheSet) {
  SetupFixture f(45);
  f.session.parameters.wordWidth = 16;
  f.session.parameters.setSize = 2;
  ASSERT_EQ(SendProgrammerSetup(f.session, kSetupProcessing), 0);
  EXPECT_EQ(f.session.run.devicesPerSet, 4);
  // Index 4 + 3 = 7, the command straight after the memory block, where the type's normal list has
  // "0822]".
  EXPECT_EQ(f.peer.Commands()[kByCode.size() + kMemory0.size()], "1622]");
}

// Each refusal comes at its own point of the set-up, and the record shows how far it got; the
// return code, message and help item are checked where they matter to the case.
TEST(ProgrammerSetup, RefusalsStopTheSetupWithTheirMessage) {
  {
    SetupFixture f(5, "");
    EXPECT_EQ(SendProgrammerSetup(f.session, kSetupProcessing), 15);
    EXPECT_EQ(f.session.run.pendingMessage, "No device selected");
    EXPECT_EQ(f.session.run.helpItem, 586);
    // The missing name is noticed only after these two commands, before "008]" would go out.
    EXPECT_EQ(f.peer.Commands(), (Commands{"X", "01]"}));
  }
  {
    SetupFixture f(45);
    f.session.parameters.setSize = 9;  // eight sockets
    EXPECT_EQ(SendProgrammerSetup(f.session, kSetupProcessing), 9);
    EXPECT_EQ(f.session.run.pendingMessage,
              "Number of physical devices in a set cannot exceed number of sockets");
    EXPECT_EQ(f.session.run.helpItem, 566);
    // The set size is checked after the device is selected and before the memory block, so nothing
    // of that block is sent.
    EXPECT_EQ(f.peer.Commands(), kByCode);
  }
  {
    SetupFixture f(10, "INTEL 27C210");  // no gang flag
    EXPECT_EQ(SendProgrammerSetup(f.session, kSetupProcessing), 15);
    EXPECT_EQ(f.session.run.pendingMessage, "Device \"INTEL 27C210\" not supported on Gangset");
    EXPECT_EQ(f.session.run.helpItem, 568);
    EXPECT_EQ(f.peer.Commands().back(), "000000<");
  }
  {
    SetupFixture f(35, "ACME ZERO", "0BAD");
    // The engine must know this device, or the selection by code would fail before "R" is reached;
    // it is the answer to "R" that is refused.
    f.peer.engine.config.devices.push_back({"ACME", "ZERO", "0BAD", 0x100, 0, 0, 0});
    EXPECT_EQ(SendProgrammerSetup(f.session, kSetupProcessing), 4);
    EXPECT_EQ(f.session.run.pendingMessage, "Bad value returned from RESPOND DEVICE command");
    EXPECT_EQ(f.peer.Commands().back(), "R");
  }
}

// text is the command as stored in the parameters, with optional context letters after a blank;
// sent tells whether the command is expected on the line in that context.
struct CustomCase {
  std::string text;
  int context;
  bool sent;
};

// D sends a command for data in, U for data out, and PM for processing and master load but not
// data in. Without letters it goes out for processing and data out, though not for kSetupOther.
// The letters themselves are never sent.
TEST(ProgrammerSetup, CustomCommandsGoWhereTheirLettersSay) {
  const CustomCase cases[] = {
      {"119] PM", kSetupProcessing, true}, {"119] PM", kSetupMasterLoad, true},
      {"119] PM", kSetupDataIn, false},    {"119] D", kSetupDataIn, true},
      {"119] U", kSetupDataOut, true},     {"119] U", kSetupProcessing, false},
      {"119]", kSetupProcessing, true},    {"119]", kSetupDataOut, true},
      {"119]", kSetupOther, false},
  };
  for (const CustomCase& c : cases) {
    SCOPED_TRACE(c.text + " context " + std::to_string(c.context));
    SetupFixture f(35);
    f.session.parameters.customCommands[1] = c.text;
    ASSERT_EQ(SendProgrammerSetup(f.session, c.context), 0) << f.session.run.pendingMessage;
    Commands got = f.peer.Commands();
    // A custom command closes the set-up, so the last entry decides. The empty check comes first
    // because back() on an empty vector is undefined.
    EXPECT_EQ(!got.empty() && got.back() == "119]", c.sent);
  }
}

// Compared with the processing list of type 35, "FFFFFFFFW" takes the place of "000000:" and the
// data format, here 16 sent as "10A", follows the memory block.
TEST(ProgrammerSetup, DataContextsSendTheIoParameters) {
  SetupFixture f(35);
  f.session.parameters.ioFormat = 16;
  ASSERT_EQ(SendProgrammerSetup(f.session, kSetupDataIn), 0);
  EXPECT_EQ(f.peer.Commands(),
            Concat({kByCode, {"FFFFFFFFW", "000000;", "000000<", "10A", "223]", "1="}}));
}

// With no device to ask, the width is taken from the word width, 16. One device then makes a word,
// so a set of three stays at three instead of doubling.
TEST(ProgrammerSetup, SimulationSendsNothing) {
  SetupFixture f(5);
  f.session.run.simulationMode = kTrue;
  f.session.parameters.setSize = 3;
  f.session.parameters.wordWidth = 16;
  EXPECT_EQ(SendProgrammerSetup(f.session, kSetupProcessing), 0);
  EXPECT_EQ(f.session.operations.deviceWidth, 16);
  EXPECT_EQ(f.session.run.devicesPerSet, 3);
  EXPECT_TRUE(f.peer.Commands().empty());
}

// The line goes away during the configuration inquiry: that failure is the one reported, and
// nothing more of the set-up is sent (each further command would only add a box of its own).
TEST(ProgrammerSetup, AFailedConfigurationInquiryEndsTheSetUp) {
  // Built by hand because this case needs a scripted peer that can drop the line, which replaces
  // the fixture's engine.
  TestSession t;
  Session& s = t.session;
  BuildStartupTables(s);
  s.options.programmerType = 5;
  ASSERT_TRUE(FillProgrammerCapabilities(5, s.capabilities));
  s.options.deviceName = "AMD AM27C256";
  FakeSerialPeer peer{&t.clock};
  ASSERT_EQ(OpenFakeProgrammerPort(s, peer), 0);
  s.run.programmerContacted = kTrue;
  // The capability's command may end in blanks that are not sent; a carriage return ends it on the
  // line.
  const std::string inquiry = TrimRight(s.capabilities.configCommand) + "\r";
  peer.Reply("X\r", ">\r\n");
  peer.Reply(inquiry, "", {.hangUp = true});
  EXPECT_NE(SendProgrammerSetup(s, kSetupProcessing), kExchangeOk);
  // Equality, not a search, proves that nothing followed the inquiry.
  EXPECT_EQ(peer.written, "X\r" + inquiry);
  EXPECT_NE(s.run.pendingMessage.find(cmd::kSystemConfigurationInquiry.name), std::string::npos)
      << s.run.pendingMessage;
}

}  // namespace
