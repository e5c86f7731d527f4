// Free space and drive checks before writing files.
#pragma once

#include <cstdint>
#include <string_view>

struct Session;

enum class DiskSpace { kEnough, kInsufficient };

// kInsufficient when fewer than bytesNeeded are free where a file at path goes, or when the
// free space cannot be read. Shows nothing; the caller has its own message.
[[nodiscard]] DiskSpace EnoughDiskSpace(Session& session, std::string_view path,
                                        int64_t bytesNeeded);
// True when the drive is ready; otherwise shows "Drive not ready" (help item 558) or
// "Error reading drive " and the letter, and returns false.
[[nodiscard]] bool CheckDrive(Session& session, char letter);
