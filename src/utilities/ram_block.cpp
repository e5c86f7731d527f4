// The block transfers of the RAM editor. Flow control is off while a block arrives, since
// 0x11 and 0x13 are data in it.
#include "utilities/ram_block.h"

#include <algorithm>
#include <string>

#include "link/command_catalogue.h"
#include "link/protocol.h"
#include "link/protocol_keys.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "screen/boxes.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/hex_text.h"

namespace {

constexpr int kBlockHelp = help::kRAMDataError;
// A block takes well under a second at 9600 baud; the programmer may pause before it starts.
constexpr double kQuietSeconds = 10;
constexpr double kLongestSeconds = 60;
constexpr double kWriteSeconds = 10;
constexpr std::string_view kWriteName = "BINARY DATA BLOCK";

bool Simulating(const Session& session) {
  return session.run.simulationMode != kFalse;
}

std::string AddressText(uint32_t address) {
  return HexText(address, 6);
}

struct SavedFlowControl {
  bool on = false;
  int low = 0, high = 0, xon = 0, xoff = 0;
};

SavedFlowControl SuspendFlowControl(LinkState& link, int port) {
  SavedFlowControl saved;
  if (port < 1 || port > static_cast<int>(link.ports.size())) return saved;
  const KitPort& p = link.ports[static_cast<std::size_t>(port - 1)];
  saved = {p.flowControl, p.xonPercent, p.xoffPercent, p.xonChar, p.xoffChar};
  KitFlowControlOff(link, port);
  return saved;
}

void RestoreFlowControl(LinkState& link, int port, const SavedFlowControl& saved) {
  if (saved.on) KitFlowControlOn(link, port, saved.low, saved.high, saved.xon, saved.xoff);
}

// Reads the stream until it ends: 0, kExchangeTimeout or kExchangeLineError.
int ReceiveBlock(Session& session, int port, BlockStreamParser& parser) {
  const double started = session.clock.MonotonicSeconds();
  double lastByte = started;
  for (;;) {
    std::string bytes;
    if (ReceivePortText(session, port, PortBytesWaiting(session, port), bytes) != 0) {
      return kExchangeLineError;
    }
    double now = session.clock.MonotonicSeconds();
    if (!bytes.empty()) lastByte = now;
    FeedBlockStream(parser, bytes);
    if (BlockStreamDone(parser)) return kExchangeOk;
    double left = std::min(lastByte + kQuietSeconds, started + kLongestSeconds) - now;
    if (left <= 0) return kExchangeTimeout;
    PollKeyboard(session);  // keys typed meanwhile would end every wait at once
    if (!session.console.KeyWaiting()) (void)session.console.Mouse();
    session.console.Present(session.cells);
    if (PortBytesWaiting(session, port) > 0) continue;
    WaitForPortInput(session, left);
  }
}

// 00, the count as four digit bytes, FF, the data, 00 00, the 16-bit sum high byte first.
std::string WriteFrame(const RamBlock& buffer) {
  std::string frame(1, '\0');
  for (int shift = 12; shift >= 0; shift -= 4) {
    frame += static_cast<char>((kRamBlockSize >> shift) & 0x0F);
  }
  frame += '\xFF';
  uint16_t sum = 0;
  for (uint8_t b : buffer) {
    frame += static_cast<char>(b);
    sum = static_cast<uint16_t>(sum + b);
  }
  frame += std::string(2, '\0');
  frame += static_cast<char>(sum >> 8);
  frame += static_cast<char>(sum & 0xFF);
  return frame;
}

void BlockError(Session& session, const std::string& text) {
  session.run.helpItem = kBlockHelp;
  ErrorBox(session, text);
}

}  // namespace

int ReadRamBlock(Session& session, uint32_t address, RamBlock& buffer) {
  if (Simulating(session)) {
    buffer.fill(0);
    return kExchangeOk;
  }
  int error = SendCatalogueCommand(session, cmd::kBeginAddress, AddressText(address)).error;
  if (error == kExchangeOk) {
    error = SendCatalogueCommand(session, cmd::kBlockSize, HexText(kRamBlockSize, 1)).error;
  }
  if (error != kExchangeOk) return error;
  int port = session.run.programmerPortHandle;
  SavedFlowControl saved = SuspendFlowControl(session.link, port);
  KitFlush(session.link, port, kFlushReceive);
  BlockStreamParser parser;
  error = SendPortText(session, port, "O\r", false) != 0 ? kExchangeLineError
                                                         : ReceiveBlock(session, port, parser);
  RestoreFlowControl(session.link, port, saved);
  if (error == kExchangeTimeout) {
    BlockError(session, "Timeout receiving binary data (is this a memory device?)");
    return kExchangeTimeout;
  }
  if (error != kExchangeOk) return kExchangeLineError;
  if (!BlockStreamGood(parser)) {
    BlockError(session, "Sumcheck error loading data block");
    return kExchangeLineError;
  }
  buffer = parser.data;
  return kExchangeOk;
}

int WriteRamBlock(Session& session, uint32_t address, const RamBlock& buffer) {
  if (Simulating(session)) return kExchangeOk;
  int error = SendCatalogueCommand(session, cmd::kBeginAddress, AddressText(address)).error;
  if (error != kExchangeOk) return error;
  // "I" and the frame go as one exchange, so the flush before it cannot drop the "I".
  std::string command = "I\r" + WriteFrame(buffer);
  return SendProgrammerCommand(session, command, false, kWriteSeconds, false, kWriteName).error;
}
