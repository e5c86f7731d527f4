// A scripted serial peer: the devices it makes record what the program writes and the breaks
// it sends, and answer with scripted bytes, optionally only after a write containing some
// text, in several chunks, or at a later fake-clock time; line errors and a vanishing device
// on demand.
//
//   FakeSerialPeer peer{&t.clock};
//   peer.Attach(t.session.link);                 // both COM1 and COM2 talk to this peer
//   peer.Reply("X\r", "21>\r\n");                // once the program has written "X\r"
//   peer.Reply("B\r", ">\r\n", {.delay = 2.0, .chunks = 2});
//
// Bytes already delivered when the program flushes its receive buffer are thrown away, as a
// real port would; script answers with Reply (triggered by a write) rather than Send when the
// program flushes before sending.
//
// With modelLine set, what the program writes first waits in the system's output queue, which
// sends a byte per character time of the line settings on the fake clock: `written` and the
// triggers see bytes only as they leave it (call Transmit before looking), and the queue
// goes on draining whatever the program does, as a serial port's does after an XOFF.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial_device.h"
#include "session/link_state.h"
#include "support/fake_clock.h"

struct FakeReplyOptions {
  double delay = 0;     // seconds on the fake clock after the trigger (or after now for Send)
  int chunks = 1;       // split into this many pieces, one per read of the device
  double spacing = 0;   // seconds between the pieces
  bool repeat = false;  // Reply only: answer every time the trigger text is written
  bool hangUp = false;  // Reply only: the line goes away when the trigger is written
};

class FakeSerialPeer {
 public:
  explicit FakeSerialPeer(FakeClock* clock = nullptr) : clock_(clock) {}
  FakeSerialPeer(const FakeSerialPeer&) = delete;
  FakeSerialPeer& operator=(const FakeSerialPeer&) = delete;

  // Makes the kit's ports of this link use devices attached to this peer.
  void Attach(LinkState& link);
  std::function<std::unique_ptr<SerialDevice>(const std::string& path)> Factory();

  // Bytes the device delivers without waiting for a write.
  void Send(const std::string& bytes, FakeReplyOptions options = {});
  // Bytes delivered once the program has written text containing `trigger`. Triggers are
  // looked for in what was written since the last trigger matched, first rule first.
  void Reply(const std::string& trigger, const std::string& bytes, FakeReplyOptions options = {});
  // Raises the device's error counters, as the UART would on bad bytes.
  void Overrun() { ++counts.overrun; }
  void ParityError() { ++counts.parity; }
  void FramingError() { ++counts.framing; }
  void SystemQueueOverrun() { ++counts.bufferOverrun; }
  // From now on reads and writes fail as on an unplugged adapter.
  void Vanish() { vanished = true; }
  // Bytes delivered and not yet read.
  size_t PendingBytes() const;
  // With modelLine: moves the bytes whose time on the line has come into `written`.
  void Transmit();
  // With modelLine: bytes still in the system's output queue.
  size_t OutputQueued();

  // What the program did.
  std::string written;
  std::vector<bool> breaks;  // every SetBreak call in order: true on, false off
  bool breakOn = false;
  std::vector<std::string> openedPaths;
  std::vector<SerialLineSettings> configured;  // at open and every change
  int opens = 0;
  int closes = 0;
  bool isOpen = false;
  std::string discarded;  // delivered bytes thrown away by a flush

  // How the device behaves.
  SerialOpenResult openResult{};  // set an error to make the next opens fail
  bool refuseSettings = false;
  std::vector<std::string> presentPaths;  // empty: every name exists
  long writeLimit = -1;                   // bytes taken per write, -1 unlimited, 0 stalls the line
  int modemStatus = kModemCts | kModemDsr;
  SerialLineCounts counts{};
  bool vanished = false;
  bool modelLine = false;          // needs the clock
  double lastByteLeftAt = 0;       // with modelLine: when the last byte left the queue
  std::vector<double> leftAt;      // with modelLine: when each byte of `written` left it
  size_t systemQueueBytes = 4096;  // what the modelled output queue holds at most

 private:
  friend class FakeSerialDevice;
  struct Delivery {
    double at;
    std::string bytes;
  };
  struct Rule {
    std::string trigger;
    std::string bytes;
    FakeReplyOptions options;
    bool used = false;
  };
  double Now() const { return clock_ ? clock_->MonotonicSeconds() : 0.0; }
  void Schedule(const std::string& bytes, const FakeReplyOptions& options);
  void Wrote(const std::string& bytes);
  long Read(std::span<uint8_t> out);
  void Discard();
  // The modelled output queue: takes what fits, returns the count.
  size_t Queue(std::span<const uint8_t> bytes);
  // Lets the fake clock run until fewer than `bytes` wait in the queue, at most maxSeconds.
  bool RunLineUntilBelow(size_t bytes, double maxSeconds);
  double CharacterSeconds() const;
  struct QueuedByte {
    double leavesAt;
    char byte;
  };
  std::deque<QueuedByte> outputQueue_;

  FakeClock* clock_;
  std::deque<Delivery> deliveries_;
  std::vector<Rule> rules_;
  size_t matchFrom_ = 0;
};

struct Session;
// Attaches the peer to the session's kit, initialises the ports for the programmer port
// settings and opens the programmer port (COM1 by default): the state a contacted
// programmer's exchanges start from. Returns OpenSerialPort's result.
int OpenFakeProgrammerPort(Session& session, FakeSerialPeer& peer);
