// A fresh session on a fake clock and console, as every test starts from.
#pragma once

#include "screen/boxes.h"
#include "session/session.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"

struct TestSession {
  FakeClock clock;
  FakeConsole console{clock};
  Session session{clock, console};
  TestSession() { InstallErrorBoxes(session); }
};
