// Every command sent to the programmer: its text (or the fixed text after its argument), the
// name the failure message shows, how it is sent and how long its answer may take.
#pragma once

#include <array>
#include <string>
#include <string_view>

// How a command goes out (Send/Inquiry/Operation add CR and report failures themselves).
enum class CommandKind {
  // Each entry of this kind carries a name, since a failure is reported under it.
  kSend,       // SendCommand: failure not accepted, answer dropped
  kInquiry,    // SendInquiry: answer used, failure not accepted
  kOperation,  // SendOperation: an "F" answer is a device failure, returned without error
  // Entries of this kind have an empty name, because no message is built from the catalogue for
  // them. The contact probes show why: an unanswered probe there leads to another attempt, not to
  // an error.
  kExchange,   // ExchangeCommand on the programmer port: the caller decides what a failure means
  // Entries of this kind also carry an empty name and a timeout of 0, as nothing is waited for.
  kRaw,        // written to the port without waiting for an answer
};

// What stands in front of the fixed text (the argument is formatted by the caller).
enum class ArgumentForm {
  kNone,      // the text is the whole command
  // A value of 4 for kSetSize is passed as "4" and goes out as "423]".
  kDecimal,   // decimal without blanks
  // A value of 8 for kDataWordWidth must arrive as "08", which gives "0822]"; CommandText does no
  // padding itself.
  kDecimal2,  // decimal with a leading zero to two digits
  kHex,       // hexadecimal text of the parameter as held
  // Several entries of this form have an empty fixed text, so there the argument is the whole
  // command.
  kText,      // free text: a device name, a member number, a type-dependent command
};

// A plain record without behaviour: kind, timeout and argument form are for the code that sends
// the command, and CommandText looks at the text alone. Both views point at string literals here,
// which live as long as the program; an entry built from a temporary string would be left pointing
// at freed memory. A new constant must also be added by hand to kCommandCatalogue, or code that
// walks the array will not see it.
struct ProgrammerCommand {
  // Holds no CR. The argument is joined directly in front without a separator, so a text that
  // starts with digits runs on from it: "1" and "4D]" become "14D]".
  std::string_view text;  // the command, or the fixed part that follows its argument
  std::string_view name;  // shown as "... while sending <name> to programmer"; empty for Exch/Raw
  CommandKind kind;
  // Seconds, with fractions allowed, as the quarter-second probes need.
  double timeoutSeconds;
  // The default lets a command with a fixed text leave out the last initializer.
  ArgumentForm argument = ArgumentForm::kNone;
};

// Timeouts by kind of work.
inline constexpr double kProbeTimeout = 0.25;
// Many entries below write 2 directly, so a change here reaches only those that use the constant
// by name.
inline constexpr double kParameterTimeout = 2;
// Used for the inquiry that follows an "F" prompt; the ordinary kErrorInquiry waits only
// kParameterTimeout.
inline constexpr double kErrorInquiryTimeout = 10;
inline constexpr double kFormatTimeout = 10;
// One minute, shared by the device name, the family/pinout code and the socket start.
inline constexpr double kDeviceSelectTimeout = 60;
// Ten minutes, for work on the whole RAM and also for kSingleMasterLoad, which is an exchange and
// not one of the device operations.
inline constexpr double kRamOperationTimeout = 600;
// Equal to the RAM timeout today but kept apart, so either can change without the other.
inline constexpr double kCustomCommandTimeout = 600;
// One hour. The kOperation entries all use it.
inline constexpr double kDeviceOperationTimeout = 3600;

