#include "catalogue/type_files.h"

#include "catalogue/device_file.h"
#include "link/error_file.h"
#include "link/programmer_profile.h"
#include "session/session.h"

int ApplyProgrammerTypeAndFiles(Session& session) {
  const int status = ApplyProgrammerType(session);
  if (status != 0) return status;
  session.run.deviceListsPresent = kFalse;
  if (LoadErrorMessages(session, true) != 0) return 0;
  (void)LoadDeviceFile(session, true);
  return 0;
}
