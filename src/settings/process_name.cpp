// The name of the selected process, as the Program menu and the status window show it.
#include "settings/process_name.h"

#include "session/programming_parameters.h"

std::string ProcessName(const ProgrammingParameters& p) {
  std::string name;
  auto add = [&name](const char* part) { name += name.empty() ? part : std::string("/") + part; };
  if (p.processBlankCheck) add("Blank Check");
  if (p.processIllegalBitCheck) add("Illegal Bit Check");
  if (p.processProgram) add("Program/Verify");
  if (p.processVerify && !p.processProgram) add("Verify");
  return name.empty() ? "No Operations" : name;
}

bool AnyOperationSelected(const ProgrammingParameters& p) {
  return p.processIllegalBitCheck || p.processBlankCheck || p.processProgram || p.processVerify;
}
