// Names of the programmer's data translation formats, by format code: the 48 defined codes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct FormatNameRow {
  int16_t code;
  std::string_view name;
};

inline constexpr std::array<FormatNameRow, 48> kFormatNameRows{{
    {1, "BNPF STX"},
    {2, "BHLF STX"},
    {3, "B10F STX"},
    {4, "TI SDSMAC (320)"},
    {5, "BNPF no STX"},
    {6, "BHLF no STX"},
    {7, "B10F no STX"},
    {8, "5-level BNPF STX"},
    {9, "5-level BNPF no STX"},
    {10, "Binary"},
    {11, "DEC Binary"},
    {12, "Spectrum STX"},
    {13, "Spectrum no STX"},
    {14, "Altera POF"},
    {16, "Absolute Binary"},
    {30, "Octal Space STX"},
    {31, "Octal Percent STX"},
    {32, "Octal Apostrophe"},
    {35, "Octal Space SOH"},
    {36, "Octal Percent SOH"},
    {37, "Octal SMS"},
    {50, "Hex Space STX"},
    {51, "Hex Percent STX"},
    {52, "Hex Apostrophe"},
    {53, "Hex Comma STX"},
    {55, "Hex Space SOH"},
    {56, "Hex Percent SOH"},
    {57, "Hex SMS"},
    {58, "Hex Comma SOH"},
    {70, "RCA COSMAC"},
    {80, "Fairchild Fairbug"},
    {81, "MOS Technology"},
    {82, "Motorola EXORciser"},
    {83, "Intel INTELLEC"},
    {85, "Signetics"},
    {86, "Tektronix Hex"},
    {87, "Motorola EXORMAX"},
    {88, "Intel MCS-86"},
    {89, "HP 64000 Absolute"},
    {90, "TI SDSMAC"},
    {91, "JEDEC (full)"},
    {92, "JEDEC (kernel)"},
    {94, "Tek Hex Extended"},
    {95, "Motorola 32-bit"},
    {96, "HP Unix"},
    {97, "Intel OMF386"},
    {98, "Intel OMF286"},
    {99, "Intel Hex-32"},
}};
