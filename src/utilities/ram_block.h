// One block of the programmer's RAM read into the PC or written back, in the binary format
// ("10A" must have been sent).
#pragma once

#include <cstdint>

#include "utilities/ram_block_stream.h"

struct Session;

// The block at address into buffer: 0; 1 when it did not come (shown as a timeout), 9 when
// its sum or its length was wrong (shown) or the line failed, or a command's exchange error.
// The buffer is only changed by a good read. Simulated: a block of zeros.
[[nodiscard]] int ReadRamBlock(Session& session, uint32_t address, RamBlock& buffer);
// The buffer to the block at address: 0 or the exchange error (shown). Simulated: nothing.
[[nodiscard]] int WriteRamBlock(Session& session, uint32_t address, const RamBlock& buffer);
