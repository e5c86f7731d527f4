// State of the Task operations: the Task being loaded, edited or created, and what is known of
// the task database held open by the operation that runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "session/task_record.h"

inline constexpr int kMaxTasks = 2500;
inline constexpr int kTaskDatabaseFileNumber = 3;

// index[i] (1 <= i <= count) is the block of the i-th Task in name order; index[0] is unused.
using TaskIndex = std::array<int16_t, kMaxTasks + 1>;

struct TasksState {
  TaskRecord currentTask{};
  TaskIndex taskIndex{};
  int16_t taskCount = 0;
  int16_t currentTaskIndex = 1;
  std::string taskListName;         // name of the last entry read for the list or a search
  std::string taskListDescription;  // its description
  bool databaseOpen = false;        // file 3 holds the database (an absent file opens as empty)
  bool databaseOnDisk = false;      // a file exists (false for an absent database)
  bool databaseWritable = false;    // opened for writing: the list position can be kept
};
