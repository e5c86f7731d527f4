// Putting a Task's programmer type in force for a while (so that device lists and dialogs
// match the Task) and putting the session's own back afterwards, with what the switch
// changed in the session's parameters and status.
#pragma once

#include <cstdint>
#include <string>

struct Session;

// What a type switch changes besides the type: the set size (forced to 1 where sets are not
// supported), the I/O format (corrected for the type), and the status of the RAM contents.
struct SessionTypeState {
  int16_t programmerType = 0;
  int16_t setSize = 1;
  int16_t ioFormat = 91;
  std::string statusDataSource;
  std::string statusSumcheck;
};

[[nodiscard]] SessionTypeState RememberSessionType(const Session& session);
// Makes `type` (0: the remembered session type) the session's type when it is not already.
// When the type cannot be applied the remembered type is applied again and false returned.
[[nodiscard]] bool UseTaskProgrammerType(Session& session, const SessionTypeState& remembered,
                                         int16_t type);
// The remembered type back in force when another one is, then its parameters and status as
// they were.
void RestoreSessionType(Session& session, const SessionTypeState& remembered);
