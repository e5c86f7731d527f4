// Builds the start-up tables and puts the shared records at their defaults.
#include "shell/startup_tables.h"

#include "shell/default_parameters.h"
#include "shell/format_name_table.h"
#include "shell/session.h"

namespace {

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void FillProgrammerTypeValid(StartupTables& tables) {
  tables.programmerTypeValid.fill(0);
  for (const ProgrammerTypeRow& row : kProgrammerTypeRows) {
    if (row.selectable) tables.programmerTypeValid[row.type] = -1;
  }
}

bool IsSelectableType(const StartupTables& tables, int type) {
  return type >= 0 && type < kProgrammerTypeCount && tables.programmerTypeValid[type] != 0;
}

std::string ProgrammerTypeName(const StartupTables& tables, int type) {
  if (type < 0 || type >= kProgrammerTypeCount) return {};
  return TrimRight(tables.programmerTypeNames[type]);
}

std::string ProgrammerTypeCode(const StartupTables& tables, int type) {
  if (type < 0 || type >= kProgrammerTypeCount) return {};
  return TrimRight(tables.programmerTypeCodes[type]);
}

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
