#include "support/fake_serial_device.h"

#include <algorithm>

#include "link/serial_ports.h"
#include "session/session.h"

class FakeSerialDevice : public SerialDevice {
 public:
  explicit FakeSerialDevice(FakeSerialPeer& peer) : peer_(peer) {}
  ~FakeSerialDevice() override { Close(); }

  SerialOpenResult Open(const std::string& path, const SerialLineSettings& settings) override {
    peer_.openedPaths.push_back(path);
    if (peer_.openResult.error != SerialOpenError::kNone) return peer_.openResult;
    if (peer_.refuseSettings) return {SerialOpenError::kBadSettings, 0, {}};
    open_ = true;
    peer_.isOpen = true;
    peer_.vanished = false;
    ++peer_.opens;
    peer_.configured.push_back(settings);
    return {};
  }
  bool Configure(const SerialLineSettings& settings) override {
    if (!open_ || peer_.refuseSettings) return false;
    peer_.configured.push_back(settings);
    return true;
  }
  long Read(std::span<uint8_t> out) override {
    if (!open_ || peer_.vanished) return -1;
    return peer_.Read(out);
  }
  long Write(std::span<const uint8_t> bytes) override {
    if (!open_ || peer_.vanished) return -1;
    size_t n = bytes.size();
    if (peer_.writeLimit >= 0) n = std::min(n, static_cast<size_t>(peer_.writeLimit));
    if (peer_.modelLine) return static_cast<long>(peer_.Queue(bytes.first(n)));
    peer_.Wrote(std::string(bytes.begin(), bytes.begin() + static_cast<long>(n)));
    return static_cast<long>(n);
  }
  bool WaitWritable(double maxSeconds) override {
    if (!open_ || peer_.vanished || peer_.writeLimit == 0) return false;
    return !peer_.modelLine || peer_.RunLineUntilBelow(peer_.systemQueueBytes, maxSeconds);
  }
  bool WaitOutputBelow(size_t bytes, double maxSeconds) override {
    if (!open_ || peer_.vanished) return false;
    return !peer_.modelLine || peer_.RunLineUntilBelow(bytes, maxSeconds);
  }
  long OutputQueued() override {
    if (!open_ || !peer_.modelLine) return -1;
    return static_cast<long>(peer_.OutputQueued());
  }
  void Discard(bool receive, bool transmit) override {
    if (receive) peer_.Discard();
    if (transmit) peer_.outputQueue_.clear();
  }
  bool SetBreak(bool on) override {
    if (!open_ || peer_.vanished) return false;
    peer_.breaks.push_back(on);
    peer_.breakOn = on;
    return true;
  }
  int ModemStatus() override { return open_ ? peer_.modemStatus : 0; }
  SerialLineCounts LineCounts() override { return peer_.counts; }
  int PollFd() const override { return -1; }
  void Close() override {
    if (!open_) return;
    open_ = false;
    peer_.isOpen = false;
    ++peer_.closes;
  }

 private:
  FakeSerialPeer& peer_;
  bool open_ = false;
};

void FakeSerialPeer::Attach(LinkState& link) {
  link.makeDevice = Factory();
  link.deviceExists = [this](const std::string& path) {
    return presentPaths.empty() ||
           std::find(presentPaths.begin(), presentPaths.end(), path) != presentPaths.end();
  };
}

std::function<std::unique_ptr<SerialDevice>(const std::string&)> FakeSerialPeer::Factory() {
  return [this](const std::string&) { return std::make_unique<FakeSerialDevice>(*this); };
}

void FakeSerialPeer::Schedule(const std::string& bytes, const FakeReplyOptions& options) {
  int chunks = std::max(1, std::min(options.chunks, static_cast<int>(bytes.size())));
  size_t size = bytes.size() / static_cast<size_t>(chunks);
  size_t from = 0;
  double at = Now() + options.delay;
  for (int i = 0; i < chunks; ++i) {
    size_t n = i == chunks - 1 ? bytes.size() - from : size;
    deliveries_.push_back(Delivery{at, bytes.substr(from, n)});
    from += n;
    at += options.spacing;
  }
  std::stable_sort(deliveries_.begin(), deliveries_.end(),
                   [](const Delivery& a, const Delivery& b) { return a.at < b.at; });
}

