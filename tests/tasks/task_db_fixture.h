// A session whose drive T: is a scratch directory holding the task database T:\CM.TSK, with
// an independent reader of the file for checking what a change left on disk.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "session/session.h"
#include "settings/programmer_type_table.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"
#include "tasks/task_database.h"
#include "tasks/task_record_codec.h"

// What the file holds, read without the program's own reader: the names in index order and
// the record bytes by name.
struct DiskTasks {
  bool present = false;
  int count = 0;
  std::vector<int> index;  // block per position
  std::vector<std::string> names;
  std::map<std::string, std::string> records;
  int64_t length = 0;
};

inline int16_t Le16(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                              (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

inline std::string RecordText(const TaskRecord& task) {
  TaskRecordBytes bytes = EncodeTaskRecord(task);
  return std::string(bytes.begin(), bytes.end());
}

inline TaskRecord NamedTask(const std::string& name, const std::string& description = "") {
  TaskRecord task;
  task.taskName = name;
  task.description = description.empty() ? "about " + name : description;
  task.dateStamp = "01-02-1996";
  return task;
}

class TaskDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/chipmate-tasks-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    session.files.drives = ParseDriveMap("t=" + dir);
    BuildStartupTables(session);
    FillProgrammerTypeValid(session.tables);
    session.options.taskDatabaseFile = "t:\\cm.tsk";
  }
  void TearDown() override {
    CloseAllFiles(session);
    std::filesystem::remove_all(dir);
  }

  std::string FilePath() const { return dir + "/cm.tsk"; }
  void WriteRaw(const std::string& bytes) { std::ofstream(FilePath(), std::ios::binary) << bytes; }
  std::string ReadRaw() const {
    std::ifstream in(FilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool FileThere() const { return std::filesystem::exists(FilePath()); }

  // Header text padded with zeros to its block, the index area, then the records as given.
  static std::string BuildFile(const std::string& header, const std::vector<int>& index,
                               const std::vector<std::string>& blocks) {
    std::string bytes(6000, '\0');
    bytes.replace(0, header.size(), header);
    for (size_t i = 0; i < index.size(); ++i) {
      bytes[1000 + i * 2] = static_cast<char>(index[i] & 0xFF);
      bytes[1000 + i * 2 + 1] = static_cast<char>((index[i] >> 8) & 0xFF);
    }
    for (const std::string& block : blocks) bytes += block;
    return bytes;
  }

  DiskTasks ReadDisk() const {
    DiskTasks disk;
    if (!FileThere()) return disk;
    disk.present = true;
    std::string bytes = ReadRaw();
    disk.length = static_cast<int64_t>(bytes.size());
    if (bytes.empty()) return disk;
    disk.count = std::stoi(bytes.substr(0, bytes.find(' ')));
    for (int i = 0; i < disk.count; ++i) {
      int block = Le16(bytes, 1000 + static_cast<size_t>(i) * 2);
      disk.index.push_back(block);
      std::string record = bytes.substr(static_cast<size_t>(block - 1) * 1000, 1000);
      std::string name = record.substr(0, 25);
      name.erase(name.find_last_not_of(' ') + 1);
      disk.names.push_back(name);
      disk.records[name] = record;
    }
    return disk;
  }

  // Opens the database and adds the Task the way Add does.
  TaskWrite Add(const TaskRecord& task) {
    EXPECT_TRUE(OpenTaskDatabase(session));
    TaskWrite result = InsertTask(session, EncodeTaskRecord(task));
    CloseTaskDatabase(session);
    return result;
  }
  TaskWrite Remove(const std::string& name) {
    EXPECT_TRUE(OpenTaskDatabase(session));
    TaskWrite result = DeleteTask(session, name);
    CloseTaskDatabase(session);
    return result;
  }
  TaskWrite Replace(const TaskRecord& task) {
    EXPECT_TRUE(OpenTaskDatabase(session));
    TaskWrite result = WriteTask(session, task.taskName, EncodeTaskRecord(task));
    CloseTaskDatabase(session);
    return result;
  }
  void ClearMessages() {
    session.run.pendingMessage.clear();
    session.run.helpItem = 0;
    session.run.ioError = kFalse;
  }

  TestSession t;
  Session& session = t.session;
  std::string dir;
};

// The index holds each block of 7..count + 6 once and names are in ascending byte order.
inline void ExpectWellFormed(const DiskTasks& disk) {
  std::vector<int> blocks = disk.index;
  std::sort(blocks.begin(), blocks.end());
  for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i], static_cast<int>(i) + 7);
  EXPECT_TRUE(std::is_sorted(disk.names.begin(), disk.names.end()));
  if (disk.count > 0) {
    EXPECT_EQ(disk.length, (disk.count + 6) * 1000);
  }
}
