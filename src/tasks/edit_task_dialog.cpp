// Until the Edit Task dialog is built, a Task cannot be edited: the user is told so and the
// edit counts as cancelled, so nothing is written.
#include "tasks/edit_task_dialog.h"

#include "screen/boxes.h"

bool EditTaskDialog(Session& session) {
  MessageBox(session, "", "This command is not available yet", "< OK >", 47, 47);
  return true;
}
