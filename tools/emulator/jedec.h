// JEDEC fuse maps (91 full, 92 kernel): loaded the way a device programmer keeps a logic
// device's fuse map, fuse n in RAM byte n holding 0 or 1, and sent back from RAM in the same
// form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine.h"

namespace emu {

[[nodiscard]] bool IsJedecFormat(int format);
// One byte of a JEDEC load; true once the load has ended (the line after ETX and its
// transmission checksum). Faults are kept in the transfer.
[[nodiscard]] bool JedecByte(EngineState& state, char c);
// True after ETX: a file without a line end after its transmission checksum ends when the
// line is quiet.
[[nodiscard]] bool JedecEndsWhenQuiet(const EngineState& state);
// The block as a fuse map, its first byte the fuse numbered origin; a fuse is the low bit of
// its byte.
[[nodiscard]] std::string JedecImage(int format, std::string_view block, uint32_t origin);

}  // namespace emu
