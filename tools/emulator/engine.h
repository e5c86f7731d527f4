// The emulated programmer's command engine: bytes from the PC in, answer bytes out. It knows
// nothing of terminals or time, so tests drive it directly; main.cpp wraps it in a pty loop.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "list_reply.h"
#include "profiles.h"

namespace emu {

// Error codes the emulator reports for its own refusals (the "X" answer after an "F"), as
// listed for every model in CM.ERR.
inline constexpr int kErrorUnknownDevice = 0x04;  // "Device not found in programmer library"
inline constexpr int kErrorBadRecord = 0x06;      // "Input data record format error"
inline constexpr int kErrorBadSumcheck = 0x07;    // "Input data sumcheck error"
inline constexpr int kErrorBeyondRam = 0x08;      // "Data address beyond end of RAM"
inline constexpr int kErrorInputTimeout = 0x0A;   // "Timeout waiting for input data"

// One planned failure: the operation-th device operation (counted from 1 over "B", "T", "P",
// "V" and "L" commands), or every command whose text equals `command`, answers "F" and the
// next "X" reports `code`. With a socket number on a socket-set model only that socket fails.
struct FailRule {
  int operation = 0;
  std::string command;
  int code = 0;
  int socket = 0;
};

// A block read ("O") that misbehaves: the sum does not match the data, the count says 128
// bytes (and 128 come), or nothing comes at all. `read` counts the reads from 1; 0 = every one.
struct ReadFault {
  enum class Kind { kWrongSum, kShortCount, kSilent } kind = Kind::kWrongSum;
  int read = 0;
};

struct EngineConfig {
  const ModelProfile* model = nullptr;
  std::vector<EmulatedDevice> devices;
  std::string version = "EMU 1.00";  // software version in the configuration answer
  std::vector<FailRule> failures;
  std::vector<std::string> rejects;  // command texts answered with "?"
  std::vector<std::string> silentTo;  // command texts taken and never answered
  std::vector<int> emptySockets;     // socket numbers (from 1) without a device
  int socketsA = -1;                 // sockets of each module; -1 = the model's own
  int socketsB = -1;
  bool splitAnswers = false;  // answer data on its own line, then a ">" line
  ListReplyPlan list;         // how the device list is sent
  uint32_t ramSize = 0x100000;
  // Transfer misbehaviours: after this many bytes of a load (taken) or an upload (sent) the
  // programmer falls silent for that transfer (-1 = never); a format-10 upload whose sum is
  // one too high.
  int64_t silentAfterBytes = -1;
  bool wrongUploadSum = false;
  bool ignoreEndText = false;  // terminal control is not left by the end text
  std::vector<ReadFault> readFaults;
  // After this many bytes of a load the programmer sends XOFF and never XON (-1 = never).
  int64_t xoffAfterBytes = -1;
  // The XON that opens a high-speed load is left to the caller (sent late), not answered.
  bool lateFirstXon = false;
};

enum class InputMode {
  kCommand,
  kMenuKey,
  kMenuSkipBlanks,
  kReceive,
  kTerminal,         // the programmer's own menu on a VT100 screen
  kTerminalLeaving,  // Ctrl-Z came: the keys up to CR lead back to remote control
  kFrontPanel,       // the operator chose TERMINAL CONTROL on the front panel (RAM editor)
};

// A data load after "I": text records (Intel hex, S-records), the binary frame of formats 10
// and 16, or the high-speed record stream. `step`, `need` and `chunk` walk the fixed parts.
struct Transfer {
  // kOtherText: the formats of text_formats.h.
  enum class Kind { kText, kFrame, kHighSpeed, kOtherText, kUnread } kind = Kind::kText;
  int step = 0;
  size_t need = 0;     // bytes still wanted for `chunk`
  std::string chunk;   // the fixed part or data being collected
  std::string record;  // text record being collected
  uint32_t count = 0;
  uint32_t address = 0;
  uint32_t segment = 0;  // Intel hex base: segment part (type 2) plus linear part (type 4)
  uint32_t linear = 0;
  uint32_t sum = 0;
  bool sawEnd = false;
  bool atBegin = false;  // the editor's frame: data goes to the begin address, no file offset
  bool raw = false;      // format 10 after a leading FF: every byte is data, quiet ends it
  // JEDEC fuse maps: the count of "QF" (0 = not given), the end of the fuses listed and the
  // default state of "F" (-1 = not given).
  uint32_t fuseCount = 0;
  uint32_t fusesListed = 0;
  int fuseDefault = -1;
  int error = 0;          // first fault found; the load is still read to its end
  int64_t taken = 0;      // bytes of the load received
  bool silenced = false;  // silentAfterBytes reached: nothing more is answered
  bool xonOwed = false;   // lateFirstXon: the opening XON is still to be sent
};

struct EngineState {
  EngineConfig config;
  InputMode mode = InputMode::kCommand;
  std::string line;                   // command text not yet ended by CR
  std::vector<std::string> received;  // commands taken, drained by the caller
  bool overflow = false;              // the current line grew past kMaxLine
  bool outputPaused = false;  // the PC sent XOFF between commands (binary data never pauses)

