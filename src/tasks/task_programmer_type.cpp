// A Task's programmer type in force while the Task is edited or checked.
#include "tasks/task_programmer_type.h"

#include "catalogue/type_files.h"
#include "session/session.h"

namespace {

// The type is written before ApplyProgrammerTypeAndFiles runs and stays written when that returns
// non-zero, so a caller that gets false must itself put another type back.
bool Apply(Session& session, int16_t type) {
  session.options.programmerType = type;
  return ApplyProgrammerTypeAndFiles(session) == 0;
}

}  // namespace

SessionTypeState RememberSessionType(const Session& session) {
  return {session.options.programmerType, session.parameters.setSize, session.parameters.ioFormat,
          session.run.statusDataSource, session.run.statusSumcheck};
}

bool UseTaskProgrammerType(Session& session, const SessionTypeState& remembered, int16_t type) {
  const int16_t wanted = type != 0 ? type : remembered.programmerType;
  // Returning here spares a needless switch, which would disturb the set size, I/O format and RAM
  // status.
  if (wanted == session.options.programmerType) return true;
  if (Apply(session, wanted)) return true;
  (void)Apply(session, remembered.programmerType);
  return false;
}

void RestoreSessionType(Session& session, const SessionTypeState& remembered) {
  if (session.options.programmerType != remembered.programmerType)
    (void)Apply(session, remembered.programmerType);
  // These four come after Apply, because a type switch changes them too and would overwrite the
  // remembered values if it ran last.
  session.parameters.setSize = remembered.setSize;
  session.parameters.ioFormat = remembered.ioFormat;
  session.run.statusDataSource = remembered.statusDataSource;
  session.run.statusSumcheck = remembered.statusSumcheck;
}
