// The Task file device check: every plain device entry of every Task looked up in the
// catalogue of the Task's programmer type, and the user asked for a replacement of each one
// that is not there.
#pragma once

#include <string>
#include <vector>

struct Session;

inline constexpr int kReplacementMemoSize = 25;

// A replacement chosen once, applied again to the same entry in Tasks of the same type.
struct DeviceReplacement {
  std::string oldText;
  std::string newText;
  int programmerType = 0;
};

// Rewrites the replaced device entries of the Tasks in the task database; each Task is
// written back with only those entries changed.
void CheckTaskDevices(Session& session);
