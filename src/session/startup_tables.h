// Constant texts and the tables built once at start-up, read-only afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/programmer_types.h"
#include "text/text_constants.h"

// Supplies fixed texts, control characters and key texts as compile-time constants, and declares
// the tables that each Session carries in its tables member. The constants are views of string
// literals, so they need no set-up and stay valid for the whole run. The tables start empty and
// mean nothing until start-up has filled them.
struct Session;

inline constexpr std::string_view kVersionText = "6.10";
inline constexpr std::string_view kSignOnText =
    "Chipmate PC/Programmer Interface Software - Version ";
inline constexpr std::string_view kMakerNotice = "(c) Kestrova Systems 1989-1996";  // 30 characters

inline constexpr char CR = 13;
inline constexpr char LF = 10;
inline constexpr std::string_view CRLF = "\r\n";
inline constexpr char TAB = 9;
inline constexpr char ESC_CHAR = 27;
inline constexpr char XON_CHAR = 17;
inline constexpr char XOFF_CHAR = 19;
inline constexpr char CTRL_C = 3;
inline constexpr char CTRL_Z = 26;

inline constexpr std::string_view UNRECOGNISED_RESPONSE_TEXT = "Unknown Error Response (";
inline constexpr std::string_view SIMULATION_REFUSAL = "Operation not allowed in Simulation Mode";
inline constexpr std::string_view SETUP_PROGRAMMER_TEXT = "   Setting up programmer...";
// Two-digit codes with one blank between them, so code n, counted from 0, starts at character 3n:
// 82 is at 6.
inline constexpr std::string_view FORMAT_CODE_LIST = "10 16 82 83 87 88 95 99";

// Result categories 1..15 (index 0 unused).
inline constexpr std::array<std::string_view, 16> kResultNames{
    "",
    "PASS",
    "CONTINUITY FAIL",
    "NON-BLANK",
    "ILLEGAL BIT",
    "PROGRAM FAIL",
    "VERIFY FAIL 1",
    "VERIFY FAIL 2",
    "FUNCTIONAL TEST FAIL 1",
    "FUNCTIONAL TEST FAIL 2",
    "SECURITY FUSE FAIL",
    "SECURITY FUSE BLOWN",
    "DEVICE OVERCURRENT",
    "ERASE FAIL",
    "ELECTRONIC ID ERROR",
    "OTHER ERRORS",
};

// Two-character key texts: character 0 followed by the scan code.
inline constexpr std::string_view KEY_UP{"\0\x48", 2};
// The length 2 must be given: without it the view would end at the leading zero character and be
// empty.
inline constexpr std::string_view KEY_DOWN{"\0\x50", 2};
inline constexpr std::string_view KEY_RIGHT{"\0\x4D", 2};
inline constexpr std::string_view KEY_LEFT{"\0\x4B", 2};
inline constexpr std::string_view KEY_PGUP{"\0\x49", 2};
inline constexpr std::string_view KEY_PGDN{"\0\x51", 2};
inline constexpr std::string_view KEY_HOME{"\0\x47", 2};
inline constexpr std::string_view KEY_END{"\0\x4F", 2};
inline constexpr std::string_view KEY_CTRL_END{"\0\x75", 2};
// Scan code 0x3B is 59, the same key that kKeyF1 holds as the number 59 * 256.
inline constexpr std::string_view KEY_F1{"\0\x3B", 2};
inline constexpr std::string_view KEY_F2{"\0\x3C", 2};
inline constexpr std::string_view KEY_F3{"\0\x3D", 2};
inline constexpr std::string_view KEY_F4{"\0\x3E", 2};
inline constexpr std::string_view KEY_ALT_F1{"\0\x68", 2};
inline constexpr std::string_view KEY_SHIFT_TAB{"\0\x0F", 2};

// The three programmer type arrays are parallel: one index picks the name, code and validity of
// the same type.
struct StartupTables {
  std::array<std::string, kProgrammerTypeCount> programmerTypeNames{};
  std::array<std::string, kProgrammerTypeCount> programmerTypeCodes{};
  std::array<int16_t, kProgrammerTypeCount> programmerTypeValid{};  // -1 selectable, else 0
  // Indexes run from 0 to 99, so 99 is the highest code that fits.
  std::array<std::string, 100> formatNames{};  // translation format names by code
};
