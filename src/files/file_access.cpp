#include "files/file_access.h"

#include <algorithm>

#include "files/file_errors.h"
#include "platform/file_error_codes.h"
#include "platform/host_files.h"
#include "session/session.h"

namespace {

struct ModeRow {
  int mode;
  HostOpenMode hostMode;
  bool readsText;
  bool writesText;
  bool readsBytes;
  bool writesBytes;
};
constexpr ModeRow kModes[] = {
    {kModeReadText, HostOpenMode::kReadExisting, true, false, true, false},
    {kModeWriteText, HostOpenMode::kWriteEmptied, false, true, false, true},
    {kModeAppendText, HostOpenMode::kAppend, false, true, false, true},
    {kModeRecords, HostOpenMode::kReadWrite, false, false, true, true},
    {kModeReadWrite, HostOpenMode::kReadWrite, false, false, true, true},
    {kModeReadBinary, HostOpenMode::kReadExisting, false, false, true, false},
};
constexpr size_t kLineChunk = 4096;
constexpr uint8_t kCtrlZ = 26;

const ModeRow* FindMode(int mode) {
  for (const ModeRow& row : kModes) {
    if (row.mode == mode) return &row;
  }
  return nullptr;
}

// Each public operation: clear ioError, run, trap the first failing code, report.
void Begin(Session& session) {
  session.run.ioError = kFalse;
}
void End(Session& session, int code) {
  if (code != 0) TrapFileError(session, code);
  ReportIfError(session);
}

OpenedFile* Lookup(Session& session, int fileNumber) {
  auto it = session.files.openFiles.find(fileNumber);
  return it == session.files.openFiles.end() ? nullptr : &it->second;
}

// The open file with that number, or the code why it cannot be used the way asked.
int Usable(Session& session, int fileNumber, bool (*allowed)(const ModeRow&), OpenedFile*& file) {
  file = Lookup(session, fileNumber);
  if (file == nullptr) return file_error::kBadFileNumber;
  const ModeRow* row = FindMode(file->mode);
  if (row == nullptr || !allowed(*row)) return file_error::kBadFileMode;
  return 0;
}
bool ReadsText(const ModeRow& row) {
  return row.readsText;
}
bool WritesText(const ModeRow& row) {
  return row.writesText;
}
bool ReadsBytes(const ModeRow& row) {
  return row.readsBytes;
}
bool WritesBytes(const ModeRow& row) {
  return row.writesBytes;
}
bool AnyMode(const ModeRow&) {
  return true;
}

// The test seam of FileState: 0, or the code a stopped disk gives for this write.
int InjectedFault(Session& session) {
  FileState& files = session.files;
  ++files.writesSeen;
  if (files.failWritesFrom > 0 && files.writesSeen >= files.failWritesFrom) {
    return file_error::kDeviceIoError;
  }
  return 0;
}

// The read side of the seam: 0, or the code a failing disk gives for this block read.
int InjectedReadFault(Session& session) {
  FileState& files = session.files;
  ++files.readsSeen;
  if (files.failReadsFrom > 0 && files.readsSeen >= files.failReadsFrom) {
    return file_error::kDeviceIoError;
  }
  return 0;
}

int CheckNewNumber(Session& session, int fileNumber) {
  if (fileNumber < 1 || fileNumber > kLastFileNumber) return file_error::kBadFileNumber;
  if (Lookup(session, fileNumber) != nullptr) return file_error::kFileAlreadyOpen;
  return 0;
}

// Byte at offset through the read window of a text file; false at the end of the file.
int PeekByte(OpenedFile& file, int64_t offset, bool& present, uint8_t& byte) {
  const int64_t end = file.readBufferStart + static_cast<int64_t>(file.readBuffer.size());
  if (offset < file.readBufferStart || offset >= end) {
    file.readBuffer.resize(kLineChunk);
    size_t got = 0;
    const int error = HostReadAt(file.host, offset, file.readBuffer, got);
    file.readBuffer.resize(error == 0 ? got : 0);
    file.readBufferStart = offset;
    if (error != 0) return error;
  }
  const int64_t index = offset - file.readBufferStart;
  present = index < static_cast<int64_t>(file.readBuffer.size()) &&
            file.readBuffer[static_cast<size_t>(index)] != kCtrlZ;
  if (present) byte = file.readBuffer[static_cast<size_t>(index)];
  return 0;
}

int ReadLineFrom(OpenedFile& file, std::string& line) {
  bool present = false;
  uint8_t byte = 0;
  if (const int error = PeekByte(file, file.position, present, byte); error != 0) return error;
  if (!present) return file_error::kInputPastEnd;
  while (present && byte != '\r' && byte != '\n') {
    line += static_cast<char>(byte);
    ++file.position;
    if (const int error = PeekByte(file, file.position, present, byte); error != 0) return error;
  }
  if (!present) return 0;
  ++file.position;
  if (byte == '\r') {
    if (const int error = PeekByte(file, file.position, present, byte); error != 0) return error;
    if (present && byte == '\n') ++file.position;
  }
  return 0;
}

int WriteBytes(OpenedFile& file, std::span<const uint8_t> bytes) {
  file.readBuffer.clear();
  if (file.mode == kModeAppendText) return HostWriteAt(file.host, -1, bytes);
  const int error = HostWriteAt(file.host, file.position, bytes);
  if (error == 0) file.position += static_cast<int64_t>(bytes.size());
  return error;
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

int ReadBytes(OpenedFile& file, std::span<uint8_t> destination, size_t& got) {
  const int error = HostReadAt(file.host, file.position, destination, got);
  file.position += static_cast<int64_t>(got);
  return error;
}

}  // namespace

void TrapFileError(Session& session, int code) {
  session.run.ioError = kTrue;
  const FileErrorMessage message = FileErrorMessageFor(session.files.errorTable, code);
  session.run.ioErrorText = message.text;
  session.run.helpItem = message.helpItem;
}

void TrapFileErrorQuietly(Session& session, int) {
  session.run.ioError = kTrue;
}

void ShowFileError(Session& session, const std::string& message) {
  if (session.files.showError != nullptr) session.files.showError(session, message);
}

void ReportIfError(Session& session) {
  if (session.run.ioError && !session.run.ioErrorsQuiet)
    ShowFileError(session, session.run.ioErrorText);
}

void ReportFileError(Session& session, std::string_view action) {
  ShowFileError(session, session.run.ioErrorText + "...\r...while " + std::string(action));
}

void OpenFile(Session& session, int fileNumber, std::string_view path, int mode, int recordLength) {
  Begin(session);
  const ModeRow* row = FindMode(mode);
  if (row == nullptr) return;
  int code = CheckNewNumber(session, fileNumber);
  OpenedFile file;
  if (code == 0) code = HostOpen(session.files.drives, path, row->hostMode, file.host);
  if (code == 0) {
    file.mode = static_cast<int16_t>(mode);
    if (mode == kModeRecords)
      file.recordLength = recordLength > 0 ? recordLength : kDefaultRecordLength;
    session.files.openFiles.emplace(fileNumber, std::move(file));
  }
  End(session, code);
}

void CloseFile(Session& session, int fileNumber) {
  Begin(session);
  int code = 0;
  if (OpenedFile* file = Lookup(session, fileNumber)) {
    if (file->isReplacement) {
      HostDiscardReplacement(file->host, file->replacement);
    } else {
      code = file->host.Close();
    }
    session.files.openFiles.erase(fileNumber);
  }
  End(session, code);
}

void CloseAllFiles(Session& session) {
  std::vector<int> numbers;
  for (const auto& [number, file] : session.files.openFiles) numbers.push_back(number);
  for (int number : numbers) CloseFile(session, number);
}

bool IsFileOpen(const Session& session, int fileNumber) {
  return session.files.openFiles.contains(fileNumber);
}

int FreeFileNumber(const Session& session) {
  for (int n = kFirstFreeFileNumber; n <= kLastFileNumber; ++n) {
    if (!IsFileOpen(session, n)) return n;
  }
  return 0;
}

void SeekFile(Session& session, int fileNumber, int32_t position) {
  Begin(session);
  OpenedFile* file = nullptr;
  int code = Usable(session, fileNumber, AnyMode, file);
  if (code == 0 && position < 1) code = file_error::kBadRecordNumber;
  if (code == 0) {
    const int64_t unit = file->mode == kModeRecords ? file->recordLength : 1;
    file->position = (static_cast<int64_t>(position) - 1) * unit;
    session.run.recordPosition = position;
  }
  End(session, code);
}

int32_t FilePosition(Session& session, int fileNumber) {
  Begin(session);
  OpenedFile* file = nullptr;
  const int code = Usable(session, fileNumber, AnyMode, file);
  End(session, code);
  return code == 0 ? static_cast<int32_t>(file->position + 1) : 0;
}

int32_t FileLength(Session& session, int fileNumber) {
  Begin(session);
  OpenedFile* file = nullptr;
  int64_t size = 0;
  int code = Usable(session, fileNumber, AnyMode, file);
  if (code == 0) code = HostFileSize(file->host, size);
  End(session, code);
  return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

void TruncateFile(Session& session, int fileNumber, int32_t length) {
  Begin(session);
  OpenedFile* file = nullptr;
  int code = Usable(session, fileNumber, WritesBytes, file);
  if (code == 0) code = InjectedFault(session);
  if (code == 0) {
    file->readBuffer.clear();
    code = HostTruncate(file->host, std::max<int32_t>(length, 0));
  }
  if (code == 0) file->position = std::min<int64_t>(file->position, std::max<int32_t>(length, 0));
  End(session, code);
}

bool EndOfFile(Session& session, int fileNumber) {
  Begin(session);
  OpenedFile* file = nullptr;
  int code = Usable(session, fileNumber, AnyMode, file);
  bool atEnd = true;
  if (code == 0 && file->mode == kModeReadText) {
    bool present = false;
    uint8_t byte = 0;
    code = PeekByte(*file, file->position, present, byte);
    atEnd = !present;
  } else if (code == 0) {
    int64_t size = 0;
    code = HostFileSize(file->host, size);
    atEnd = file->position >= size;
  }
  End(session, code);
  return atEnd;
}

std::string ReadLine(Session& session, int fileNumber) {
  Begin(session);
  OpenedFile* file = nullptr;
  std::string line;
  int code = Usable(session, fileNumber, ReadsText, file);
  if (code == 0) code = ReadLineFrom(*file, line);
  End(session, code);
  return line;
}

void WriteText(Session& session, int fileNumber, std::string_view text, bool newline, bool skip) {
  if (skip) return;
  Begin(session);
  OpenedFile* file = nullptr;
  int code = Usable(session, fileNumber, WritesText, file);
  if (code == 0) code = InjectedFault(session);
  if (code == 0) {
    std::string out(text);
    if (newline) out += "\r\n";
    code = WriteBytes(*file, Bytes(out));
  }
  End(session, code);
}

void ReadString(Session& session, int fileNumber, std::string& text) {
  Begin(session);
  OpenedFile* file = nullptr;
  int code = Usable(session, fileNumber, ReadsBytes, file);
  if (code == 0) {
    std::vector<uint8_t> bytes(text.size());
    size_t got = 0;
    code = ReadBytes(*file, bytes, got);
    std::copy_n(bytes.begin(), got, text.begin());
  }
  End(session, code);
}

void WriteString(Session& session, int fileNumber, std::string_view text) {
  Begin(session);
  OpenedFile* file = nullptr;
  int code = Usable(session, fileNumber, WritesBytes, file);
  if (code == 0) code = InjectedFault(session);
  if (code == 0) code = WriteBytes(*file, Bytes(text));
  End(session, code);
}

int32_t ReadBlock(Session& session, int fileNumber, int32_t byteCount,
                  std::span<uint8_t> destination) {
  Begin(session);
  OpenedFile* file = nullptr;
  size_t got = 0;
  int code = Usable(session, fileNumber, ReadsBytes, file);
  if (code == 0 && byteCount > 0) code = InjectedReadFault(session);
  if (code == 0 && byteCount > 0) {
    const size_t count = std::min(destination.size(), static_cast<size_t>(byteCount));
    code = ReadBytes(*file, destination.first(count), got);
  }
  End(session, code);
  return static_cast<int32_t>(got);
}

void WriteBlock(Session& session, int fileNumber, int32_t byteCount,
                std::span<const uint8_t> source) {
  Begin(session);
  OpenedFile* file = nullptr;
  int code = Usable(session, fileNumber, WritesBytes, file);
  if (code == 0 && byteCount > 0) code = InjectedFault(session);
  if (code == 0 && byteCount > 0) {
    code = WriteBytes(*file, source.first(std::min(source.size(), static_cast<size_t>(byteCount))));
  }
  End(session, code);
}

void DeleteFile(Session& session, std::string_view path) {
  Begin(session);
  int code = InjectedFault(session);
  End(session, code != 0 ? code : HostDelete(session.files.drives, path));
}

bool FileExists(Session& session, std::string_view path) {
  Begin(session);
  bool exists = false;
  End(session, HostFileExists(session.files.drives, path, exists));
  return exists;
}

void RunCommand(Session& session, std::string_view command) {
  Begin(session);
  End(session, HostRunCommand(command));
}

std::string CurrentDirectory(Session& session, std::string_view drive) {
  Begin(session);
  std::string directory;
  End(session, HostCurrentDirectory(session.files.drives, drive, directory));
  return directory;
}

int32_t FindTextInFile(Session& session, std::string_view path, std::string_view text) {
  // Reads the file in 2048-byte chunks, keeping the last text.size() - 1 bytes of each, so a
  // text cut by a chunk border is still found, and found at its first occurrence.
  constexpr size_t kChunk = 2048;
  Begin(session);
  HostFile host;
  if (const int code = HostOpen(session.files.drives, path, HostOpenMode::kReadExisting, host);
      code != 0) {
    End(session, code);
    return -1;
  }
  int32_t result = 0;
  int code = 0;
  if (!text.empty()) {
    std::string window;
    int64_t windowStart = 0;
    int64_t offset = 0;
    std::vector<uint8_t> chunk(kChunk);
    for (;;) {
      size_t got = 0;
      code = HostReadAt(host, offset, chunk, got);
      if (code != 0 || got == 0) break;
      window.append(reinterpret_cast<const char*>(chunk.data()), got);
      offset += static_cast<int64_t>(got);
      if (const size_t at = window.find(text); at != std::string::npos) {
        result = static_cast<int32_t>(windowStart + static_cast<int64_t>(at) + 1);
        break;
      }
      const size_t keep = std::min(window.size(), text.size() - 1);
      windowStart += static_cast<int64_t>(window.size() - keep);
      window.erase(0, window.size() - keep);
    }
  }
  const int closeCode = host.Close();
  End(session, code != 0 ? code : closeCode);
  return result;
}

void OpenReplacement(Session& session, int fileNumber, std::string_view path) {
  Begin(session);
  int code = CheckNewNumber(session, fileNumber);
  OpenedFile file;
  if (code == 0) code = InjectedFault(session);
  if (code == 0) {
    code = HostBeginReplacement(session.files.drives, path, file.host, file.replacement);
  }
  if (code == 0) {
    file.mode = kModeReadWrite;
    file.isReplacement = true;
    session.files.openFiles.emplace(fileNumber, std::move(file));
  }
  End(session, code);
}

void CommitReplacement(Session& session, int fileNumber) {
  Begin(session);
  OpenedFile* file = Lookup(session, fileNumber);
  int code = file == nullptr ? file_error::kBadFileNumber : 0;
  if (code == 0 && !file->isReplacement) code = file_error::kBadFileMode;
  if (code == 0) code = InjectedFault(session);
  if (code == 0) {
    code = HostCommitReplacement(file->host, file->replacement);
    session.files.openFiles.erase(fileNumber);
  }
  End(session, code);
}

void OpenLockedFile(Session& session, int fileNumber, std::string_view path) {
  Begin(session);
  int code = CheckNewNumber(session, fileNumber);
  OpenedFile file;
  if (code == 0) code = InjectedFault(session);
  if (code == 0) code = HostOpenLocked(session.files.drives, path, file.host);
  if (code == 0) {
    file.mode = kModeReadWrite;
    session.files.openFiles.emplace(fileNumber, std::move(file));
  }
  End(session, code);
}
