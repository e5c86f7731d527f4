// The whole state of one run: the shared records, each subsystem's state, and the platform.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "session/catalogue_state.h"
#include "session/file_state.h"
#include "session/link_state.h"
#include "session/operations_state.h"
#include "session/programmer_capabilities.h"
#include "session/programming_parameters.h"
#include "session/protocol_state.h"
#include "session/run_state.h"
#include "session/screen_state.h"
#include "session/shell_state.h"
#include "session/startup_tables.h"
#include "session/system_options.h"
#include "session/tasks_state.h"
#include "session/terminal_state.h"
#include "session/text_state.h"

// Gathers the state that functions share by taking a Session reference; RestoreDefaultParameters,
// for example, changes parameters, options and run in one call. The clock and console are
// references, so they must be supplied when a Session is built, must outlive it, and make it
// impossible to assign one Session to another. The other members start from their own
// initialisers.
struct Session {
  Clock& clock;
  Console& console;

  SystemOptions options{};
  ProgrammingParameters parameters{};
  RunState run{};
  ProgrammerCapabilities capabilities{};

  CellScreen cells{};
  ScreenState screen{};
  FileState files{};
  TextState text{};
  LinkState link{};
  ProtocolState protocol{};
  CatalogueState catalogue{};
  OperationsState operations{};
  StartupTables tables{};
  ShellState shell{};
  TerminalState terminal{};
  TasksState tasks{};
};
