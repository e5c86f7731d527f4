// Loads and sends in the text formats written from their public descriptions: Tektronix hex
// (86), Tektronix extended hex (94), the ASCII hex family (50 space, 51 percent,
// 52 apostrophe, 53 comma, each after STX; 55, 56 and 58 the same after SOH), the octal family
// (30 space, 31 percent, 32 apostrophe after STX; 35, 36 after SOH), MOS Technology
// (81), Signetics (85), Spectrum (12 after STX, 13 without), RCA COSMAC (70), Fairchild
// Fairbug (80), TI tagged (90 with byte addresses, 4 with word addresses), BNPF, BHLF and B10F
// (1, 2, 3 after STX; 5, 6, 7 without), JEDEC fuse maps (91, 92; in jedec.h) and, though
// binary, DEC binary (11).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine.h"

namespace emu {

[[nodiscard]] bool IsTextFormat(int format);
// True while a quiet line ends the load in the session's text format (one without an end
// record, or one whose end record has come), as for a format the emulator does not read.
[[nodiscard]] bool TextFormatEndsWhenQuiet(const EngineState& state);
// One byte of a load in the session's text format; true once its data has ended. Faults are
// kept in the transfer as for the other formats.
[[nodiscard]] bool TextFormatByte(EngineState& state, char c);
// The block in the format, its first byte at file address origin; false when the addresses do
// not fit the format (four address digits in Tektronix hex, ASCII hex, MOS Technology and
// Signetics).
[[nodiscard]] bool WriteTextFormat(int format, std::string_view block, uint32_t origin,
                                   std::string& out);

}  // namespace emu
