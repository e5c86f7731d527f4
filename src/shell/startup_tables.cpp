// Builds the start-up tables and puts the shared records at their defaults.
#include "shell/startup_tables.h"

#include "session/session.h"
#include "settings/default_parameters.h"
#include "transfer/format_table.h"

void BuildStartupTables(Session& session) {
  StartupTables& tables = session.tables;
  tables = StartupTables{};
  for (const ProgrammerTypeRow& row : kProgrammerTypeRows) {
    tables.programmerTypeNames[row.type] = std::string(row.name);
    tables.programmerTypeCodes[row.type] = std::string(row.code);
  }
  for (const FormatNameRow& row : kFormatNameRows) {
    tables.formatNames[row.code] = std::string(row.name);
  }
  session.options = SystemOptions{};
  session.parameters = ProgrammingParameters{};
  session.run = RunState{};
  RestoreDefaultParameters(session);
}
