#include "screen/modal_loop.h"

#include "screen/help_viewer.h"
#include "screen/keys.h"
#include "screen/mouse_services.h"

void RunModalLoop(Session& session, int window, const std::function<void()>& beforeWait,
                  const std::function<ModalPass()>& pass, bool withHelp) {
  while (true) {
    if (beforeWait) beforeWait();
    WaitMouseOrKey(session, window);
    const ModalPass result = pass();
    if (result.done) return;
    if (!withHelp) continue;
    if (result.key == kF1) ShowHelp(session);
    CheckHelpRequest(session);
  }
}
