#include "screen/timers.h"

#include <algorithm>
#include <vector>

#include "screen/busy_indicator.h"
#include "session/session.h"

namespace {
constexpr double kIndicatorSlice = 0.1;
constexpr double kKeyWaitSlice = 3600;

bool ValidTimer(int timer) {
  return timer >= 0 && timer < TextState::kTimerCount;
}

double Remaining(Session& session, int timer) {
  if (!ValidTimer(timer)) return 0;
  return session.text.timerDeadlines[static_cast<size_t>(timer)] - session.clock.MonotonicSeconds();
}

// Sleeps until timer runs out. The console's wait returns early while input is waiting, so
// waiting keys are held aside (and put back in front afterwards) and mouse states are
// consumed, or the wait would turn into a busy loop.
void WaitOut(Session& session, int timer, bool stepIndicator) {
  std::vector<int> held;
  for (double left = Remaining(session, timer); left > 0; left = Remaining(session, timer)) {
    if (stepIndicator) StepBusyIndicator(session);
    session.console.Present(session.cells);
    const double slice = stepIndicator ? std::min(left, kIndicatorSlice) : left;
    const double before = session.clock.MonotonicSeconds();
    session.console.WaitForInput(slice, {});
    if (session.clock.MonotonicSeconds() - before >= slice) continue;
    if (session.console.KeyWaiting()) {
      held.push_back(session.console.ReadKey());
    } else {
      (void)session.console.Mouse();
    }
  }
  for (auto key = held.rbegin(); key != held.rend(); ++key) session.console.PushKey(*key);
}
}  // namespace

void StartTimer(Session& session, int timer, double seconds) {
  if (!ValidTimer(timer)) return;
  session.text.timerDeadlines[static_cast<size_t>(timer)] =
      session.clock.MonotonicSeconds() + seconds;
}

bool TimerExpired(Session& session, int timer) {
  return Remaining(session, timer) <= 0;
}

void Delay(Session& session, int timer, double seconds) {
  StartTimer(session, timer, seconds);
  WaitOut(session, timer, false);
}

void DelayWithIndicator(Session& session, int timer, double seconds) {
  StartTimer(session, timer, seconds);
  WaitOut(session, timer, true);
}

void FlushKeyboard(Session& session) {
  session.console.FlushKeyboard();
}

int WaitForKey(Session& session) {
  FlushKeyboard(session);
  for (;;) {
    if (session.console.KeyWaiting()) return session.console.ReadKey();
    session.console.Present(session.cells);
    session.console.WaitForInput(kKeyWaitSlice, {});
    // A mouse state alone would wake the wait again and again; it is no key.
    if (!session.console.KeyWaiting()) (void)session.console.Mouse();
  }
}
