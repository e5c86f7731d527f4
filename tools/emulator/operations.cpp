// Device operations with their planned failures, and the socket status they leave.
#include <algorithm>

#include "answers.h"

namespace emu {

namespace {

// The socket status bit a failed operation leaves, by its command letter.
int FailureBit(char op) {
  switch (op) {
    case 'B':
      return 0x40;
    case 'T':
      return 0x08;
    case 'P':
      return 0x04;
    case 'V':
      return 0x02;
    default:
      return 0x20;
  }
}

std::string LoadMaster(EngineState& s) {
  // The master in the socket holds a fixed pattern, so sumchecks after a load are known.
  std::string image(s.device.sizeBytes, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 7 + 0x5A) & 0xFF);
  WriteRam(s, s.beginRam, image);
  return Ok(s);
}

}  // namespace

const FailRule* PlannedFailure(const EngineState& s, int operation, const std::string& line) {
  for (const FailRule& rule : s.config.failures) {
    if (operation > 0 && rule.operation == operation) return &rule;
    if (!rule.command.empty() && rule.command == line) return &rule;
  }
  return nullptr;
}

std::string DeviceOperation(EngineState& s, const std::string& line, char op, int prefix) {
  if (op == 'T' && !s.config.model->illegalBitCheck) return Unknown();
  s.operations += 1;
  s.lastPrefix = std::max(prefix, 1);
  s.lastOperationFailed = false;
  s.lastFailedSocket = 0;
  if (const FailRule* rule = PlannedFailure(s, s.operations, line)) {
    s.lastOperationFailed = true;
    s.lastFailedSocket = rule->socket;
    if (rule->socket >= 1 && static_cast<size_t>(rule->socket) <= s.sockets.size()) {
      uint8_t& byte = s.sockets[static_cast<size_t>(rule->socket - 1)];
      if (byte & 0x01) byte = static_cast<uint8_t>(byte | 0x80 | FailureBit(op));
    }
    return Fail(s, rule->code);
  }
  if (op == 'L') return LoadMaster(s);
  return Ok(s);
}

std::string SocketStatusString(const EngineState& s) {
  std::string text;
  // The second module's entries start at its fixed position, after unused ones of the first.
  size_t first = static_cast<size_t>(s.config.socketsA);
  for (size_t i = 0; i < s.sockets.size(); ++i) {
    if (i == first) {
      for (size_t pad = first; pad < static_cast<size_t>(s.config.model->moduleBOffset); ++pad) {
        text += "00 ";
      }
    }
    text += Hex(s.sockets[i], 2) + " ";
  }
  return text;
}

// "/": failed count in characters 1-2, processed count in characters 4-5.
std::string SocketCounts(const EngineState& s) {
  int failed = 0;
  int processed = 0;
  if (IsSocketModel(s)) {
    for (uint8_t byte : s.sockets) {
      if (byte & 0x01) processed += 1;
      if ((byte & 0x81) == 0x81) failed += 1;
    }
  } else {
    processed = s.lastPrefix;
    if (s.lastOperationFailed) failed = s.lastFailedSocket > 0 ? 1 : processed;
  }
  return Dec2(failed) + "/" + Dec2(processed);
}

void ResetSockets(EngineState& s) {
  std::fill(s.sockets.begin(), s.sockets.end(), uint8_t{0x01});
  for (int empty : s.config.emptySockets) {
    if (empty >= 1 && static_cast<size_t>(empty) <= s.sockets.size()) {
      s.sockets[static_cast<size_t>(empty - 1)] = 0x00;
    }
  }
}

}  // namespace emu
