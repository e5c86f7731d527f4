// Beeps through the console bell and the colour sets of the four display types.
#include "screen/display.h"

#include "screen/toolkit.h"
#include "session/session.h"

namespace {

constexpr double kTickSeconds = 1.0 / 18.2;

struct ColourSet {
  int frameStyleBase;
  int dialogColour;
  int listColour;
  bool monochrome;
  int colourSwitch;
  int option20;
};
constexpr ColourSet kColourDisplays{48, 113, 113, false, 1, 8};
constexpr ColourSet kMonochromeDisplays{16, 112, 112, true, 0, 7};

void Pause(Session& session, double seconds) {
  double end = session.clock.MonotonicSeconds() + seconds;
  double left = seconds;
  while (left > 0) {
    session.console.WaitForInput(left, {});
    left = end - session.clock.MonotonicSeconds();
    if (session.console.KeyWaiting()) break;
  }
}

}  // namespace

void Beep(Session& session, int kind) {
  if (session.options.soundEnabled == kFalse) return;
  if (kind == 3) {
    for (int i = 0; i < 3; ++i) {
      if (i > 0) Pause(session, kTickSeconds);
      session.console.Bell();
    }
    return;
  }
  session.console.Bell();
}

void ApplyDisplayColours(Session& session) {
  int type = session.options.displayType;
  ScreenState& s = session.screen;
  s.monochromeDisplay = AsFlag(type == 3 || type == 4);
  s.cgaDisplay = AsFlag(type == 2 || type == 4);
  const ColourSet& set = s.monochromeDisplay ? kMonochromeDisplays : kColourDisplays;
  s.frameStyleBase = static_cast<int16_t>(set.frameStyleBase);
  s.dialogColour = static_cast<int16_t>(set.dialogColour);
  s.listColour = static_cast<int16_t>(set.listColour);
  s.toolkit.monochrome = set.monochrome;
  s.toolkit.colourSwitch = set.colourSwitch;
  SetToolkitOption(session, ToolkitOptionId::kDisplayAttribute, set.option20);
  SetToolkitOption(session, ToolkitOptionId::kListColour, s.listColour);
  SetToolkitOption(session, ToolkitOptionId::kCgaDisplay, s.cgaDisplay ? 1 : 0);
  SetToolkitOption(session, ToolkitOptionId::kTextSpeed, 10);
}
