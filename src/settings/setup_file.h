// The setup file CM.SET: one settings record, read at start-up and written at exit.
#pragma once

#include <string_view>

#include "settings/settings_record.h"

struct Session;

inline constexpr std::string_view kSetupFileName = "CM.SET";
inline constexpr int kSetupFileNumber = 2;
inline constexpr std::string_view kSetupStoreAction = "storing setup data in file CM.SET";

// Finds and reads the setup file: 0 read and valid, 9 not found or not readable (a file
// shorter than a record included), 10 read but invalid. Never shows a file error.
[[nodiscard]] int ReadSetupFile(Session& session, SettingsRecord& record);

// Applies the record to the shared state (system fields only when full); with full, a
// lastImportSource that is no valid file name is emptied.
void ApplySetupRecord(Session& session, const SettingsRecord& record, bool full);

// Writes the shared state where the file was found (or into the current directory): 0
// written, 9 failed, with ioErrorText kept for the caller's report. The new copy is written
// beside the old file and renamed over it, so a failed write leaves the old file intact.
[[nodiscard]] int SaveSetupFile(Session& session);
