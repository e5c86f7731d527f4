// Device catalogue text sources: not read yet; the built-in list serves meanwhile.
#include "device_sources.h"

#include "profiles.h"

namespace emu {

std::string LoadDeviceSources(const std::string& dir, int type, std::vector<EmulatedDevice>&) {
  const ModelProfile* model = FindModel(type);
  return "device sources for " + std::string(model ? model->code : "?") + " in " + dir +
         " cannot be read yet";
}

}  // namespace emu
