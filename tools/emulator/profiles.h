// How the sixteen programmer models differ as seen from the serial line: the command texts
// each model answers, its sumcheck width, its sockets and its start prompt.
#pragma once

#include <string_view>

namespace emu {

struct ModelProfile {
  int type;
  std::string_view name;
  std::string_view code;           // type code: names the device catalogue files
  std::string_view configCommand;  // "01]", "G" or "("
  std::string_view configAnswer;   // answer before the prompt: %V = version, %H = as hex,
                                   // %S = socket module codes
  std::string_view sumcheckCommand;
  int sumcheckArgWidth;  // digits of the set-member number; 0 = as sent
  int sumcheckDigits;
  int socketsA;                  // sockets of the first module (0 = single socket)
  int socketsB;                  // sockets of the second module
  std::string_view startText;    // text the PC sends when its Start prompt waits
  std::string_view startPrompt;  // line sent when the operator starts a set here
  int deviceListWidth;           // width of the codes in the "40]" list; 0 = no list
  bool algorithmLists;           // knows "14D]" / "24D]" (extended / keep-current lists)
  bool socketStatus;             // answers "DF]" and "DC]"
  bool menuDriven;               // parameters are menu keys after "E6]", "E5]", ... (41B GatePak)
  bool illegalBitCheck;
  std::string_view loadCommand;  // makes the programmer receive data records on its port
  std::string_view sendCommand;  // makes the programmer send its RAM on its port
  int moduleBOffset;             // socket position where the second module's status entries start
};

// One row per model, in the order of the type table.
// clang-format off
inline constexpr ModelProfile kModelProfiles[] = {
    {5,  "Omnix",                   "OMNIX",    "01]", "0005/1000/%V/00", "2F]", 0, 8, 0,  0,  "",  "",    8, true,  false, false, true,  "I",   "O",  0},
    {10, "Omnix Gangset",           "OMNIX",    "01]", "0010/1000/%V/00", "2F]", 2, 8, 4,  4,  "&", ">",   8, true,  true,  false, true,  "I",   "O",  4},
    {15, "4100 Programming System", "4100",     "01]", "0015/%V/00",      "2F]", 0, 8, 0,  0,  "",  "",    8, true,  false, false, true,  "I",   "O",  0},
    {20, "5100 Programming System", "5100",     "01]", "0020/%V/00",      "2F]", 0, 8, 0,  0,  "",  "",    8, true,  false, false, true,  "I",   "O",  0},
    {30, "Series 6000",             "S6000",    "(",   "%H/00/%S",            "S",   2, 8, 15, 15, "_", "EN>", 8, false, true,  false, true,  "I",   "O", 15},
    {32, "Series 6000LC",           "S6000LC",  "(",   "%H/00/%S",            "S",   2, 8, 15, 15, "_", "EN>", 8, false, true,  false, true,  "I",   "O", 15},
    {35, "414 Memory",              "414MEM",   "G",   "%V",                    "S",   0, 6, 0,  0,  "",  "",    8, false, false, false, true,  "I",   "O",  0},
    {40, "414 Logic",               "414LOGIC", "G",   "%V",                    "S",   0, 6, 0,  0,  "",  "",    6, false, false, false, true,  "I",   "O",  0},
    {42, "414 Micro",               "414MICRO", "G",   "%V",                    "S",   0, 6, 0,  0,  "",  "",    8, false, false, false, true,  "I",   "O",  0},
    {45, "616 32-pin EPROM Module", "616MOS32", "G",   "%V",                    "S",   1, 6, 8,  0,  "",  "",    8, false, false, false, true,  "I",   "O",  0},
    {50, "616 40-pin EPROM Module", "616MOS40", "G",   "%V",                    "S",   1, 6, 8,  0,  "",  "",    8, false, false, false, true,  "I",   "O",  0},
    {55, "616 87XX Module",         "61687XX",  "G",   "%V",                    "S",   1, 6, 8,  0,  "",  "",    0, false, false, false, true,  "I",   "O",  0},
    {60, "616 28-6870X Module",     "6162868X", "G",   "%V",                    "S",   1, 6, 8,  0,  "",  "",    0, false, false, false, false, "I",   "O",  0},
    {65, "616 40-6870X Module",     "6164068X", "G",   "%V",                    "S",   1, 6, 8,  0,  "",  "",    0, false, false, false, false, "I",   "O",  0},
    {70, "41B FlexPak",             "41FLXPAK", "G",   "%V",                    "S",   0, 4, 0,  0,  "",  "",    0, false, false, false, true,  "I",   "O",  0},
    {75, "41B GatePak",             "41GATE",   "G",   "%V",                    "S",   0, 4, 0,  0,  "",  "",    0, false, false, true,  true,  "EB]", "EC]",  0},
};
// clang-format on

// The row of a type number, or nullptr for a number that names no model.
const ModelProfile* FindModel(int type);

}  // namespace emu
