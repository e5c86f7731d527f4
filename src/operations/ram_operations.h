// The commands that change the programmer's RAM in place: fill (a block or all of it), clear,
// fuse map fill, split and shuffle, each followed by a fresh RAM sumcheck.
#pragma once

#include <string>

struct Session;

// Fill RAM on types that fill blocks or all of RAM, Clear RAM on the others.
void FillRamCommand(Session& session);
// The set-up, the fill (begin and size only where blocks are filled; all empty clears the
// RAM), the pause, the sumcheck and "RAM Fill Complete". Texts are hexadecimal.
void DoFillRam(Session& session, const std::string& begin, const std::string& size,
               const std::string& data);
void FillFuseMapCommand(Session& session);
void SplitRamCommand(Session& session);
void ShuffleRamCommand(Session& session);

// The RAM may hold anything now: the status window shows no sumcheck, no data source and no
// Task until something determines them again.
void MarkRamUndetermined(Session& session);

// The values of the "Fill RAM" dialog: blanks removed, the fill byte two digits.
struct FillRamValues {
  std::string begin = "000000";
  std::string size = "000000";
  std::string data = "00";
};
// 0 accepted (values filled in), -1 left without change.
[[nodiscard]] int FillRamDialog(Session& session, FillRamValues& values);
