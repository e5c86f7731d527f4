// Pacing of the record stream on the programmer's XON/XOFF, the file read piece by piece, and
// the end of every conversion: the trailer with its status.
#include "transfer/convert_and_send.h"

#include <algorithm>
#include <array>
#include <vector>

#include "session/protocol_state.h"
#include "transfer/load_converter.h"

namespace {

// Short sleeps while waiting, so that Esc and the programmer's bytes are seen at once.
constexpr double kWaitSliceSeconds = 0.05;

struct PacedSender {
  ConvertPort& port;
  bool held = true;  // no XON yet, or an XOFF since the last one
};

// Reads what the programmer sent: XOFF holds the stream until XON; other bytes are dropped.
void TakeReceived(PacedSender& s) {
  for (int b = s.port.ReceiveByte(); b >= 0; b = s.port.ReceiveByte()) {
    if (b == kXoff) s.held = true;
    if (b == kXon) s.held = false;
  }
}

// One pass of a wait: kConvertOk to go on waiting, or the status that ends the conversion.
int WaitStep(PacedSender& s, double since) {
  for (int key = s.port.TakeKey(); key != 0; key = s.port.TakeKey()) {
    if (key == kKeyEsc) return kConvertEscape;
  }
  const double waited = s.port.Seconds() - since;
  if (waited > kConvertWaitSeconds) return kConvertNoXon;
  s.port.Wait(std::min(kWaitSliceSeconds, kConvertWaitSeconds - waited + 0.001));
  return kConvertOk;
}

// Sends every byte, pausing while held; a status when the programmer or the line stops it.
int SendPaced(PacedSender& s, std::span<const uint8_t> bytes) {
  double stalledSince = s.port.Seconds();
  bool stalled = false;
  while (!bytes.empty()) {
    TakeReceived(s);
    if (s.held) {
      const double since = s.port.Seconds();
      while (s.held) {
        if (int status = WaitStep(s, since); status != kConvertOk) return status;
        TakeReceived(s);
      }
      stalled = false;
      continue;
    }
    const long taken = s.port.SendBytes(bytes);
    if (taken < 0) return kConvertNoXon;  // the line has gone: nothing will take the stream
    if (taken > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(taken));
      stalled = false;
      continue;
    }
    if (!stalled) stalledSince = s.port.Seconds();
    stalled = true;
    if (int status = WaitStep(s, stalledSince); status != kConvertOk) return status;
  }
  return kConvertOk;
}

// After a wait gave up, the trailer goes out as far as the line takes it at once.
void SendUnpaced(ConvertPort& port, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const long taken = port.SendBytes(bytes);
    if (taken <= 0) return;
    bytes = bytes.subspan(static_cast<std::size_t>(taken));
  }
}

// Reads and converts the file, sending the stream as it grows; the status it ended with.
int ConvertFile(ConvertPort& port, LoadConverter& c, PacedSender& out, int64_t fileLength,
                bool& senderFailed) {
  std::array<uint8_t, kConvertPieceBytes> piece{};
  int64_t done = 0;
  while (!c.dataEnded) {
    const long got = port.ReadFile(piece);
    if (got < 0) return kConvertReadError;
    if (got == 0) return EndConversionAtEndOfFile(c);
    done += got;
    port.Progress(done, fileLength);
    if (port.TakeKey() == kKeyEsc) return kConvertEscape;
    const int status = FeedConversion(c, std::span(piece).first(static_cast<std::size_t>(got)));
    // Records completed before a fault in the piece went out as they were gathered.
    const int sent = SendPaced(out, c.gatherer.out);
    c.gatherer.out.clear();
    if (sent != kConvertOk) {
      senderFailed = true;
      return status != kConvertOk ? status : sent;
    }
    if (status != kConvertOk) return status;
  }
  return kConvertOk;
}

}  // namespace

int ConvertAndSend(ConvertPort& port, int format, int64_t fileLength,
                   const ConvertOptions& options) {
  LoadConverter c;
  if (!StartConversion(c, format)) return kConvertBadFraming;
  PacedSender out{port, options.waitForFirstXon};
  bool senderFailed = false;
  int status = SendPaced(out, c.gatherer.out);
  if (status != kConvertOk) {
    // No XON came for the start byte: it goes out with the trailer, so the programmer still
    // gets a whole stream that says why nothing followed.
    senderFailed = true;
  } else {
    c.gatherer.out.clear();
    status = ConvertFile(port, c, out, fileLength, senderFailed);
  }
  FinishStream(c, status);
  if (senderFailed || status == kConvertEscape) {
    SendUnpaced(port, c.gatherer.out);
    return status;
  }
  const int sent = SendPaced(out, c.gatherer.out);
  if (sent == kConvertOk || status != kConvertOk) return status;
  // The data went out but its end did not: the programmer has not got a whole load.
  return sent;
}
