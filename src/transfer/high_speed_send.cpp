// The conversion's port onto the session: file layer, serial kit, console and clock.
#include "transfer/high_speed_send.h"

#include "files/file_access.h"
#include "link/serial_kit.h"
#include "session/session.h"
#include "transfer/convert_and_send.h"

namespace {

// How long one write may wait for the line to take more, so that the programmer's XOFF and
// the keyboard are looked at between writes.
constexpr double kWriteWaitSeconds = 0.01;

class SessionConvertPort : public ConvertPort {
 public:
  SessionConvertPort(Session& session, int port, int fileNumber, const ConvertProgress& progress)
      : session_(session), port_(port), fileNumber_(fileNumber), progress_(progress) {}

  long ReadFile(std::span<uint8_t> out) override {
    const int32_t got = ReadBlock(session_, fileNumber_, static_cast<int32_t>(out.size()), out);
    return session_.run.ioError != kFalse ? -1 : got;
  }
  int ReceiveByte() override {
    const KitByte b = KitReadByte(session_.link, port_);
    return b.taken ? b.byte : -1;
  }
  long SendBytes(std::span<const uint8_t> bytes) override {
    const long sent = KitWriteSome(session_.link, port_, bytes, kWriteWaitSeconds);
    return sent < 0 ? -1 : sent;
  }
  int TakeKey() override { return session_.console.KeyWaiting() ? session_.console.ReadKey() : 0; }
  double Seconds() override { return session_.clock.MonotonicSeconds(); }
  void Wait(double maxSeconds) override {
    const std::vector<int> fds = KitWaitFds(session_.link);
    session_.console.WaitForInput(KitWaitSeconds(session_.link, maxSeconds), fds);
  }
  void Progress(int64_t done, int64_t total) override {
    if (progress_) progress_(done, total);
  }

 private:
  Session& session_;
  int port_;
  int fileNumber_;
  const ConvertProgress& progress_;
};

}  // namespace

int ConvertAndSend(Session& session, int port, int format, int fileNumber, int32_t fileLength,
                   const ConvertProgress& progress) {
  SessionConvertPort convertPort(session, port, fileNumber, progress);
  // A read error is the caller's to report, once the line is back to its own settings.
  const Flag quiet = session.run.ioErrorsQuiet;
  session.run.ioErrorsQuiet = kTrue;
  const int status = ConvertAndSend(convertPort, format, fileLength);
  session.run.ioErrorsQuiet = quiet;
  return status;
}
