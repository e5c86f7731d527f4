// The RAM image files of --ram-image and --ram-dump.
#include "ram_image.h"

#include <fstream>
#include <iterator>

namespace emu {

std::string LoadRamImage(EngineState& state, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WriteRam(state, 0, bytes);
  return {};
}

std::string DumpRamImage(const EngineState& state, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(state.ram.data()),
            static_cast<std::streamsize>(state.ram.size()));
  out.close();
  return out ? std::string() : "cannot write " + path;
}

}  // namespace emu