namespace cmd {
using enum CommandKind;
using enum ArgumentForm;
// A hexadecimal escape takes in every hex digit that follows it, so text to be added after ESC
// belongs in a separate literal.
constexpr std::string_view kEsc = "\x1b";
// Kept out of the entries' texts; whoever sends a command decides whether a CR follows.
constexpr std::string_view kCr = "\r";

// Contact and control.
inline constexpr ProgrammerCommand kContactProbe{"U", "", kExchange, kProbeTimeout};
// Sent after a failed contact probe on the attempts that do not send a break: with attempts
// counted from 0, numbers 0 to 6 use this and number 7 uses the break with kAfterBreakProbe.
inline constexpr ProgrammerCommand kEscapeProbe{kEsc, "", kExchange, kProbeTimeout};  // no CR
// The same single byte as kEscapeProbe, but with 2 seconds for the answer instead of a quarter of
// a second.
inline constexpr ProgrammerCommand kEscapeAfterStop{kEsc, "", kExchange, 2};          // no CR
// The empty text is intended: after a break the exchange sends an empty command, just to see
// whether the prompt comes back.
inline constexpr ProgrammerCommand kAfterBreakProbe{"", "", kExchange, 1};
// Sends the same "X" as the two error inquiries. What differs is the use of the answer: here it is
// dropped, in kErrorInquiry it is read, and in kErrorInquiryAfterFailure the caller handles a
// failure too.
inline constexpr ProgrammerCommand kErrorClear{"X", "ERROR CLEAR", kSend, kParameterTimeout};
inline constexpr ProgrammerCommand kErrorInquiry{"X", "ERROR INQUIRY", kInquiry, kParameterTimeout};
// After an "F" prompt; its failure is reported under the name of the command that failed.
inline constexpr ProgrammerCommand kErrorInquiryAfterFailure{"X", "", kExchange,
                                                             kErrorInquiryTimeout};

// Inquiries.
inline constexpr ProgrammerCommand kSystemConfigurationInquiry{
    "", "SYSTEM CONFIGURATION INQUIRY", kInquiry, kParameterTimeout, kText};  // configCommand
inline constexpr ProgrammerCommand kSocketConfigurationInquiry{"(", "SOCKET CONFIGURATION INQUIRY",
                                                               kInquiry, kParameterTimeout};
inline constexpr ProgrammerCommand kRespondDevice{"R", "RESPOND DEVICE", kInquiry,
                                                  kParameterTimeout};
inline constexpr ProgrammerCommand kDeviceInquiry{"140]", "DEVICE INQUIRY", kInquiry,
                                                  kParameterTimeout};
inline constexpr ProgrammerCommand kSocketStatusInquiry{"/", "SOCKET STATUS INQUIRY", kInquiry,
                                                        kParameterTimeout};
// An exchange, unlike kSocketStatusInquiry, so a failure here comes back to the caller and is not
// reported by name.
inline constexpr ProgrammerCommand kSocketStatusString{"DF]", "", kExchange, kParameterTimeout};
inline constexpr ProgrammerCommand kSocketStart{"DC]", "", kExchange, kDeviceSelectTimeout};
inline constexpr ProgrammerCommand kStartProbe{"&", "", kExchange, kParameterTimeout};
// Member number + the type's sumcheckCommand.
inline constexpr ProgrammerCommand kRamSumcheck{"", "", kExchange, 60, kText};

// Device selection.
inline constexpr ProgrammerCommand kSingleModeSelect{"008]", "SINGLE MODE SELECT", kSend, 2};
// The text is that of kSingleModeSelect; only the name differs, so that a failure is shown under
// the mode the user was setting.
inline constexpr ProgrammerCommand kGangModeSelectSingle{"008]", "GANG/SET MODE SELECT", kSend, 2};
inline constexpr ProgrammerCommand kGangModeSelect{"108]", "GANG/SET MODE SELECT", kSend, 2};
// Shares "4D]" with kDeviceListEnableFlag, so the argument alone tells the two apart on the wire.
// Only the name in the failure message shows which one was meant.
inline constexpr ProgrammerCommand kAlgorithmSourceFlag{"4D]", "ALGORITHM SOURCE FLAG", kSend, 2,
                                                        kDecimal};
// The name is the device list's title in capitals followed by this (DeviceListEnableName).
inline constexpr ProgrammerCommand kDeviceListEnableFlag{"4D]", " ENABLE FLAG", kSend, 2, kDecimal};
// The name goes in front of the code: "ABC" is sent as "ABC33]".
inline constexpr ProgrammerCommand kManufacturerName{"33]", "MANUFACTURER NAME", kSend, 2, kText};
// Waits up to a minute, where the manufacturer name above waits 2 seconds.
inline constexpr ProgrammerCommand kDeviceName{"34]", "DEVICE NAME", kSend, kDeviceSelectTimeout,
                                               kText};
inline constexpr ProgrammerCommand kFamilyPinoutCode{"@", "FAMILY/PINOUT CODE", kSend,
                                                     kDeviceSelectTimeout, kText};
// The same text as kVerifyPasses, so a 2 sent through either entry is "223]"; the entries differ
// only in the name shown on failure.
inline constexpr ProgrammerCommand kSetSize{"23]", "SET SIZE", kSend, 2, kDecimal};
// Two digits are needed in front of the letter, so 4 goes out as "04V". kVerifyCommand ends in the
// same letter but is a device operation with an hour to answer; the entries cannot stand in for
// each other.
inline constexpr ProgrammerCommand kSetSizeSelect{"V", "", kExchange, 2, kDecimal2};
inline constexpr ProgrammerCommand kNextSetMember{"107]", "NEXT SET MEMBER", kSend, 2};

// Address and format parameters.
inline constexpr ProgrammerCommand kBeginDevice{":", "BEGIN DEVICE", kSend, 2, kHex};
// This and the next four entries all send a hexadecimal value followed by ";", for example
// "2000;". They are separate so that a failure message names the size that was being set. Choosing
// the wrong one changes the message, not the command.
inline constexpr ProgrammerCommand kDeviceBlock{";", "DEVICE BLOCK", kSend, 2, kHex};
inline constexpr ProgrammerCommand kDeviceBlockSize{";", "DEVICE BLOCK SIZE", kSend, 2, kHex};
inline constexpr ProgrammerCommand kIoBlockSize{";", "I/O BLOCK SIZE", kSend, 2, kHex};
inline constexpr ProgrammerCommand kBlockSize{";", "BLOCK SIZE", kSend, 2, kHex};
inline constexpr ProgrammerCommand kFillBlock{";", "FILL BLOCK", kSend, 2, kHex};
// As with the block sizes, this and the next three entries send the same text, a hexadecimal value
// and "<", and differ only in the name reported.
inline constexpr ProgrammerCommand kBeginRam{"<", "BEGIN RAM", kSend, 2, kHex};
inline constexpr ProgrammerCommand kIoBeginRam{"<", "I/O BEGIN RAM", kSend, 2, kHex};
inline constexpr ProgrammerCommand kBeginAddress{"<", "BEGIN ADDRESS", kSend, 2, kHex};
inline constexpr ProgrammerCommand kFillBegin{"<", "FILL BEGIN", kSend, 2, kHex};
inline constexpr ProgrammerCommand kIoOffset{"W", "I/O OFFSET", kSend, 2, kHex};
// With the argument 10 or 15 this gives "10A" or "15A", the texts of the two fixed formats below,
// but it allows 10 seconds for the answer where they allow 2.
inline constexpr ProgrammerCommand kIoFormat{"A", "I/O FORMAT", kSend, kFormatTimeout, kDecimal};
inline constexpr ProgrammerCommand kBinaryIoFormat{"10A", "BINARY I/O FORMAT", kSend, 2};
inline constexpr ProgrammerCommand kHighSpeedIoFormat{"15A", "HIGH-SPEED I/O FORMAT", kSend, 2};
inline constexpr ProgrammerCommand kHighSpeedEnable{"45]", "HIGH-SPEED ENABLE/DISABLE", kSend, 2,
                                                    kDecimal};
// The same text as kFillMemoryOption with the argument "000", written out as a fixed command with
// its own name.
inline constexpr ProgrammerCommand kRamFillOff{"0002C]", "RAM FILL OFF", kSend, 2};

// Programming parameters.
inline constexpr ProgrammerCommand kDataWordWidth{"22]", "DATA WORD WIDTH", kSend, 2, kDecimal2};
// In this pair, as in the other on/off pairs of this group whose text ends in "A]" or "B]", A
// switches on and B switches off. Both halves share one name, so the failure message does not say
// which way the switch was going.
inline constexpr ProgrammerCommand kContinuityCheckOn{"402A]", "CONTINUITY CHECK ON/OFF", kSend, 2};
inline constexpr ProgrammerCommand kContinuityCheckOff{"402B]", "CONTINUITY CHECK ON/OFF", kSend,
                                                       2};
// A third form of the same setting that takes the value as an argument: 1 gives "138]". It reports
// under the same name as the on/off pair.
inline constexpr ProgrammerCommand kContinuityCheckValue{"38]", "CONTINUITY CHECK ON/OFF", kSend, 2,
                                                         kDecimal};
inline constexpr ProgrammerCommand kIllegalBitCheckOn{"012A]", "ILLEGAL BIT CHECK ON/OFF", kSend,
                                                      2};
inline constexpr ProgrammerCommand kIllegalBitCheckOff{"012B]", "ILLEGAL BIT CHECK ON/OFF", kSend,
                                                       2};
inline constexpr ProgrammerCommand kBlankCheckOn{"022A]", "BLANK CHECK ON/OFF", kSend, 2};
inline constexpr ProgrammerCommand kBlankCheckOff{"022B]", "BLANK CHECK ON/OFF", kSend, 2};
// The texts of this entry and the next are those of kBlankCheckOn and kBlankCheckOff; only the
// names shown on failure differ.
inline constexpr ProgrammerCommand kBlankCheckEnable{"022A]", "BLANK CHECK ENABLE", kSend, 2};
inline constexpr ProgrammerCommand kBlankCheckDisable{"022B]", "BLANK CHECK DISABLE", kSend, 2};
// Four entries report under this one name: two that take a decimal value with different codes, and
// two fixed texts for off and on. They are different commands, so a failure message alone does not
// tell which was sent.
inline constexpr ProgrammerCommand kElectronicId{"03]", "ELECTRONIC ID ENABLE/DISABLE", kSend, 2,
                                                 kDecimal};
inline constexpr ProgrammerCommand kElectronicIdCode{"25]", "ELECTRONIC ID ENABLE/DISABLE", kSend,
                                                     2, kDecimal};
// The fixed pair does not follow the A/B pattern of the other switches: here "BC]" is off and
// "BD]" is on.
inline constexpr ProgrammerCommand kElectronicIdOff{"BC]", "ELECTRONIC ID ENABLE/DISABLE", kSend,
                                                    2};
inline constexpr ProgrammerCommand kElectronicIdOn{"BD]", "ELECTRONIC ID ENABLE/DISABLE", kSend, 2};
// Free text and not a decimal, because leading zeros matter: "000" must reach the wire as
// "0002C]", and a plain decimal zero would give "02C]".
inline constexpr ProgrammerCommand kFillMemoryOption{"2C]", "FILL MEMORY OPTION", kSend, 2, kText};
inline constexpr ProgrammerCommand kLogicDeviceTestMode{"26]", "LOGIC DEVICE TEST MODE", kSend, 2,
                                                        kDecimal};
// The fixed text is empty, so CommandText returns the argument unchanged. An empty argument would
// therefore give an empty command. The other Menu entries of kind kSend work the same way.
inline constexpr ProgrammerCommand kLogicDeviceTestModeMenu{"", "LOGIC DEVICE TEST MODE", kSend, 2,
                                                            kText};
inline constexpr ProgrammerCommand kVerifyPasses{"23]", "VERIFY PASSES", kSend, 2, kDecimal};
inline constexpr ProgrammerCommand kVerifyPassesMenu{"", "VERIFY PASSES", kSend, 2,
                                                     kText};  // "A"/"B"
inline constexpr ProgrammerCommand kRejectCount{"29]", "REJECT COUNT", kSend, 2, kDecimal};
inline constexpr ProgrammerCommand kRejectCountMenu{"", "REJECT COUNT", kSend, 2, kText};
// kMenuVerify has this same text but is written raw. This one waits for the answer and reports a
// failure.
inline constexpr ProgrammerCommand kRejectCountManufacturer{"CE]", "REJECT COUNT", kSend, 2};
inline constexpr ProgrammerCommand kRejectCountSinglePulse{"CF]", "REJECT COUNT", kSend, 2};
inline constexpr ProgrammerCommand kBulkEraseOn{"082A]", "BULK ERASE ON/OFF", kSend, 2};
inline constexpr ProgrammerCommand kBulkEraseOff{"082B]", "BULK ERASE ON/OFF", kSend, 2};
inline constexpr ProgrammerCommand kDipLccJedecOn{"202A]", "DIP/LCC JEDEC ON/OFF", kSend, 2};
inline constexpr ProgrammerCommand kDipLccJedecOff{"202B]", "DIP/LCC JEDEC ON/OFF", kSend, 2};
inline constexpr ProgrammerCommand kByteSwapOn{"102A]", "BYTE SWAP OPTION", kSend, 2};
inline constexpr ProgrammerCommand kByteSwapOff{"102B]", "BYTE SWAP OPTION", kSend, 2};
// Two digits are sent: 5 becomes "05=". Without an argument the text would be a bare "=", which is
// kIoTimeoutPlain.
inline constexpr ProgrammerCommand kIoTimeout{"=", "I/O TIMEOUT", kSend, 2, kDecimal2};
// One digit, so this is not the text kIoTimeout gives for 1, which is "01=".
inline constexpr ProgrammerCommand kIoTimeoutOn{"1=", "I/O TIMEOUT", kSend, 2};
inline constexpr ProgrammerCommand kIoTimeoutOff{"0=", "I/O TIMEOUT", kSend, 2};
inline constexpr ProgrammerCommand kIoTimeoutPlain{"=", "I/O TIMEOUT", kSend, 2};
inline constexpr ProgrammerCommand kSpecialDataOn{"1002A]", "SPECIAL DATA ENABLE/DISABLE", kSend,
                                                  2};
inline constexpr ProgrammerCommand kSpecialDataOff{"1002B]", "SPECIAL DATA ENABLE/DISABLE", kSend,
                                                   2};
inline constexpr ProgrammerCommand kVectorOptions{"2D]", "VECTOR OPTIONS", kSend, 2, kHex};
inline constexpr ProgrammerCommand kHostCommandClear{"05]", "HOST COMMAND CLEAR", kSend, 2};
// Equal to kDataSource with the argument 0, while kDataSourceDevice equals it with the argument 1.
// The fixed forms spare the caller the formatting, and this one reports under a name of its own.
inline constexpr ProgrammerCommand kDataSourceRam{"031]", "DATA SOURCE = RAM", kSend, 2};
inline constexpr ProgrammerCommand kDataPortRemote{"03C]", "DATA PORT = REMOTE", kSend, 2};
// kSecurityOption sends the same "27]" with a decimal value; the two differ in the name shown on
// failure.
inline constexpr ProgrammerCommand kSecurityFuseState{"27]", "SECURITY FUSE STATE", kSend, 2,
                                                      kDecimal};
inline constexpr ProgrammerCommand kSecurityFuseStateMenu{"", "SECURITY FUSE STATE", kSend, 2,
                                                          kText};
inline constexpr ProgrammerCommand kSecurityOption{"27]", "SECURITY OPTION", kSend, 2, kDecimal};
// This entry and kByteSwapCode are exchanges without a name, so the caller has to judge a failed
// answer itself.
inline constexpr ProgrammerCommand kSecurityOptionCode{"36]", "", kExchange, 2, kDecimal};
inline constexpr ProgrammerCommand kByteSwapCode{"35]", "", kExchange, 2, kDecimal};
inline constexpr ProgrammerCommand kDataSourceDevice{"131]", "DATA SOURCE", kSend, 2};
inline constexpr ProgrammerCommand kDataSource{"31]", "DATA SOURCE", kSend, 2, kDecimal};
inline constexpr ProgrammerCommand kBeeperOff{"019]", "BEEPER OFF", kSend, 2};
inline constexpr ProgrammerCommand kSumcheckDigits{"237]", "SUMCHECK DIGITS", kSend, 2};
inline constexpr ProgrammerCommand kTerminalReset{"1T", "", kExchange, 0.5};
// The name is this followed by the item number (CustomCommandName).
inline constexpr ProgrammerCommand kCustomCommand{"", "CUSTOM COMMAND #", kSend,
                                                  kCustomCommandTimeout, kText};

// Device operations: an "F" answer is a device failure.
inline constexpr ProgrammerCommand kBlankCheckCommand{"B", "BLANK CHECK COMMAND", kOperation,
                                                      kDeviceOperationTimeout};
inline constexpr ProgrammerCommand kIllegalBitCheckCommand{
    "T", "ILLEGAL BIT CHECK COMMAND", kOperation, kDeviceOperationTimeout, kText};
// The argument stands before the letter here too; an empty argument leaves the bare "P".
inline constexpr ProgrammerCommand kProgramCommand{"P", "PROGRAM COMMAND", kOperation,
                                                   kDeviceOperationTimeout, kText};
inline constexpr ProgrammerCommand kVerifyCommand{"V", "VERIFY COMMAND", kOperation,
                                                  kDeviceOperationTimeout, kText};
inline constexpr ProgrammerCommand kLoadMasterCommand{"L", "LOAD MASTER COMMAND", kOperation,
                                                      kDeviceOperationTimeout, kText};
// The same letter as kLoadMasterCommand, sent without an argument and as an exchange. An "F"
// answer is therefore not sorted out as a device failure on the way, and the wait is ten minutes
// instead of an hour.
inline constexpr ProgrammerCommand kSingleMasterLoad{"L", "", kExchange, kRamOperationTimeout};

// RAM operations.
inline constexpr ProgrammerCommand kClearRam{"^", "CLEAR RAM", kSend, kRamOperationTimeout};
// Only the argument separates this from kClearRam: "FF" gives "FF^", but an empty argument gives
// "^", which is the clear command. The value must never be left out.
inline constexpr ProgrammerCommand kFillData{"^", "FILL DATA", kSend, kRamOperationTimeout, kHex};
// Has the 2-second timeout of a parameter, not the ten minutes of the other RAM commands.
inline constexpr ProgrammerCommand kFillFuseMap{"28]", "FILL FUSE MAP", kSend, 2, kDecimal};
inline constexpr ProgrammerCommand kSplitCommand{"?", "SPLIT COMMAND", kSend, kRamOperationTimeout,
                                                 kHex};
inline constexpr ProgrammerCommand kShuffleCommand{">", "SHUFFLE COMMAND", kSend,
                                                   kRamOperationTimeout, kHex};

// Data transfer and other raw texts (each followed by CR where the caller says so).
inline constexpr ProgrammerCommand kTransferCheck{"H", "", kExchange, 2};
inline constexpr ProgrammerCommand kHostDownloadLoad{"I", "", kRaw, 0};
inline constexpr ProgrammerCommand kSendDeviceList{"40]", "", kRaw, 0};
inline constexpr ProgrammerCommand kMenuTestMode{"E6]", "", kRaw, 0};
inline constexpr ProgrammerCommand kMenuRejectCount{"E5]", "", kRaw, 0};
inline constexpr ProgrammerCommand kMenuSecurity{"E7]", "", kRaw, 0};
inline constexpr ProgrammerCommand kMenuContinuity{"E2]", "", kRaw, 0};
inline constexpr ProgrammerCommand kMenuVerify{"CE]", "", kRaw, 0};
// One blank, not an empty text; trimming it would leave nothing to send.
inline constexpr ProgrammerCommand kMenuBlank{" ", "", kRaw, 0};
}  // namespace cmd