  int lastError = 0;
  int operations = 0;
  bool lastOperationFailed = false;
  int lastFailedSocket = 0;
  int lastPrefix = 1;
  bool setSizeEntry = false;  // "023]" was taken: the next "nnV" is the set size
  bool waitingForStart = false;
  bool listAnswered = false;     // the last answer is the device list (sent line by line)
  bool hangUpRequested = false;  // the device list plan hangs up once its lines are sent

  std::map<std::string, std::string> parameters;  // parameter code -> last prefix sent
  std::string manufacturer;
  EmulatedDevice device;  // the selected device (a default 32 KiB 8-bit part at start)
  int deviceListNumber = 0;
  int wordWidth = 8;
  int setSize = 1;
  uint32_t beginDevice = 0;
  uint32_t blockSize = 0;
  uint32_t beginRam = 0;
  uint32_t ioOffset = 0xFFFFFFFF;
  int ioFormat = 83;

  std::vector<uint8_t> ram;
  std::vector<uint8_t> sockets;  // status byte per socket (0x01 present, 0x80 failed, ...)
  Transfer transfer;             // the data load in progress
  bool transferError = false;    // the last load ended with a bad record or frame
  // The last load in a format the emulator does not read, byte for byte, and its format:
  // "O" in that format sends it back as it came.
  std::string keptLoad;
  int keptFormat = -1;
  std::string panelLine;  // the front-panel RAM editor's line being typed
  int ramReads = 0;       // RAM sends so far, for the planned misbehaving reads
};

inline constexpr size_t kMaxLine = 256;

EngineState MakeEngine(EngineConfig config);

// Takes bytes from the PC and returns what the programmer sends back.
std::string Feed(EngineState& state, std::string_view bytes);

// The operator starts a set on the programmer (lever or dial): the start prompt line, or
// nothing when the PC is not waiting at its Start prompt.
std::string PressStart(EngineState& state);

// Time passes with no byte from the PC. A load in a format the emulator does not read ends
// as accepted after 2 s of quiet; any other load is abandoned with "F" once the I/O timeout
// (the "=" parameter, 10 s unless set; "0=" = none) has passed. The answer, if any.
std::string LineQuiet(EngineState& state, double quietSeconds);

// RAM sumcheck of a set member (0 = the whole device block), as the model reports it.
std::string Sumcheck(const EngineState& state, int member);

// Puts bytes into RAM at an address (out-of-range bytes are dropped).
void WriteRam(EngineState& state, uint32_t address, std::string_view bytes);

// A command text as recorded: control characters written as <HH>.
std::string Printable(std::string_view text);

}  // namespace emu
