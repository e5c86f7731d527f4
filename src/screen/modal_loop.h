// The loop every box and dialog runs while it is open: wait, one pass, help on request.
#pragma once

#include <functional>

struct Session;

struct ModalPass {
  bool done = false;  // the box is finished
  int key = 0;        // the key the pass read, so F1 can open help
};

// Until a pass reports done: beforeWait (when given), a wait for a key or a press in window,
// the pass, then help for F1 and for a click on the help marker. withHelp is false only inside
// the help viewer, where help cannot be opened again.
void RunModalLoop(Session& session, int window, const std::function<void()>& beforeWait,
                  const std::function<ModalPass()>& pass, bool withHelp = true);
