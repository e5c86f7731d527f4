// Names of the catalogue commands whose name depends on their use.
#include "link/command_catalogue.h"

#include <cctype>

std::string DeviceListEnableName(std::string_view listTitle) {
  std::string name;
  for (char c : listTitle) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  name += cmd::kDeviceListEnableFlag.name;
  return name;
}
