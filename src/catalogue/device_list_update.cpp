// The device list update: the new file, the progress window, the custom section, the list
// from the programmer, and the end that keeps or replaces the device file.
#include "catalogue/device_list_update.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "catalogue/device_file.h"
#include "catalogue/device_file_io.h"
#include "catalogue/device_list_line.h"
#include "catalogue/device_list_writer.h"
#include "link/contact.h"
#include "link/protocol_keys.h"
#include "link/serial_ports.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/toolkit.h"
#include "screen/window_stack.h"
#include "session/help_items.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "text/text_helpers.h"

namespace {

constexpr int16_t kSimulationHelp = help::kNotAllowedInSimulationMode;
constexpr int16_t kNotSupportedHelp = help::kDeviceUploadNotSupported;
constexpr int16_t kUploadFailedHelp = help::kDeviceListUpdateFailed;
constexpr int kValueColour = 10;
constexpr int kCompleteColour = 47;
constexpr int kValueColumn = 27;  // after "Working on ............. " at column 2
constexpr int kNameWidth = 19;
constexpr int kWindowHeight = 11;
constexpr int kNarrowestWindow = 51;
// A list that did not end at its prompt may still be coming: what follows is dropped until
// the line is this long quiet, or for this long at most.
constexpr double kResetQuietSeconds = 0.25;
constexpr double kResetMaxSeconds = 5.0;

// Where the new file goes and what it replaces.
struct NewDeviceFile {
  std::string name;                 // code + ".DEV"
  bool oldFileKept = false;         // a device file existed: a failed update leaves it
  bool inCurrentDirectory = false;  // its own directory could not be written
};

enum class ListEnd { kPrompt, kRefused, kFailed, kReceiveError, kStopped, kWriteError };

struct ListResult {
  ListEnd end = ListEnd::kPrompt;
  int devices = 0;
  bool requested = false;  // "40]" went out: the programmer may still be sending
};

std::string FileAction(const NewDeviceFile& file) {
  return "updating device file " + file.name;
}

// Opens the new file beside the old one; when that directory cannot be written (an
// installed files directory), in the current directory, which is searched first. A failure
// is shown with the first place's reason.
bool OpenNewDeviceFile(Session& session, NewDeviceFile& file) {
  CloseDeviceBytes(session);
  file.name = CatalogueTypeCode(session) + ".DEV";
  file.oldFileKept = !LocateCatalogueFile(session, file.name).empty();
  const std::string path = LocateCatalogueFileForWriting(session, file.name);
  session.catalogue.deviceFilePath = path;
  if (OpenDeviceReplacement(session, path)) return true;
  const std::string reason = session.run.ioErrorText;
  const int16_t help = session.run.helpItem;
  if (path != file.name && OpenDeviceReplacement(session, file.name)) {
    file.inCurrentDirectory = true;
    session.catalogue.deviceFilePath = file.name;
    return true;
  }
  session.run.ioErrorText = reason;
  session.run.helpItem = help;
  ReportCatalogueFileError(session, FileAction(file));
  return false;
}

void ShowValue(Session& session, int row, const std::string& text) {
  WindowPrint(session, kValueColumn, row, kValueColour, text);
  session.console.Present(session.cells);
}

void OpenProgressWindow(Session& session) {
  const int colour = session.screen.dialogColour;
  const std::string text = "Updating device file from " + CatalogueTypeName(session) +
                           "- Version " + session.operations.programmerVersion;
  const int width = std::max(static_cast<int>(text.size()) + 6, kNarrowestWindow);
  OpenCenteredWindow(session, width, kWindowHeight, colour, true);
  WindowTitle(session, "Device List Update");
  WindowPrint(session, 2, 1, colour, text);
  WindowPrint(session, 2, 3, colour, "Working on ............. ");
  WindowPrint(session, 2, 5, colour, "Total devices so far ... ");
  WindowPrint(session, width / 2 - 10, 8, colour, "Press Esc to Cancel");
  WindowPrint(session, kValueColumn, 3, kValueColour, std::string(kNameWidth, ' '));
  ShowPrompt(session, "Uploading device list...");
  ShowValue(session, 5, "0   ");
}

// Hands the writer's records to the file; false (ioErrorText set) when the write failed.
bool Flush(Session& session, DeviceListWriter& writer) {
  const bool written = writer.written.empty() || WriteDeviceRecords(session, writer.written);
  writer.written.clear();
  return written;
}

void WriteCustomSection(Session& session, DeviceListWriter& writer) {
  const std::string name = CatalogueTypeCode(session) + ".CUS";
  session.catalogue.customFilePath = LocateCatalogueFile(session, name);
  if (session.catalogue.customFilePath.empty()) return;
  if (OpenCustomText(session, session.catalogue.customFilePath)) {
    for (std::string line; ReadCustomText(session, line);) WriteCustomLine(writer, line);
  }
  CloseCustomText(session);
  session.run.ioError = kFalse;
}

// Writes one line's record and shows it; false when the write failed.
bool TakeListLine(Session& session, DeviceListWriter& writer, const DeviceListLine& line) {
  WriteListLine(writer, line);
  if (!Flush(session, writer)) return false;
  if (line.kind == DeviceListLineKind::kManufacturer) {
    ShowValue(session, 3, FitText(line.name, kNameWidth));
  } else if (line.kind == DeviceListLineKind::kDevice) {
    ShowValue(session, 5, std::to_string(writer.devices) + "   ");
  }
  return true;
}

ListEnd EndOf(std::string_view lastLine) {
  return lastLine == "?"   ? ListEnd::kRefused
         : lastLine == "F" ? ListEnd::kFailed
                           : ListEnd::kPrompt;
}

// Reads reply lines until the list is over, each written as it comes: at its prompt, "F" or
// "?", after a line holding ">", on a receive error, a failed write or a stop key.
ListEnd ReadList(Session& session, DeviceListWriter& writer) {
  const int port = session.run.programmerPortHandle;
  const int width = session.capabilities.deviceListWidth;
  for (std::string text;;) {
    const int received = ReceiveLine(session, port, text);
    if (received == kReceiveStopped || session.protocol.stopKeyPressed) return ListEnd::kStopped;
    if (received != 0) return ListEnd::kReceiveError;
    const DeviceListLine line = ReadDeviceListLine(text, width);
    if (line.kind == DeviceListLineKind::kEnd) return EndOf(text);
    if (!TakeListLine(session, writer, line)) return ListEnd::kWriteError;
    if (line.endsList) return ListEnd::kPrompt;
    PollKeyboard(session);
    if (session.protocol.stopKeyPressed) return ListEnd::kStopped;
  }
}

// Asks for the list ("40]", sent raw after the port was emptied) and reads it.
ListResult ReceiveList(Session& session, DeviceListWriter& writer) {
  ListResult result;
  const int port = session.run.programmerPortHandle;
  DrainPort(session, port);
  session.protocol.receiveBuffer.clear();
  result.requested = true;
  const bool sent = SendPortText(session, port, "40]\r", false) == 0;
  ResetStopKeys(session);
  result.end = sent ? ReadList(session, writer) : ListEnd::kReceiveError;
  result.devices = writer.devices;
  return result;
}

void ResetListLink(Session& session) {
  DrainPortUntilQuiet(session, session.run.programmerPortHandle, kResetQuietSeconds,
                      kResetMaxSeconds);
  session.protocol.receiveBuffer.clear();
  session.run.programmerContacted = kFalse;  // the next command makes sure it answers again
}

void ReportFailure(Session& session, int16_t help, const std::string& message) {
  session.run.helpItem = help;
  ErrorBox(session, message);
}

// The new file's full name when it went to the current directory instead of its own.
std::string CurrentDirectoryName(Session& session, const NewDeviceFile& file) {
  std::string directory = CatalogueCurrentDirectory(session);
  if (directory.empty()) return file.name;
  if (directory.back() != '\\') directory += '\\';
  return directory + file.name;
}

// The new file replaces the old one and the catalogue is loaded from it.
void Complete(Session& session, const NewDeviceFile& file, int16_t savedHelp) {
  if (!CommitDeviceReplacement(session)) {
    ReportCatalogueFileError(session, FileAction(file));
    return;
  }
  (void)LoadDeviceFile(session, true);
  session.run.helpItem = savedHelp;
  std::string message = "Device update complete";
  if (file.inCurrentDirectory) message += "\rWritten to " + CurrentDirectoryName(session, file);
  MessageBox(session, "", message, "< OK >", kCompleteColour, kCompleteColour);
}

// Every end but a good one throws the new file away; the old one and the loaded catalogue
// stay as they were.
void Finish(Session& session, const NewDeviceFile& file, const ListResult& result,
            int16_t savedHelp) {
  ShowHelpMarker(session);
  const bool good = result.end == ListEnd::kPrompt && result.devices > 0;
  if (good) {
    Complete(session, file, savedHelp);
    return;
  }
  const std::string reason = session.run.ioErrorText;
  CloseDeviceBytes(session);
  switch (result.end) {
    case ListEnd::kRefused:
      ReportFailure(session, kNotSupportedHelp, "Device upload not supported");
      return;
    case ListEnd::kWriteError:
      if (result.requested) ResetListLink(session);
      session.run.ioErrorText = reason;
      ReportCatalogueFileError(session, FileAction(file));
      return;
    case ListEnd::kStopped:
      // The end rules are taken in order: a stop before any device is a failed upload.
      if (result.devices > 0) {
        ResetListLink(session);
        ReportFailure(session, kUploadFailedHelp,
                      file.oldFileKept ? "Update cancelled- device file unchanged"
                                       : "Update cancelled- device file deleted");
        return;
      }
      break;
    default:
      break;
  }
  ResetListLink(session);
  ReportFailure(session, kUploadFailedHelp, "Error uploading device data");
}

}  // namespace

void UpdateDeviceList(Session& session, ConfigurationInquiry askConfiguration) {
  if (session.run.simulationMode != kFalse) {
    ReportFailure(session, kSimulationHelp, std::string(SIMULATION_REFUSAL));
    return;
  }
  // The new file is made first: with no place for it, nothing is sent to the programmer.
  NewDeviceFile file;
  if (!OpenNewDeviceFile(session, file)) return;
  ContactProgrammer(session, 0);
  if (session.run.programmerContacted == kFalse || askConfiguration(session) != 0) {
    CloseDeviceBytes(session);
    return;
  }
  DeviceListWriter writer;
  WriteVersionRecord(writer, session.operations.programmerVersion);
  OpenProgressWindow(session);
  WriteCustomSection(session, writer);
  HideHelpMarker(session);
  const int16_t savedHelp = session.run.helpItem;
  session.run.helpItem = -1;
  ListResult result;
  if (!Flush(session, writer)) {
    result.end = ListEnd::kWriteError;
  } else {
    result = ReceiveList(session, writer);
  }
  Finish(session, file, result, savedHelp);
  CloseWindow(session);
}
