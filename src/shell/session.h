// The whole state of one run: the shared records, each subsystem's state, and the platform.
#pragma once

#include "catalogue/catalogue_state.h"
#include "link/link_state.h"
#include "link/programmer_capabilities.h"
#include "link/protocol_state.h"
#include "operations/operations_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "screen/screen_state.h"
#include "settings/file_state.h"
#include "shell/programming_parameters.h"
#include "shell/run_state.h"
#include "shell/shell_state.h"
#include "shell/startup_tables.h"
#include "shell/system_options.h"
#include "text/text_state.h"

// Gathers the state that the commands and start-up steps share by passing one Session reference
// around. The subsystem records are held by value and start out value-initialised, while the
// platform objects come from outside.
struct Session {
  // Clock and console are not owned: both must be supplied at construction and outlive the
  // session.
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
};
