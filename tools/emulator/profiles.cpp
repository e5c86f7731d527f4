// Look-up in the model table.
#include "profiles.h"

namespace emu {

const ModelProfile* FindModel(int type) {
  for (const ModelProfile& row : kModelProfiles) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

}  // namespace emu
