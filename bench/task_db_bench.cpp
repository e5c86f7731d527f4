// The task database with 2,500 Tasks on the disk of the current directory: Load by name (open,
// find, read, clean, close) and Add and Remove, each brought to the disk (fsync) and renamed
// over the old file. Prints the median and the slowest of each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "settings/programmer_type_table.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"
#include "tasks/task_database.h"
#include "tasks/task_database_header.h"
#include "tasks/task_record_codec.h"
#include "tasks/task_record_rules.h"

namespace {

using Steady = std::chrono::steady_clock;

std::string NameOf(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "TASK %05d", i * 2);  // odd numbers stay free for adds
  return text;
}

// A database of count Tasks written straight from the codec, in one go.
void WriteDatabase(const std::string& path, int count) {
  TaskDatabaseLayout layout;
  layout.count = static_cast<int16_t>(count);
  for (int i = 1; i <= count; ++i) layout.index[i] = static_cast<int16_t>(i + 6);
  std::vector<uint8_t> bytes = TaskHeaderBlocks(layout);
  for (int i = 1; i <= count; ++i) {
    TaskRecord task;
    task.taskName = NameOf(i);
    task.description = "benchmark Task";
    TaskRecordBytes record = EncodeTaskRecord(task);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

struct Figures {
  std::vector<double> ms;
  void Add(Steady::time_point start) {
    ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
  }
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %7.3f ms   slowest %7.3f ms   (%zu runs)\n", what, ms[ms.size() / 2],
                ms.back(), ms.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : kMaxTasks;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 40;
  std::filesystem::path dir = std::filesystem::current_path() / "task-bench.tmp";
  std::filesystem::create_directories(dir);
  TestSession t;
  Session& session = t.session;
  BuildStartupTables(session);
  FillProgrammerTypeValid(session.tables);
  session.files.drives = ParseDriveMap("t=" + dir.string());
  session.options.taskDatabaseFile = "t:\\cm.tsk";
  WriteDatabase((dir / "cm.tsk").string(), count - 1);  // room for the adds

  Figures load;
  for (int r = 0; r < runs * 10; ++r) {
    std::string name = NameOf(1 + (r * 997) % (count - 1));
    Steady::time_point start = Steady::now();
    int position = 0;
    bool ok = OpenTaskDatabase(session) && FindTask(session, name, position) &&
              ReadTask(session, position);
    CleanTaskRecord(session, session.tasks.currentTask);
    CloseTaskDatabase(session);
    load.Add(start);
    if (!ok) return 1;
  }
  Figures add;
  Figures remove;
  for (int r = 0; r < runs; ++r) {
    TaskRecord task;
    task.taskName = "TASK " + std::to_string(10001 + r * 2 % 4000);
    Steady::time_point start = Steady::now();
    bool added = OpenTaskDatabase(session) &&
                 InsertTask(session, EncodeTaskRecord(task)) == TaskWrite::kWritten;
    CloseTaskDatabase(session);
    add.Add(start);
    start = Steady::now();
    bool removed = OpenTaskDatabase(session) && DeleteTask(session, task.taskName) == TaskWrite::kWritten;
    CloseTaskDatabase(session);
    remove.Add(start);
    if (!added || !removed) return 1;
  }
  std::printf("%d Tasks before each add, %d after it, in %s\n", count - 1, count, dir.c_str());
  load.Print("Load by name (open..close)");
  add.Print("Add (whole new file, fsync)");
  remove.Print("Remove (whole new file, fsync)");
  std::filesystem::remove_all(dir);
  return 0;
}