// Every command of the catalogue, for reviews and tests that walk all of them.
inline constexpr auto kCommandCatalogue = std::to_array<ProgrammerCommand>({
    cmd::kContactProbe,
    cmd::kEscapeProbe,
    cmd::kEscapeAfterStop,
    cmd::kAfterBreakProbe,
    cmd::kErrorClear,
    cmd::kErrorInquiry,
    cmd::kErrorInquiryAfterFailure,
    cmd::kSystemConfigurationInquiry,
    cmd::kSocketConfigurationInquiry,
    cmd::kRespondDevice,
    cmd::kDeviceInquiry,
    cmd::kSocketStatusInquiry,
    cmd::kSocketStatusString,
    cmd::kSocketStart,
    cmd::kStartProbe,
    cmd::kRamSumcheck,
    cmd::kSingleModeSelect,
    cmd::kGangModeSelectSingle,
    cmd::kGangModeSelect,
    cmd::kAlgorithmSourceFlag,
    cmd::kDeviceListEnableFlag,
    cmd::kManufacturerName,
    cmd::kDeviceName,
    cmd::kFamilyPinoutCode,
    cmd::kSetSize,
    cmd::kSetSizeSelect,
    cmd::kNextSetMember,
    cmd::kBeginDevice,
    cmd::kDeviceBlock,
    cmd::kDeviceBlockSize,
    cmd::kIoBlockSize,
    cmd::kBlockSize,
    cmd::kFillBlock,
    cmd::kBeginRam,
    cmd::kIoBeginRam,
    cmd::kBeginAddress,
    cmd::kFillBegin,
    cmd::kIoOffset,
    cmd::kIoFormat,
    cmd::kBinaryIoFormat,
    cmd::kHighSpeedIoFormat,
    cmd::kHighSpeedEnable,
    cmd::kRamFillOff,
    cmd::kDataWordWidth,
    cmd::kContinuityCheckOn,
    cmd::kContinuityCheckOff,
    cmd::kContinuityCheckValue,
    cmd::kIllegalBitCheckOn,
    cmd::kIllegalBitCheckOff,
    cmd::kBlankCheckOn,
    cmd::kBlankCheckOff,
    cmd::kBlankCheckEnable,
    cmd::kBlankCheckDisable,
    cmd::kElectronicId,
    cmd::kElectronicIdCode,
    cmd::kElectronicIdOff,
    cmd::kElectronicIdOn,
    cmd::kFillMemoryOption,
    cmd::kLogicDeviceTestMode,
    cmd::kLogicDeviceTestModeMenu,
    cmd::kVerifyPasses,
    cmd::kVerifyPassesMenu,
    cmd::kRejectCount,
    cmd::kRejectCountMenu,
    cmd::kRejectCountManufacturer,
    cmd::kRejectCountSinglePulse,
    cmd::kBulkEraseOn,
    cmd::kBulkEraseOff,
    cmd::kDipLccJedecOn,
    cmd::kDipLccJedecOff,
    cmd::kByteSwapOn,
    cmd::kByteSwapOff,
    cmd::kIoTimeout,
    cmd::kIoTimeoutOn,
    cmd::kIoTimeoutOff,
    cmd::kIoTimeoutPlain,
    cmd::kSpecialDataOn,
    cmd::kSpecialDataOff,
    cmd::kVectorOptions,
    cmd::kHostCommandClear,
    cmd::kDataSourceRam,
    cmd::kDataPortRemote,
    cmd::kSecurityFuseState,
    cmd::kSecurityFuseStateMenu,
    cmd::kSecurityOption,
    cmd::kSecurityOptionCode,
    cmd::kByteSwapCode,
    cmd::kDataSourceDevice,
    cmd::kDataSource,
    cmd::kBeeperOff,
    cmd::kSumcheckDigits,
    cmd::kTerminalReset,
    cmd::kCustomCommand,
    cmd::kBlankCheckCommand,
    cmd::kIllegalBitCheckCommand,
    cmd::kProgramCommand,
    cmd::kVerifyCommand,
    cmd::kLoadMasterCommand,
    cmd::kSingleMasterLoad,
    cmd::kClearRam,
    cmd::kFillData,
    cmd::kFillFuseMap,
    cmd::kSplitCommand,
    cmd::kShuffleCommand,
    cmd::kTransferCheck,
    cmd::kHostDownloadLoad,
    cmd::kSendDeviceList,
    cmd::kMenuTestMode,
    cmd::kMenuRejectCount,
    cmd::kMenuSecurity,
    cmd::kMenuContinuity,
    cmd::kMenuVerify,
    cmd::kMenuBlank,
});

// The command as it goes on the wire (without CR): the argument, then the fixed text.
inline std::string CommandText(const ProgrammerCommand& command, std::string_view argument = {}) {
  // Copies the argument into a string of its own, so the result does not depend on the views
  // passed in. The default argument gives an empty string, and the result is then the fixed text
  // alone. Neither the argument form nor the kind is checked: leaving out a needed argument goes
  // unnoticed here, and kSetSize would simply give "23]".
  std::string text(argument);
  text += command.text;
  return text;
}

// "CUSTOM COMMAND #2" for custom command item 2.
inline std::string CustomCommandName(int item) {
  // The view is made into a string first because the standard library long had no operator+ for a
  // view and a string. The number is added without padding or a range check.
  return std::string(cmd::kCustomCommand.name) + std::to_string(item);
}

// "<TITLE> ENABLE FLAG" for the device list enable flag of the list with that title.
std::string DeviceListEnableName(std::string_view listTitle);
