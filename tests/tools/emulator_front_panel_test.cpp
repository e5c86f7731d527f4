// The emulator's front panel (type 40): the operator's switch to TERMINAL CONTROL and back,
// the RAM editor's screen and byte change behind it, and terminal control that ignores the
// end text when asked to.
#include <gtest/gtest.h>

#include <string>

#include "emulator_talk.h"
#include "engine.h"
#include "front_panel.h"

namespace {

emu::EngineState Emulator(int type, bool ignoreEndText = false) {
  emu::EngineConfig config;
  config.model = emu::FindModel(type);
  config.ignoreEndText = ignoreEndText;
  return emu::MakeEngine(std::move(config));
}

TEST(EmulatorFrontPanel, TerminalControlRunsTheRamEditorUntilComputerControl) {
  emu::EngineState e = Emulator(40);
  EXPECT_EQ(Talk(e, "U\r"), ">\r\n");
  EXPECT_EQ(emu::SelectTerminalControl(e), "");
  // Remote commands mean nothing now; the start text shows the editor.
  EXPECT_EQ(Talk(e, "U\r").find(">"), std::string::npos);
  std::string screen = Talk(e, "\r?\r");
  EXPECT_NE(screen.find("RAM EDITOR"), std::string::npos);
  EXPECT_NE(screen.find("000000  FF FF"), std::string::npos);
  std::string changed = Talk(e, "M000002=5A\r");
  EXPECT_NE(changed.find("000000  FF FF 5A FF"), std::string::npos);
  EXPECT_EQ(e.ram[2], 0x5A);
  EXPECT_NE(Talk(e, "M2=1FF\r").find("WHAT?"), std::string::npos);
  EXPECT_EQ(e.ram[2], 0x5A);
  EXPECT_EQ(emu::SelectComputerControl(e), "\r\n>\r\n");
  EXPECT_EQ(Talk(e, "U\r"), ">\r\n");
  // A switch the panel is not in does nothing.
  EXPECT_EQ(emu::SelectComputerControl(e), "");
}

TEST(EmulatorFrontPanel, EndTextIgnoredOnDemand) {
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    emu::EngineState e = Emulator(5, ignore);
    Talk(e, "49]\r");
    std::string out = Talk(e, "\x1a\x1bOPMR\r");
    EXPECT_EQ(out.find(">") != std::string::npos, !ignore);
    EXPECT_EQ(e.mode == emu::InputMode::kCommand, !ignore);
  }
}

}  // namespace
