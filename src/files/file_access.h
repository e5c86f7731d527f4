// The file access layer: every file operation of the program. Failures never escape: each
// operation clears ioError, traps a failing step (ioError, ioErrorText and helpItem set, the
// step skipped), and at its end shows the text in an error box unless ioErrorsQuiet is set.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct Session;

// Open modes.
inline constexpr int kModeReadText = 0;    // lines; the file must exist
inline constexpr int kModeWriteText = 1;   // created or emptied
inline constexpr int kModeAppendText = 2;  // created when missing
inline constexpr int kModeRecords = 3;     // fixed-length records, read and write
inline constexpr int kModeReadWrite = 4;   // bytes anywhere; created when missing
inline constexpr int kModeReadBinary = 5;  // bytes anywhere, reading only
inline constexpr int kDefaultRecordLength = 128;
// Numbers 1..9 are kept for the files opened by fixed number (2 setup file, 3 task database,
// 4 device list); FreeFileNumber hands out the others.
inline constexpr int kFirstFreeFileNumber = 10;
inline constexpr int kLastFileNumber = 255;

// The failure trap: sets ioError, and ioErrorText and helpItem from the file error table.
void TrapFileError(Session& session, int code);
// The quiet trap: sets ioError only; no text, no help item, never a box.
void TrapFileErrorQuietly(Session& session, int code);
// Shows a message through the error box the screen layer installed (nothing without one).
void ShowFileError(Session& session, const std::string& message);
// Shows ioErrorText when ioError is set and ioErrorsQuiet is not; ioError stays set.
void ReportIfError(Session& session);
// Shows ioErrorText + "..." + CR + "...while " + action.
void ReportFileError(Session& session, std::string_view action);

// Paths are DOS names (see README, "Drive letters and file names"). A mode outside 0..5
// opens nothing and reports nothing; recordLength <= 0 in mode 3 takes the default.
void OpenFile(Session& session, int fileNumber, std::string_view path, int mode,
              int recordLength = 0);
// Closing a number that is not open is no failure.
void CloseFile(Session& session, int fileNumber);
void CloseAllFiles(Session& session);
[[nodiscard]] bool IsFileOpen(const Session& session, int fileNumber);
// The lowest free number from 10 up; 0 when all are taken.
[[nodiscard]] int FreeFileNumber(const Session& session);

// Positions count from 1: a byte position, or a record number in mode 3. The position is
// kept in recordPosition.
void SeekFile(Session& session, int fileNumber, int32_t position);
// Position (from 1) of the next access, and the length of the file in bytes.
[[nodiscard]] int32_t FilePosition(Session& session, int fileNumber);
[[nodiscard]] int32_t FileLength(Session& session, int fileNumber);
// Cuts a file open for writing back to length bytes, so a write that failed half way leaves
// nothing of itself behind.
void TruncateFile(Session& session, int fileNumber, int32_t length);
// No bytes left to read (in mode 0 a Ctrl-Z also ends the file).
[[nodiscard]] bool EndOfFile(Session& session, int fileNumber);

// The next line without its end (CR LF, LF or CR); reading past the end fails.
[[nodiscard]] std::string ReadLine(Session& session, int fileNumber);
// Writes text, then CR LF when newline is set; does nothing at all when skip is set.
void WriteText(Session& session, int fileNumber, std::string_view text, bool newline,
               bool skip = false);
// Fills text with as many bytes as it is long (fewer at the end of the file).
void ReadString(Session& session, int fileNumber, std::string& text);
void WriteString(Session& session, int fileNumber, std::string_view text);
// Reads up to byteCount bytes (no more than destination holds); returns how many came.
[[nodiscard]] int32_t ReadBlock(Session& session, int fileNumber, int32_t byteCount,
                                std::span<uint8_t> destination);
void WriteBlock(Session& session, int fileNumber, int32_t byteCount,
                std::span<const uint8_t> source);

void DeleteFile(Session& session, std::string_view path);
// True when a file (not a directory) of that name exists; wildcards allowed. A bad drive or
// a missing directory is reported like any failure.
[[nodiscard]] bool FileExists(Session& session, std::string_view path);
// Runs a command, or the user's shell for an empty text, and waits for it.
void RunCommand(Session& session, std::string_view command);
// "C:\WORK" for drive text "", "c" or "c:".
[[nodiscard]] std::string CurrentDirectory(Session& session, std::string_view drive);
// Position (from 1) of the first occurrence of text in the file; 0 when absent; -1 when the
// file cannot be opened.
[[nodiscard]] int32_t FindTextInFile(Session& session, std::string_view path,
                                     std::string_view text);

// Safe replacement of a whole file: OpenReplacement opens a new, empty file in mode 4 under a
// temporary name beside path; CommitReplacement brings it to disk and renames it over path.
// Until then the old file stays untouched, and CloseFile on the number throws the new one
// away, so a failure half way never leaves the user's file truncated or half written.
void OpenReplacement(Session& session, int fileNumber, std::string_view path);
void CommitReplacement(Session& session, int fileNumber);

// Opens path in mode 4 (created when missing) holding an exclusive lock on it until CloseFile,
// so changes by several programs to one file are made one after the other. Waits while
// another holds the lock; the file under the name when the lock is won is the one opened.
void OpenLockedFile(Session& session, int fileNumber, std::string_view path);
