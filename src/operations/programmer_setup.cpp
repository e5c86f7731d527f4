// The set-up sequence: error clear, configuration and socket inquiries, device selection,
// device response, set-size check, memory parameters and custom commands.
#include "operations/programmer_setup.h"

#include <algorithm>
#include <string>

#include "catalogue/custom_translation.h"
#include "link/protocol.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/timers.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

namespace {

// Brings the programmer to the state that an operation needs, over the link and in a fixed order.
// SendProgrammerSetup runs the steps and stops at the first error: what the programmer reports
// about its sockets and the selected device goes into session.operations and devicesPerSet, the
// set size is checked against it, and only then are memory parameters, type parameters and custom
// commands sent. The context tells which parameters and custom commands apply. In simulation the
// sizes come from the parameters and nothing is sent.
constexpr int kCustomTimer = 3;
constexpr double kAfterCustomSeconds = 1;

bool Simulating(const Session& session) {
  return session.run.simulationMode != kFalse;
}

// The answer without its ">" prompt.
std::string AnswerData(std::string_view response) {
  std::string data(response);
  // Without this the prompt would stick to the last field, and code that takes the last two
  // characters of a field would read it as a digit.
  if (!data.empty() && data.back() == '>') data.pop_back();
  return data;
}

// The decimal number at the start of the text (after blanks); 0 when there is none.
int LeadingNumber(std::string_view text) {
  std::string t = Trim(text);
  int value = 0;
  bool negative = !t.empty() && t[0] == '-';
  for (std::size_t i = negative ? 1 : 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    // Digits are read up to the first other character, so "08/" gives 8. The limit is applied at
    // each digit, which keeps a long run of digits from overflowing int.
    value = std::min(value * 10 + (t[i] - '0'), 1000000);
  }
  return negative ? -value : value;
}

std::string VersionFromConfiguration(const Session& session, const std::string& answer) {
  const ProgrammerCapabilities& caps = session.capabilities;
  std::string command = TrimRight(caps.configCommand);
  // The form of the version depends on the inquiry: "G" gives the whole answer in quotes, "(" two
  // hex numbers from one field, and other commands the field named by configField.
  if (command == "G") return "\"" + answer + "\"";
  if (command == "(") {
    std::string field = NthField(answer, '/', 1);
    if (field.size() < 2) return "?";
    // The first and last two characters are read as hex: "0A12" gives 10 and 18, hence "10.18".
    // The size test above keeps both substr calls in range.
    int a = HexValue(field.substr(0, 2));
    int b = HexValue(field.substr(field.size() - 2));
    return NumberText(a) + "." + NumberText(b);
  }
  return NthField(answer, '/', caps.configField);
}

int16_t SocketsOfModuleCode(std::string_view digits) {
  switch (LeadingNumber(digits)) {
    case 1:
      return 15;
    case 2:
      return 10;
    default:
      return 0;
  }
}

// "Manufacturer Device" as the programmer takes it: blanks of the manufacturer written "_"
// in the catalogue, "*" of the device written "#".
int SelectByName(Session& session, const std::string& device) {
  std::size_t blank = device.find(' ');
  std::string maker = device.substr(0, blank);
  std::string part = blank == std::string::npos ? std::string() : device.substr(blank + 1);
  // The underscores are replaced only after the split: a blank put into the maker's name earlier
  // would be taken for the end of it.
  std::ranges::replace(maker, '_', ' ');
  std::ranges::replace(part, '#', '*');
  int error = SendCommand(session, CommandText(cmd::kManufacturerName, maker),
                          cmd::kManufacturerName.timeoutSeconds, cmd::kManufacturerName.name);
  if (error != kExchangeOk) return error;
  return SendCommand(session, CommandText(cmd::kDeviceName, part), cmd::kDeviceName.timeoutSeconds,
                     cmd::kDeviceName.name);
}

bool CustomCommandWanted(std::string_view letters, int context, bool hasLetters) {
  // A command without letters applies in each context that gets this far. Otherwise the context
  // picks the letter to look for, 0 for P, 1 for M, 2 for D and 3 for U, and a value outside that
  // range must not reach the array.
  if (!hasLetters) return true;
  constexpr char kContextLetters[] = {'P', 'M', 'D', 'U'};
  if (context < 0 || context > 3) return false;
  return letters.find(kContextLetters[context]) != std::string_view::npos;
}

int SendCustomCommands(Session& session, int context) {
  if (context == kSetupOther) return kExchangeOk;
  for (int item = 1; item <= 3; ++item) {
    std::string text = Trim(session.parameters.customCommands[static_cast<std::size_t>(item - 1)]);
    if (text.empty()) continue;
    // Up to the first blank is the command, after it the letters: "XY PD" sends "XY" in contexts 0
    // and 2 only. Lower-case letters work too, as they are converted before the comparison.
    std::size_t blank = text.find(' ');
    std::string command = text.substr(0, blank);
    std::string letters = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (!CustomCommandWanted(UpperCase(letters), context, blank != std::string::npos)) continue;
    ShowPrompt(session, "*  Executing custom command #" + NumberText(item));
    int error =
        SendCommand(session, command, cmd::kCustomCommand.timeoutSeconds, CustomCommandName(item));
    if (error != kExchangeOk) return error;
    // Gives the programmer a second after each custom command before anything else is sent.
    Delay(session, kCustomTimer, kAfterCustomSeconds);
  }
  return kExchangeOk;
}

}  // namespace

