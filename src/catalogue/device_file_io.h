// The catalogue's use of the file access layer and of the program's other services: locating
// its files, reading device file blocks and custom file lines, prompts and key polls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct Session;

// The type code (trailing spaces removed) and display name of the programmer type in use.
[[nodiscard]] std::string CatalogueTypeCode(const Session& session);
[[nodiscard]] std::string CatalogueTypeName(const Session& session);
// The program file of that name (current directory, then the files directory), or "".
[[nodiscard]] std::string LocateCatalogueFile(Session& session, const std::string& name);

// The program file of that name, or the bare name (the current directory) when it exists
// nowhere: where a new file of that name goes.
[[nodiscard]] std::string LocateCatalogueFileForWriting(Session& session, const std::string& name);

// File 4 opened for reading raw bytes, quietly: the caller reports with its own words.
[[nodiscard]] bool OpenDeviceBytes(Session& session, const std::string& path);
[[nodiscard]] std::size_t ReadDeviceBytes(Session& session, uint8_t* destination,
                                          std::size_t count);
void SeekDeviceBytes(Session& session, int32_t position);  // byte position from 1
void CloseDeviceBytes(Session& session);

// File 4 as a new device file beside the one at path, which it replaces only when committed;
// closing it first throws it away. Quiet: false with ioErrorText set, for the caller's report.
[[nodiscard]] bool OpenDeviceReplacement(Session& session, const std::string& path);
[[nodiscard]] bool WriteDeviceRecords(Session& session, std::span<const uint8_t> bytes);
[[nodiscard]] bool CommitDeviceReplacement(Session& session);
// The file layer's text for the last failure + "...while " + action, in an error box.
void ReportCatalogueFileError(Session& session, const std::string& action);
// The current directory as a DOS path ("C:\WORK"); empty when it cannot be named.
[[nodiscard]] std::string CatalogueCurrentDirectory(Session& session);

// A text file read line by line; false at its end or on a failure.
[[nodiscard]] bool OpenCustomText(Session& session, const std::string& path);
[[nodiscard]] bool ReadCustomText(Session& session, std::string& line);
void CloseCustomText(Session& session);

void ShowCataloguePrompt(Session& session, const std::string& prompt);
void ResetListingKeys(Session& session);  // type-ahead dropped, stop key cleared
void PollListingKeys(Session& session);   // waiting keys taken; Esc and F1 recorded
