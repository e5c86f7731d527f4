// The calls start-up makes into other subsystems, gathered in one place.
#pragma once

#include <string>

struct Session;

// The file error table and the other tables the subsystems build at start-up.
void BuildOtherStartupTables(Session& session);
// Toolkit options and navigation keys of the start-up sequence.
void InitialiseToolkit(Session& session);
void InitialiseSerialPorts(Session& session);
void ApplyColours(Session& session);
// Looks the stored device up in the device lists; true with its family/pinout code.
[[nodiscard]] bool LookUpStoredDevice(Session& session, const std::string& name, std::string& code);
// Closes every open port before the program ends.
void ShutDownSerialKit(Session& session);
// The Task named on the command line, run once; and the production loop of Load Task and
// Process Devices. Both end in Exit.
// The exit statuses of a command-line Task.
inline constexpr int kExitAllPassed = 0;
inline constexpr int kExitDeviceFailed = 1;
inline constexpr int kExitNothingProcessed = 2;
// Any run: the setup could not be stored at Exit (read-only directory, full disk).
inline constexpr int kExitSetupNotSaved = 3;
void RunCommandLineTask(Session& session);
void RunProductionLoop(Session& session);
