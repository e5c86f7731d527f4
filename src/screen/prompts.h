// Status-line prompts shared by every dialog, and the character sets of entry fields.
#pragma once

inline constexpr const char* PROMPT_DECIMAL =
    "Enter decimal number (digits 0-9); Tab for next item";
inline constexpr const char* PROMPT_HEX =
    "Enter hexadecimal number (digits 0-F); Tab for next item";
inline constexpr const char* PROMPT_TEXT = "Enter text; Tab for next item";
inline constexpr const char* PROMPT_LIST =
    "Use arrows to highlight; Enter to select; Tab for next item";
inline constexpr const char* PROMPT_OPTION = "Use arrow keys to select; Tab for next item";
inline constexpr const char* PROMPT_CHECK = "Press Space to toggle (X = ON); Tab for next item";
inline constexpr const char* PROMPT_OK = "Press Enter to accept dialog; Tab for next item";
inline constexpr const char* PROMPT_CANCEL = "Press Enter to cancel dialog; Tab for next item";
inline constexpr const char* PROMPT_EXIT = "Press Enter to exit dialog; Tab for next item";
inline constexpr const char* PROMPT_FILENAME =
    "Enter filename or press F2 for file selection dialog box";
inline constexpr const char* PROMPT_F2LIST = "Press F2 for list; Tab for next item";

// An empty set allows every character.
inline constexpr const char* DIGITS_DECIMAL = "0123456789";
inline constexpr const char* DIGITS_HEX = "0123456789ABCDEFabcdef";

// Entry field flags: keep letters as typed, store them in upper case, store them in lower case.
inline constexpr int kEntryAsTyped = 0x100;
inline constexpr int kEntryUpper = 0x120;
inline constexpr int kEntryLower = 0x140;
