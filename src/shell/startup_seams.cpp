// The calls start-up makes into other subsystems, gathered in one place.
#include "shell/startup_seams.h"

#include "shell/session.h"

void BuildOtherStartupTables(Session& session) { (void)session; }

void InitialiseToolkit(Session& session) { (void)session; }

// Seam: the serial port service opens the ports here once it offers InitSerialPorts.
void InitialiseSerialPorts(Session& session) { (void)session; }

void ApplyColours(Session& session) { (void)session; }

// Seam: the device catalogue's LookUpDevice answers here once it is on main; until then no
// stored device is found and the selection is cleared.
bool LookUpStoredDevice(Session& session, const std::string& name, std::string& code) {
  (void)session;
  (void)name;
  (void)code;
  return false;
}

// Seam: the serial port service closes its ports here once it offers a shutdown.
void ShutDownSerialKit(Session& session) { (void)session; }
