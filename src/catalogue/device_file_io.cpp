// TEMPORARY stand-in for the file access layer (not to be landed).
#include "catalogue/device_file_io.h"

#include <sys/stat.h>

#include <cstdio>

#include "link/protocol_keys.h"
#include "shell/session.h"

namespace {
std::FILE* deviceFile = nullptr;
std::FILE* textFile = nullptr;
bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::string CatalogueTypeCode(const Session& session) {
  return ProgrammerTypeCode(session.tables, session.options.programmerType);
}
std::string CatalogueTypeName(const Session& session) {
  return ProgrammerTypeName(session.tables, session.options.programmerType);
}
std::string LocateCatalogueFile(Session& session, const std::string& name) {
  if (Exists(name)) return name;
  if (Exists(session.run.filesDirectory + name)) return session.run.filesDirectory + name;
  return "";
}
bool OpenDeviceBytes(Session& session, const std::string& path) {
  deviceFile = std::fopen(path.c_str(), "rb");
  session.run.ioError = deviceFile ? kFalse : kTrue;
  if (!deviceFile) session.run.ioErrorText = "File Not Found";
  return deviceFile != nullptr;
}
std::size_t ReadDeviceBytes(Session& session, uint8_t* d, std::size_t n) {
  session.run.ioError = kFalse;
  if (!deviceFile) {
    session.run.ioError = kTrue;
    session.run.ioErrorText = "Bad File Number";
    return 0;
  }
  return std::fread(d, 1, n, deviceFile);
}
void SeekDeviceBytes(Session& session, int32_t position) {
  session.run.ioError = kFalse;
  if (deviceFile) std::fseek(deviceFile, position - 1, SEEK_SET);
}
void CloseDeviceBytes(Session& session) {
  session.run.ioError = kFalse;
  if (deviceFile) std::fclose(deviceFile);
  deviceFile = nullptr;
}
bool OpenCustomText(Session& session, const std::string& path) {
  textFile = std::fopen(path.c_str(), "r");
  session.run.ioError = textFile ? kFalse : kTrue;
  return textFile != nullptr;
}
bool ReadCustomText(Session&, std::string& line) {
  if (!textFile) return false;
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(textFile)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  return any;
}
void CloseCustomText(Session&) {
  if (textFile) std::fclose(textFile);
  textFile = nullptr;
}
void ShowCataloguePrompt(Session&, const std::string&) {}
void ResetListingKeys(Session& session) {
  ResetStopKeys(session);
}
void PollListingKeys(Session& session) {
  PollKeyboard(session);
}
