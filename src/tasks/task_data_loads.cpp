// Until the file and host loads take a Task's data, a Task with such a data source is not
// loaded: the user is told, and no device is processed without its data.
#include "tasks/task_data_loads.h"

#include "screen/boxes.h"

namespace {

bool NotAvailable(Session& session) {
  MessageBox(session, "", "This command is not available yet", "< OK >", 47, 47);
  return false;
}

}  // namespace

bool LoadTaskDataFromFile(Session& session, const std::string&) {
  return NotAvailable(session);
}

bool LoadTaskDataFromHost(Session& session, bool) {
  return NotAvailable(session);
}