int QuerySystemConfiguration(Session& session) {
  OperationsState& ops = session.operations;
  if (Simulating(session)) return kExchangeOk;
  // Field 0 means that this type has no configuration to ask for; the version is then "?" and the
  // set-up goes on.
  if (session.capabilities.configField == 0) {
    ops.programmerVersion = "?";
    return kExchangeOk;
  }
  ExchangeResult r = SendInquiry(session, TrimRight(session.capabilities.configCommand),
                                 cmd::kSystemConfigurationInquiry.timeoutSeconds,
                                 cmd::kSystemConfigurationInquiry.name);
  // An error also overwrites the version, so that one read earlier is not taken for the current
  // one.
  ops.programmerVersion =
      r.error != kExchangeOk ? "?" : VersionFromConfiguration(session, AnswerData(r.response));
  return r.error;
}

int QuerySocketConfiguration(Session& session) {
  OperationsState& ops = session.operations;
  int type = session.options.programmerType;
  // Some types have fixed socket counts and types 30 and 32 are asked. For other types both counts
  // stay as they were.
  if (type == 10) {
    ops.socketCountA = 4;
    ops.socketCountB = 4;
  } else if (type >= 45 && type <= 65) {
    ops.socketCountA = 8;
    ops.socketCountB = 0;
  } else if (type == 30 || type == 32) {
    // The Series 6000LC is asked like the Series 6000: without its counts no set could run.
    if (Simulating(session)) {
      ops.socketCountA = 15;
      ops.socketCountB = 15;
      return kExchangeOk;
    }
    ExchangeResult r = SendInquiry(session, cmd::kSocketConfigurationInquiry.text,
                                   cmd::kSocketConfigurationInquiry.timeoutSeconds,
                                   cmd::kSocketConfigurationInquiry.name);
    if (r.error != kExchangeOk) return r.error;
    std::string field = NthField(AnswerData(r.response), '/', 3);
    // The first two characters stand for count A and the last two for count B: "0102" gives 15 and
    // 10. A field shorter than two has no second code, and the size test keeps size() - 2 from
    // wrapping round.
    ops.socketCountA = SocketsOfModuleCode(field.substr(0, std::min<std::size_t>(2, field.size())));
    ops.socketCountB =
        field.size() >= 2 ? SocketsOfModuleCode(field.substr(field.size() - 2)) : int16_t{0};
  }
  return kExchangeOk;
}

