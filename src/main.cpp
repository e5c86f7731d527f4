// Chipmate: drives device programmers in their remote-control mode from a text-mode UI.
#include <iostream>

#include "files/program_files.h"
#include "link/serial_kit.h"
#include "platform/child_process.h"
#include "platform/environment.h"
#include "platform/host_files.h"
#include "platform/install_location.h"
#include "platform/system_clock.h"
#include "platform/terminal_console.h"
#include "platform/tty_device.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  CommandLine line = ParseCommandLine(JoinArguments(argc, argv));
  if (line.showHelp) {
    std::cout << CommandLineHelpText();
    return 0;
  }
  if (line.showVersion) {
    std::cout << "chipmate " << kVersionText << "\n";
    return 0;
  }
  SystemClock clock;
  TerminalConsole console(clock);
  Session session{clock, console};
  session.files.drives = DriveMapFromEnvironment();
  // The build names the share directory twice: relative to the installed executable, so a
  // copy installed under another prefix finds its own files, and as the path it was built for.
  session.files.installedFilesDirectory = InstalledFilesDirectoryFrom(
      session.files.drives, InstalledDataDirectory(ExecutableDirectory(), CHIPMATE_DATA_FROM_BIN,
                                                   CHIPMATE_INSTALL_DATA_DIR));
  session.link.portPaths = SerialPortPathsFromEnvironment();
  UseTtyDevices(session.link);
  session.terminal.runChild = RunChildProgram;
  RunConsolePhase(session, line, EnvironmentValue("CMFILES"), std::cout);
  if (console.Open() != TerminalOpenStatus::kOpened) {
    std::cerr << console.OpenMessage() << "\n";
    return 1;
  }
  RunScreenPhase(session);
  console.Close();
  return session.run.exitStatus;
}
