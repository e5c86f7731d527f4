// Adds and removes Tasks in the task database cm.tsk of the current directory, one change
// after another, until killed; with --check, tells whether the file holds exactly the Tasks
// after some whole number of changes (exit 0) or anything else (exit 1). The crash trial
// (task_db_crash.sh) kills the changer at random moments and checks after each kill.
//
// Change k adds Task T(k/2) when k is even and, when k is odd, removes T(k/2 - 40), so the
// file holds a sliding window of about forty Tasks, each with a record fixed by its number.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "files/file_access.h"
#include "settings/programmer_type_table.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"
#include "tasks/task_database.h"
#include "tasks/task_record_codec.h"

namespace {

constexpr int kWindow = 40;

std::string NameOf(int j) {
  char text[16];
  std::snprintf(text, sizeof text, "T%06d", j);
  return text;
}

TaskRecord RecordOf(int j) {
  TaskRecord task;
  task.taskName = NameOf(j);
  task.description = "crash trial Task " + std::to_string(j);
  task.dateStamp = "12-25-2026";
  task.verifyPasses = static_cast<int16_t>(1 + j % 2);
  return task;
}

// The Task numbers present after changes 0..k.
std::set<int> Expected(long k) {
  std::set<int> present;
  for (long c = 0; c <= k; ++c) {
    int j = static_cast<int>(c / 2);
    if (c % 2 == 0) {
      present.insert(j);
    } else if (j >= kWindow) {
      present.erase(j - kWindow);
    }
  }
  return present;
}

// The last change the file shows done (-1 for none), or -2 when it matches no state.
long StateOnDisk(Session& session) {
  if (!OpenTaskDatabase(session)) return -2;
  std::set<int> present;
  for (int i = 1; i <= session.tasks.taskCount; ++i) {
    if (!ReadTask(session, i)) return -2;
    int j = std::atoi(session.tasks.currentTask.taskName.c_str() + 1);
    if (!(session.tasks.currentTask == RecordOf(j))) return -2;
    present.insert(j);
  }
  CloseTaskDatabase(session);
  if (present.empty()) return -1;
  int last = *present.rbegin();
  for (long k : {2L * last, 2L * last + 1}) {
    if (Expected(k) == present) return k;
  }
  return -2;
}

}  // namespace

int main(int argc, char** argv) {
  TestSession t;
  Session& session = t.session;
  BuildStartupTables(session);
  FillProgrammerTypeValid(session.tables);
  session.files.drives = ParseDriveMap("c=/");
  session.options.taskDatabaseFile = "cm.tsk";
  long k = StateOnDisk(session);
  if (argc == 2 && std::strcmp(argv[1], "--check") == 0) {
    std::printf("%ld\n", k);
    return k >= -1 ? 0 : 1;
  }
  if (k < -1) return 1;
  for (++k;; ++k) {
    int j = static_cast<int>(k / 2);
    if (!OpenTaskDatabase(session)) return 1;
    TaskWrite result = TaskWrite::kWritten;
    if (k % 2 == 0) {
      result = InsertTask(session, EncodeTaskRecord(RecordOf(j)));
    } else if (j >= kWindow) {
      result = DeleteTask(session, NameOf(j - kWindow));
    }
    CloseTaskDatabase(session);
    if (result != TaskWrite::kWritten) return 1;
  }
}
