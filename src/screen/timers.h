// Numbered timers, delays and the keyboard flush and wait, on the session's clock and console.
#pragma once

struct Session;

// Timer n runs out seconds from now; numbers outside the table are always run out.
void StartTimer(Session& session, int timer, double seconds);
[[nodiscard]] bool TimerExpired(Session& session, int timer);
// Waits the time out on timer n, sleeping in the console's wait; keys typed meanwhile stay
// in the type-ahead queue, in their order.
void Delay(Session& session, int timer, double seconds);
// The same, stepping the busy indicator while it waits.
void DelayWithIndicator(Session& session, int timer, double seconds);
// Empties the type-ahead queue.
void FlushKeyboard(Session& session);
// Flushes, then waits for one key and returns it.
int WaitForKey(Session& session);