void FakeSerialPeer::Send(const std::string& bytes, FakeReplyOptions options) {
  Schedule(bytes, options);
}

void FakeSerialPeer::Reply(const std::string& trigger, const std::string& bytes,
                           FakeReplyOptions options) {
  rules_.push_back(Rule{trigger, bytes, options});
  Wrote("");  // a trigger already written counts
}

void FakeSerialPeer::Wrote(const std::string& bytes) {
  written += bytes;
  bool matched = true;
  while (matched) {
    matched = false;
    for (Rule& rule : rules_) {
      if (rule.used) continue;
      size_t at = written.find(rule.trigger, matchFrom_);
      if (at == std::string::npos) continue;
      matchFrom_ = at + rule.trigger.size();
      rule.used = !rule.options.repeat;
      if (rule.options.hangUp) vanished = true;
      Schedule(rule.bytes, rule.options);
      matched = !rule.trigger.empty();
      break;
    }
  }
}

long FakeSerialPeer::Read(std::span<uint8_t> out) {
  Transmit();  // what reached the peer by now may have triggered an answer
  if (deliveries_.empty() || deliveries_.front().at > Now()) return 0;
  Delivery& d = deliveries_.front();
  size_t n = std::min(out.size(), d.bytes.size());
  std::copy_n(d.bytes.begin(), n, out.begin());
  d.bytes.erase(0, n);
  if (d.bytes.empty()) deliveries_.pop_front();
  return static_cast<long>(n);
}

void FakeSerialPeer::Discard() {
  while (!deliveries_.empty() && deliveries_.front().at <= Now()) {
    discarded += deliveries_.front().bytes;
    deliveries_.pop_front();
  }
}

double FakeSerialPeer::CharacterSeconds() const {
  const SerialLineSettings line = configured.empty() ? SerialLineSettings{} : configured.back();
  const int bits = 1 + line.dataBits + (line.parity == 'N' ? 0 : 1) + line.stopBits;
  return static_cast<double>(bits) / static_cast<double>(line.baud);
}

size_t FakeSerialPeer::Queue(std::span<const uint8_t> bytes) {
  Transmit();
  const size_t room = systemQueueBytes - std::min(systemQueueBytes, outputQueue_.size());
  const size_t n = std::min(room, bytes.size());
  double at = outputQueue_.empty() ? Now() : outputQueue_.back().leavesAt;
  for (size_t i = 0; i < n; ++i) {
    at += CharacterSeconds();
    outputQueue_.push_back(QueuedByte{at, static_cast<char>(bytes[i])});
  }
  return n;
}

void FakeSerialPeer::Transmit() {
  std::string sent;
  while (!outputQueue_.empty() && outputQueue_.front().leavesAt <= Now()) {
    sent += outputQueue_.front().byte;
    lastByteLeftAt = outputQueue_.front().leavesAt;
    leftAt.push_back(lastByteLeftAt);
    outputQueue_.pop_front();
  }
  if (!sent.empty()) Wrote(sent);
}

size_t FakeSerialPeer::OutputQueued() {
  Transmit();
  return outputQueue_.size();
}

bool FakeSerialPeer::RunLineUntilBelow(size_t bytes, double maxSeconds) {
  if (OutputQueued() < bytes) return true;
  if (bytes == 0) {  // never fewer than none
    if (clock_) clock_->Advance(maxSeconds);
    return false;
  }
  // The queue is below `bytes` once the byte at this position has left.
  const double at = outputQueue_[outputQueue_.size() - bytes].leavesAt;
  const bool inTime = at - Now() <= maxSeconds;
  if (clock_) clock_->Advance(inTime ? at - Now() : maxSeconds);
  Transmit();
  return inTime;
}

size_t FakeSerialPeer::PendingBytes() const {
  size_t n = 0;
  for (const Delivery& d : deliveries_) n += d.bytes.size();
  return n;
}

int OpenFakeProgrammerPort(Session& session, FakeSerialPeer& peer) {
  peer.Attach(session.link);
  InitSerialPorts(session);
  return OpenSerialPort(session, kPortKindProgrammer, session.options.programmerPortSettings);
}