int SelectDeviceOnProgrammer(Session& session) {
  const ProgrammerCapabilities& caps = session.capabilities;
  if (session.options.deviceName.empty()) {
    session.run.helpItem = help::kNoDeviceSelected;
    ErrorBox(session, "No device selected");
    return kExchangeSetupRefused;
  }
  std::string device = TranslateCustomName(session);
  if (device.empty()) return kExchangeSetupRefused;
  int type = session.options.programmerType;
  int error = kExchangeOk;
  if (type == 5) {
    error =
        SendCommand(session, cmd::kGangModeSelectSingle.text, 2, cmd::kGangModeSelectSingle.name);
  } else if (type == 10) {
    error = SendCommand(session, cmd::kGangModeSelect.text, 2, cmd::kGangModeSelect.name);
  }
  // The flag carries the device variant while the device is being selected, so it has to be sent
  // before the selection.
  if (error == kExchangeOk && caps.algorithmFlag != kFalse) {
    error = SendCommand(
        session, CommandText(cmd::kAlgorithmSourceFlag, NumberText(session.options.deviceVariant)),
        2, cmd::kAlgorithmSourceFlag.name);
  }
  if (error != kExchangeOk) return error;
  // A name containing "F/P" is selected by its family and pinout code even on a programmer that
  // can select by name.
  if (device.find("F/P") == std::string::npos && caps.selectByName != kFalse) {
    error = SelectByName(session, device);
  } else {
    error = SendCommand(session, CommandText(cmd::kFamilyPinoutCode, session.run.familyPinoutCode),
                        cmd::kFamilyPinoutCode.timeoutSeconds, cmd::kFamilyPinoutCode.name);
  }
  if (error != kExchangeOk) return error;
  // Recorded only once the programmer has accepted the device, whichever way it was selected.
  session.operations.sentFamilyPinout = session.run.familyPinoutCode;
  // With the device selected, the flag goes back to 0.
  if (caps.algorithmFlag != kFalse) {
    error = SendCommand(session, CommandText(cmd::kAlgorithmSourceFlag, "0"), 2,
                        cmd::kAlgorithmSourceFlag.name);
  }
  return error;
}

int QueryDeviceResponse(Session& session) {
  OperationsState& ops = session.operations;
  ExchangeResult r = SendInquiry(session, cmd::kRespondDevice.text,
                                 cmd::kRespondDevice.timeoutSeconds, cmd::kRespondDevice.name);
  if (r.error != kExchangeOk) return r.error;
  std::string answer = AnswerData(r.response);
  int width = LeadingNumber(NthField(answer, '/', 2));
  // The width is a divisor further down, so 0 or an unreadable field must be refused here.
  if (width <= 0) {
    session.run.helpItem = 9999;
    ErrorBox(session, "Bad value returned from RESPOND DEVICE command");
    return kExchangeProgrammerError;
  }
  ops.deviceWidth = static_cast<int16_t>(width);
  // Field 1 is one less than the number of words: "1FFF" is 8191, so 8192 words, and at width 16
  // that makes 16384 bytes. Going through uint32_t keeps a value with its top bit set from turning
  // negative. A width below 8 counts as one byte per word.
  int64_t words =
      static_cast<int64_t>(static_cast<uint32_t>(HexValue(NthField(answer, '/', 1)))) + 1;
  ops.deviceSizeBytes = static_cast<int32_t>(words * std::max(1, width / 8));
  const ProgrammingParameters& p = session.parameters;
  // Devices needed side by side for one word, times the set size: word 16 on width 8 with set size
  // 2 gives 4. The max makes a word narrower than the device count as one device, not 0.
  session.run.devicesPerSet =
      static_cast<int16_t>(std::max<int>(p.wordWidth, width) / width * p.setSize);
  if (session.capabilities.deviceInquiry == kFalse) return kExchangeOk;
  r = SendInquiry(session, cmd::kDeviceInquiry.text, cmd::kDeviceInquiry.timeoutSeconds,
                  cmd::kDeviceInquiry.name);
  if (r.error != kExchangeOk) return r.error;
  std::string field = NthField(r.response, ':', 3);
  // The flags are the two hex characters at offset 16; a shorter field gives 0.
  ops.deviceFlags = field.size() >= 18 ? static_cast<int16_t>(HexValue(field.substr(16, 2))) : 0;
  return kExchangeOk;
}

