// Fuzz target: any bytes as a task database. Opening checks the header and the index; every
// Task listed, searched for and read must then stay inside the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "files/file_access.h"
#include "session/session.h"
#include "settings/programmer_type_table.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"
#include "tasks/task_database.h"
#include "tasks/task_record_rules.h"

namespace {

const std::string& Directory() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/chipmate-task-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(Directory() + "/fuzz.tsk", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TestSession t;
  Session& session = t.session;
  BuildStartupTables(session);
  FillProgrammerTypeValid(session.tables);
  session.files.drives = ParseDriveMap("t=" + Directory());
  session.options.taskDatabaseFile = "t:\\fuzz.tsk";
  if (OpenTaskDatabase(session)) {
    const TasksState& tasks = session.tasks;
    if (tasks.taskCount < 0 || tasks.taskCount > kMaxTasks) std::abort();
    if (tasks.currentTaskIndex < 1 ||
        (tasks.taskCount > 0 && tasks.currentTaskIndex > tasks.taskCount))
      std::abort();
    if (size > 0 && static_cast<size_t>(tasks.taskCount + 6) * 1000 > size) std::abort();
    for (int i = 1; i <= tasks.taskCount; ++i) {
      if (tasks.taskIndex[i] < 7 || tasks.taskIndex[i] > tasks.taskCount + 6) std::abort();
      ReadTaskEntry(session, i);
      int position = 0;
      (void)FindTask(session, session.tasks.taskListName, position);
      if (position < 1 || position > tasks.taskCount) std::abort();
      if (!ReadTask(session, i)) std::abort();
      CleanTaskRecord(session, session.tasks.currentTask);
      if (session.tasks.currentTask.setSize < 1 || session.tasks.currentTask.setSize > 8)
        std::abort();
    }
    CloseTaskDatabase(session);
  }
  CloseAllFiles(session);
  return 0;
}
