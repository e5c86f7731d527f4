/*
 * Answers which programmer types can be chosen and what they are called, from tables held in
 * StartupTables. The fill step has to run before the selectability test, which reads the marks it
 * leaves. Types outside the table give false or an empty string.
 */
#include "settings/programmer_type_table.h"

namespace {

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

void FillProgrammerTypeValid(StartupTables& tables) {
  // Clearing first leaves types without a row unselectable.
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