int SendMemoryParameters(Session& session, int context) {
  if (session.capabilities.memoryDevices == kFalse) return kExchangeOk;
  const ProgrammingParameters& p = session.parameters;
  std::vector<std::string> commands;
  std::vector<std::string_view> names;
  // Adds to both lists together, since a command and its name are matched by position.
  auto add = [&](const ProgrammerCommand& c, std::string_view argument) {
    commands.push_back(CommandText(c, argument));
    names.push_back(c.name);
  };
  // Processing and master load work between device and RAM and need these three values; other
  // contexts get the I/O range and format instead.
  if (context == kSetupProcessing || context == kSetupMasterLoad) {
    add(cmd::kBeginDevice, p.beginDevice);
    add(cmd::kDeviceBlock, p.deviceBlockSize);
    add(cmd::kBeginRam, p.beginRam);
    return SendCommandList(session, commands, names);
  }
  add(cmd::kIoOffset, p.ioOffset);
  add(cmd::kIoBlockSize, p.ioBlockSize);
  add(cmd::kIoBeginRam, p.ioBegin);
  int error = SendCommandList(session, commands, names);
  if (error != kExchangeOk) return error;
  // Format 16 goes out as the literal "10A", the others as a number through kIoFormat.
  std::string format =
      p.ioFormat == 16 ? "10A" : CommandText(cmd::kIoFormat, NumberText(p.ioFormat));
  return SendCommand(session, format, cmd::kIoFormat.timeoutSeconds, cmd::kIoFormat.name);
}

int SendProgrammerSetup(Session& session, int context) {
  OperationsState& ops = session.operations;
  if (Simulating(session)) {
    ops.deviceWidth = session.parameters.wordWidth;
    session.run.devicesPerSet = session.parameters.setSize;
    return kExchangeOk;
  }
  // The order matters: the device must be selected before it can be asked for its width, and the
  // set check below needs both the socket counts and devicesPerSet from these inquiries.
  int error = SendCommand(session, cmd::kErrorClear.text, cmd::kErrorClear.timeoutSeconds,
                          cmd::kErrorClear.name);
  if (error == kExchangeOk) error = QuerySystemConfiguration(session);
  if (error == kExchangeOk) error = QuerySocketConfiguration(session);
  if (error == kExchangeOk) error = SelectDeviceOnProgrammer(session);
  if (error == kExchangeOk) error = QueryDeviceResponse(session);
  if (error != kExchangeOk) return error;
  // With 4 + 4 sockets a set of 10 devices is refused before parameters are sent. Programmers
  // without set programming are not held to this.
  if (ops.socketCountA + ops.socketCountB < session.run.devicesPerSet &&
      session.capabilities.setProgramming != kFalse) {
    session.run.helpItem = help::kDeviceInformationNotAvailable;
    ErrorBox(session, "Number of physical devices in a set cannot exceed number of sockets");
    return kExchangeLineError;
  }
  error = SendMemoryParameters(session, context);
  if (error == kExchangeOk) error = SendTypeParameters(session, context);
  // Custom commands come last, so that no later step of this set-up overrides them.
  if (error == kExchangeOk) error = SendCustomCommands(session, context);
  return error;
}

// Normally the larger of the two widths: word 8 on a device of 16 gives 16. For types 5 to 20 a
// device wider than 64 leaves the word width alone. deviceWidth has to be filled in by the set-up
// first.
int SetupWordWidth(const Session& session) {
  int word = session.parameters.wordWidth;
  int device = session.operations.deviceWidth;
  int type = session.options.programmerType;
  if (type >= 5 && type <= 20 && device > 64) return word;
  return std::max(word, device);
}
