// Fuzz target: any bytes as terminal input, in chunks at varying times, through the key
// decoder; keys must be real key codes, mouse positions on the screen, and nothing may pile up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  KeyDecoderState state;
  std::vector<InputEvent> out;
  size_t chunk = data[0] % 7 + 1;  // the first byte picks how the input is split
  double now = 0;
  for (size_t at = 1; at < size; at += chunk) {
    std::string_view bytes(reinterpret_cast<const char*>(data) + at, std::min(chunk, size - at));
    now += at % 3 == 0 ? 0.1 : 0.01;  // some gaps are longer than the Esc delay
    DecodeBytes(state, bytes, now, out);
    if (state.pending.size() > 80) std::abort();
  }
  DecodeTimeout(state, now + 1, out);
  if (!state.pending.empty()) std::abort();
  for (const InputEvent& e : out) {
    if (e.isMouse) {
      if (e.mouse.x < 0 || e.mouse.x > 79 * 8 || e.mouse.y < 0 || e.mouse.y > 24 * 8) std::abort();
    } else if (e.key <= 0 || e.key > 0xFFFF) {
      std::abort();
    }
  }
  return 0;
}
