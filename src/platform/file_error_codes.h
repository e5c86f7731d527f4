// The DOS file error codes that host failures are mapped onto (52..76), with the few codes
// outside the message table that the file layer raises itself.
#pragma once

namespace file_error {
inline constexpr int kNone = 0;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
// A host failure without a better match: this base plus the host's error number, which
// lies outside the table and so reads "System error n".
inline constexpr int kHostErrorBase = 1000;
}  // namespace file_error

// Drive status codes of CheckDrive and the file selection dialog.
namespace drive_status {
inline constexpr int kReady = 0;
inline constexpr int kNoSuchDrive = 15;
inline constexpr int kNotReady = 21;
}  // namespace drive_status
