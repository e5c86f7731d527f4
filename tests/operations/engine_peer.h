// A serial device whose other end is the programmer emulator's engine, answering at once on
// the fake clock: the program's exchanges meet a whole programmer of any type, and the
// commands it took are read back from the engine's record.
//
//   EnginePeer peer(10);                      // an Omnix Gangset
//   AttachEnginePeer(t.session, peer);
//   ... run the program ...
//   peer.Commands();                          // {"X", "01]", "108]", ...}
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "engine.h"
#include "link/serial_kit.h"
#include "link/serial_ports.h"
#include "platform/serial_device.h"
#include "session/session.h"

class EnginePeer {
 public:
  explicit EnginePeer(int type, std::vector<emu::FailRule> failures = {}) {
    emu::EngineConfig config;
    config.model = emu::FindModel(type);
    config.devices = emu::BuiltInDevices();
    config.failures = std::move(failures);
    engine = emu::MakeEngine(std::move(config));
  }
  // Every command the engine took, in order.
  std::vector<std::string> Commands() const { return engine.received; }
  void ClearCommands() { engine.received.clear(); }

  emu::EngineState engine;
  std::string pending;  // answer bytes not yet read by the program
  bool silent = false;  // from now on the programmer answers nothing
  // Once the program writes this command text the programmer falls silent (until a break
  // when breakRevives is set): a programmer that hangs in an operation.
  std::string muteAt;
  bool breakRevives = true;
  // The operator starts this many sets on the programmer itself (lever or dial).
  int leverPresses = 0;
  int breaks = 0;
  // Called with every write of the program before the programmer takes it (to see what the
  // program showed at that moment).
  std::function<void(const std::string&)> onWrite;
  SerialLineCounts lineCounts;  // the line errors the port reports (a test raises them)
};

class EngineDevice : public SerialDevice {
 public:
  explicit EngineDevice(EnginePeer& peer) : peer_(peer) {}
  SerialOpenResult Open(const std::string&, const SerialLineSettings&) override {
    open_ = true;
    return {};
  }
  bool Configure(const SerialLineSettings&) override { return true; }
  long Read(std::span<uint8_t> out) override {
    if (!open_) return -1;
    size_t n = std::min(out.size(), peer_.pending.size());
    std::copy_n(peer_.pending.begin(), n, out.begin());
    peer_.pending.erase(0, n);
    return static_cast<long>(n);
  }
  long Write(std::span<const uint8_t> bytes) override {
    if (!open_) return -1;
    if (peer_.onWrite) peer_.onWrite(std::string(bytes.begin(), bytes.end()));
    if (!peer_.muteAt.empty() && std::string(bytes.begin(), bytes.end()) == peer_.muteAt) {
      peer_.silent = true;
      peer_.muteAt.clear();
    }
    std::string answer = emu::Feed(peer_.engine, std::string(bytes.begin(), bytes.end()));
    if (!peer_.silent) peer_.pending += answer;
    if (peer_.leverPresses > 0 && peer_.engine.waitingForStart) {
      --peer_.leverPresses;
      peer_.pending += emu::PressStart(peer_.engine);
    }
    return static_cast<long>(bytes.size());
  }
  bool WaitWritable(double) override { return open_; }
  bool WaitOutputBelow(size_t, double) override { return open_; }
  void Discard(bool receive, bool) override {
    if (receive) peer_.pending.clear();
  }
  bool SetBreak(bool on) override {
    if (on) ++peer_.breaks;
    if (!on && peer_.breakRevives) peer_.silent = false;
    // The programmer leaves the interrupted command and says so with a line.
    if (!on && !peer_.silent) peer_.pending += ">\r\n";
    return true;
  }
  int ModemStatus() override { return kModemCts | kModemDsr; }
  SerialLineCounts LineCounts() override { return peer_.lineCounts; }
  int PollFd() const override { return -1; }
  void Close() override { open_ = false; }

 private:
  EnginePeer& peer_;
  bool open_ = false;
};

// Points the session's ports at the peer and opens the programmer port as a contacted link.
inline bool AttachEnginePeer(Session& session, EnginePeer& peer) {
  session.link.makeDevice = [&peer](const std::string&) {
    return std::unique_ptr<SerialDevice>(new EngineDevice(peer));
  };
  session.link.deviceExists = [](const std::string&) { return true; };
  InitSerialPorts(session);
  if (OpenSerialPort(session, kPortKindProgrammer, session.options.programmerPortSettings) != 0) {
    return false;
  }
  session.run.programmerContacted = kTrue;
  session.run.errorFileStatus = -1;
  session.run.openedProgrammerSettings = session.options.programmerPortSettings;
  return true;
}
