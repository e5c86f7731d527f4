// Create File from RAM: the programmer sends its RAM in the session I/O format and the PC
// writes it to a file, paced with XON/XOFF, without the closing prompt (format 16: without
// its framing). The file is replaced only by a complete upload.
#pragma once

#include <cstdint>
#include <string>

struct Session;

inline constexpr int kCreateOk = 0;
inline constexpr int kCreateCancelled = 2;
inline constexpr int kCreateFailed = 9;

// The Data menu's Create File from RAM: contact, the simulation refusal, the transfer dialog,
// the overwrite question, then CreateFileFromRam.
void CreateFileCommand(Session& session);

// The bytes the programmer is asked to send: the I/O block size when one is set (or for logic
// formats and programmers without memory devices), else the devices of a set times the device
// size, which the PC then tells the programmer. told is set in the second case.
int64_t UploadSize(const Session& session, bool& told);

// kCreateOk, kCreateCancelled or kCreateFailed (every failure reported here).
[[nodiscard]] int CreateFileFromRam(Session& session, const std::string& path);
