// The PC character set of the screen buffer (CP437) as the terminal shows it: Unicode in a
// UTF-8 locale, VT100 line drawing or plain ASCII elsewhere, and back from typed Unicode.
#pragma once

#include <cstdint>
#include <string>

// Unicode of a CP437 code; code 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t code);

// A printable ASCII stand-in: frames become + - |, shades #, accented letters their base.
char Cp437ToAscii(uint8_t code);

// The VT100 alternate-character-set letter drawing the code ('q' for a horizontal line), or 0
// when that set has nothing close.
char Cp437ToAcs(uint8_t code);

// The CP437 code of a typed character, or -1 when CP437 has none.
int UnicodeToCp437(char32_t c);

void AppendUtf8(std::string& out, char32_t c);
