// Fetching and offering the programmer's algorithm device lists.
#include "catalogue/algorithm_list.h"

#include <algorithm>

#include "catalogue/device_record.h"
#include "link/contact.h"
#include "link/protocol.h"
#include "link/serial_ports.h"
#include "screen/boxes.h"
#include "screen/input_dialogs.h"
#include "screen/status_line.h"
#include "session/help_items.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "text/text_helpers.h"

namespace {

// Both flag commands of PickAlgorithmDevice, the one before the list and the one after it, are
// sent with this same reply time.
constexpr double kFlagReplySeconds = 2.0;
constexpr int16_t kSimulationHelp = help::kNotAllowedInSimulationMode;
constexpr int16_t kNotSupportedHelp = help::kNotSupported;

// An 8-character code carries the six digits of the catalogue in characters 2-4 and 6-8.
std::string CodeOf(std::string_view text, int width) {
  // A negative width is raised to 0 and gives an empty code; cast unchanged it would become a huge
  // length and keep the whole text. A text shorter than the width is taken whole.
  std::string code(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  // "01234567" becomes "123" + "567" = "123567". Codes of other lengths pass unchanged.
  if (code.size() == 8) code = code.substr(1, 3) + code.substr(5, 3);
  return code;
}

// What one upload left behind. When receiveError is false, lastLine is the line that ended the
// list, and OfferList reads from it why the list ended.
struct ListReply {
  AlgorithmListReader reader;
  std::string lastLine;
  bool receiveError = false;
};

ListReply ReceiveAlgorithmList(Session& session, const std::string& title) {
  ListReply reply;
  reply.reader.codeWidth = session.capabilities.deviceListWidth;
  const int port = session.run.programmerPortHandle;
  DrainPort(session, port);
  // Bytes left from an earlier exchange would otherwise be read as lines of this list.
  session.protocol.receiveBuffer.clear();
  ShowPrompt(session, "Uploading " + title + " device list...");
  if (SendPortText(session, port, "40]\r", false) != 0) {
    reply.receiveError = true;
    return reply;
  }
  for (;;) {
    if (ReceiveLine(session, port, reply.lastLine) != 0) {
      reply.receiveError = true;
      break;
    }
    // Tested before parsing, so the closing line never reaches the reader but stays in lastLine.
    if (EndsAlgorithmList(reply.lastLine)) break;
    ReadAlgorithmListLine(reply.reader, reply.lastLine);
  }
  return reply;
}

PickedDevice OfferList(Session& session, const std::string& title, int listNumber,
                       const ListReply& reply) {
  // "?" is tested ahead of the empty list, which it would also be, so that the user hears "not
  // supported" and not "none found".
  if (reply.lastLine == "?") {
    session.run.helpItem = kNotSupportedHelp;
    ErrorBox(session, title + " not supported");
    return {};
  }
  if (reply.receiveError) {
    DrainPort(session, session.run.programmerPortHandle);
    session.protocol.receiveBuffer.clear();
    return {};
  }
  const std::vector<AlgorithmDevice>& devices = reply.reader.devices;
  if (devices.empty() || reply.lastLine == "F") {
    // List 1 gives help item 578 and list 2 gives 579; the dialog below uses 821 and 822 in the
    // same way.
    session.run.helpItem = static_cast<int16_t>(listNumber + 577);
    ErrorBox(session, "No " + title + " found");
    return {};
  }
  session.run.helpItem = static_cast<int16_t>(listNumber + 820);
  std::vector<std::string> names;
  for (const AlgorithmDevice& device : devices) names.push_back(device.name);
  const ListChoice choice = ListDialog(session, title, 10, session.screen.dialogColour,
                                       session.screen.listColour, "< Cancel >", names, {}, 1);
  // The dialog counts from 1, so index 1 is devices[0]; the range is checked before the
  // subtraction.
  if (choice.status != 0 || choice.index < 1 || choice.index > static_cast<int>(devices.size())) {
    return {};
  }
  const AlgorithmDevice& picked = devices[static_cast<std::size_t>(choice.index - 1)];
  return {picked.name, picked.code};
}

}  // namespace

bool EndsAlgorithmList(std::string_view line) {
  // ">" counts anywhere in the line, but "F" and "?" only as the whole line, so a device name
  // containing an F does not end the list.
  return line.find('>') != std::string_view::npos || line == "F" || line == "?";
}

void ReadAlgorithmListLine(AlgorithmListReader& reader, std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || colon < 2) return;
  const std::string_view before = line.substr(0, colon);
  const std::string_view after = line.substr(colon + 1);
  // Exactly three characters after the colon mark a manufacturer line. Its name is kept in the
  // reader and put before each device that follows, until the next such line.
  if (after.size() == 3) {
    reader.manufacturer = SectionNameOf(before);
    return;
  }
  AlgorithmDevice device{reader.manufacturer + " " + StoredDeviceName(before),
                         CodeOf(after, reader.codeWidth)};
  // The 51st device replaces the 50th, so the vector stays at 50 and back() always has an element
  // here.
  if (static_cast<int>(reader.devices.size()) < kAlgorithmListLimit) {
    reader.devices.push_back(std::move(device));
  } else {
    reader.devices.back() = std::move(device);
  }
}

PickedDevice PickAlgorithmDevice(Session& session, const std::string& title, int listNumber) {
  if (session.run.simulationMode != kFalse) {
    session.run.helpItem = kSimulationHelp;
    ErrorBox(session, std::string(SIMULATION_REFUSAL));
    return {};
  }
  ContactProgrammer(session, 0);
  if (session.run.programmerContacted == kFalse) return {};
  const std::string description = UpperCase(title) + " ENABLE FLAG";
  // List 1 is enabled with "14D]" and list 2 with "24D]". The list is requested only if this
  // command succeeds.
  const ExchangeResult enable = SendProgrammerCommand(session, std::to_string(listNumber) + "4D]",
                                                      true, kFlagReplySeconds, false, description);
  if (enable.error != kExchangeOk) return {};
  const ListReply reply = ReceiveAlgorithmList(session, title);
  const PickedDevice picked = OfferList(session, title, listNumber, reply);
  (void)SendProgrammerCommand(session, "04D]", true, kFlagReplySeconds, false, description);
  return picked;
}
