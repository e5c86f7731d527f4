// Stand-in for the file selection dialog until it is built: every selection is cancelled.
#include "screen/file_selection.h"

int SelectFile(Session&, const std::string& fileName, const std::string&, const std::string&,
               const std::string&, bool, const std::string&, std::string& result) {
  result = fileName;
  return -1;
}
