// Load RAM from File: the data file into programmer RAM, streamed as it is for the programmer
// to translate (normal path), or converted here and sent at 115200 baud as the record stream
// (high-speed path), then checked and its sumcheck taken.
#pragma once

#include <string>

struct Session;

// The Data menu's load (fromTask false), or a Task's: fromTask compares the RAM sumcheck with
// taskDataSumcheck (when not blank) and says "TASK setup complete". A load result of
// transfer/load_finish.h (0 loaded; every failure reported, RAM then marked unknown), or the
// exchange error of a set-up the programmer did not take (reported; nothing was loaded).
[[nodiscard]] int LoadRamFromFile(Session& session, bool fromTask, const std::string& path,
                                  const std::string& taskDataSumcheck = {});

// The head the PC puts before a format-16 file on the normal path: the format-10 frame with
// eight count digits, so files from 16 MiB on are counted right.
std::string Format16Head(uint32_t length);
// Its tail: 00 00 and the 16-bit sum of the data, high byte first.
std::string Format16Tail(uint32_t sum);
