// Fuzz target: any bytes as CM.SET. A record the reader accepts is accepted again after it is
// applied, written back and read again; the file written holds the record's own bytes except
// for the blanks trimmed from the front of the texts read that way, a bad last import source
// and the Task-only fields the file does not keep, and writing it once more changes nothing.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "session/session.h"
#include "settings/settings_record.h"
#include "settings/setup_file.h"
#include "support/test_session.h"

namespace {

// The texts read with their leading blanks trimmed (offset, width); the Task-only serialText2
// is not kept by the file at all.
struct TrimmedText {
  int offset;
  int width;
};
constexpr TrimmedText kTrimmedTexts[] = {{112, 64}, {240, 64}, {304, 64}, {368, 64}, {432, 64}};
constexpr TrimmedText kLastImportSource{kRecordLastImportSource, 64};

const std::string& Directory() {
  static const std::string directory = [] {
    // The setup file is looked for in the current directory first, and replaced there: a
    // run beside a real CM.SET would overwrite it, so it is refused.
    TestSession t;
    if (FileExists(t.session, kSetupFileName)) {
      std::fprintf(stderr, "settings_record_fuzz: run it from a directory without CM.SET\n");
      std::exit(1);
    }
    // In memory where the machine has it: every save is synced to the disk.
    char pattern[] = "/dev/shm/chipmate-setup-fuzz-XXXXXX";
    if (access("/dev/shm", W_OK) != 0)
      std::snprintf(pattern, sizeof pattern, "/tmp/cm-setup-fuzz-XXXXXX");
    return std::string(mkdtemp(pattern));
  }();
  return directory;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void MoveToFront(std::vector<uint8_t>& bytes, TrimmedText field) {
  auto first = bytes.begin() + field.offset;
  auto last = first + field.width;
  auto text = std::find_if(first, last, [](uint8_t c) { return c != ' '; });
  std::fill(std::copy(text, last, first), last, uint8_t{' '});
}

// The file the setup written from the record read must be: the same bytes, with the trimmed
// texts moved to the front of their fields and the Task-only fields zeroed; a last import
// source that is no valid name is emptied.
bool WrittenAsExpected(const uint8_t* data, const std::vector<uint8_t>& written) {
  std::vector<uint8_t> expected(data, data + kSettingsRecordSize);
  for (TrimmedText field : kTrimmedTexts) MoveToFront(expected, field);
  MoveToFront(expected, kLastImportSource);
  std::fill(expected.begin() + kRecordTaskOnlyFirst, expected.begin() + kRecordTaskOnlyEnd, 0);
  if (written == expected) return true;
  std::fill(expected.begin() + kRecordLastImportSource, expected.end(), uint8_t{' '});
  return written == expected;
}

// Applying a record in the mode of a Task (system fields kept) leaves a record valid in both
// modes when the record was valid for a Task.
void CheckTaskMode(const SettingsRecord& record) {
  if (ValidateSettingsRecord(record, false)) return;
  SystemOptions options;
  ProgrammingParameters parameters;
  ApplySettingsRecord(record, false, options, parameters);
  const SettingsRecord encoded = EncodeSettingsRecord(options, parameters);
  if (ValidateSettingsRecord(encoded, true)) std::abort();
  // Applied once more, the record encoded gives the same bytes again.
  ApplySettingsRecord(encoded, false, options, parameters);
  if (EncodeSettingsRecord(options, parameters).bytes != encoded.bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SettingsRecord raw;
  std::copy_n(data, std::min<size_t>(size, kSettingsRecordSize), raw.bytes.begin());
  CheckTaskMode(raw);

  const std::string path = Directory() + "/CM.SET";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TestSession t;
  Session& session = t.session;
  session.files.drives = ParseDriveMap("c=" + Directory());
  session.run.filesDirectory = "c:\\";
  SettingsRecord record;
  const int status = ReadSetupFile(session, record);
  if (size < kSettingsRecordSize) {
    if (status != 9) std::abort();
    return 0;
  }
  if (status != 0 && status != 10) std::abort();
  if (status == 10) return 0;
  if (!std::equal(record.bytes.begin(), record.bytes.end(), data)) std::abort();
  ApplySetupRecord(session, record, true);
  if (SaveSetupFile(session) != 0) std::abort();
  const std::vector<uint8_t> written = FileBytes(path);
  if (written.size() != kSettingsRecordSize) std::abort();
  if (!WrittenAsExpected(data, written)) std::abort();
  SettingsRecord again;
  if (ReadSetupFile(session, again) != 0) std::abort();
  if (!std::equal(again.bytes.begin(), again.bytes.end(), written.begin())) std::abort();
  TestSession t2;
  t2.session.files.drives = session.files.drives;
  t2.session.run.filesDirectory = session.run.filesDirectory;
  ApplySetupRecord(t2.session, again, true);
  if (SaveSetupFile(t2.session) != 0) std::abort();
  if (FileBytes(path) != written) std::abort();
  CloseAllFiles(session);
  CloseAllFiles(t2.session);
  return 0;
}
