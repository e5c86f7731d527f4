// The parameter list of each programmer type, sent after the device selection.
#include <string>
#include <vector>

#include "link/protocol.h"
#include "link/serial_ports.h"
#include "operations/programmer_setup.h"
#include "screen/boxes.h"
#include "screen/busy_indicator.h"
#include "screen/timers.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"

namespace {

// Builds the commands that carry the session's programming parameters and sends them one after
// another. SendTypeParameters picks a builder by programmer type; the builder only fills a list,
// and SendItem then puts each entry on the line until one reports an error. Nothing goes out while
// a list is being built, so a refused device leaves the programmer without part of a list. Type 75
// has no list: SendMenuParameters opens its menus and answers them key by key. The builders read
// the device flags and widths in the session, so the device must have been selected and queried
// before.
constexpr int kPauseTimer = 4;
// About 0.0023 s. SendMenuParameters waits this long ten times, about 23 ms in all besides the
// sending.
constexpr double kBlankPauseSeconds = 10.0 / 240 / 18.2;  // ten short pause units
// The longest wait in OpenMenu for the backspace that shows a menu is ready for its key.
constexpr double kMenuKeyWaitSeconds = 2;

// How one item of a list goes out.
enum class Step {
  kCommand,         // SendCommand, 2 s: an error ends the set-up
  kExchange,        // ExchangeCommand with CR and prompt checking: an error ends the set-up
  kExchangeIgnore,  // the same, errors ignored
  kEscIgnore,       // ESC without CR, errors ignored
};

// With only text and name given, an item is a plain command with 2 s. SendItem passes the name on
// for kCommand alone, so the exchange steps leave it empty. The name is a view and must refer to
// text that outlives the list, as the catalogue names do.
struct Item {
  std::string text;
  std::string_view name;
  Step step = Step::kCommand;
  double timeout = 2;
};

using List = std::vector<Item>;

std::string Dec(int value) {
  return NumberText(value);
}
// At least two digits: 8 becomes "08", 16 stays "16".
std::string Dec2(int value) {
  return ZeroPad(NumberText(value), 2);
}
// The switch letter of a flag (-1 true) or a 0/1 option: one before base when set.
char FlagLetter(int flag) {
  // -1 gives 'A' and 0 gives 'B'. A 0/1 option must go through OptionLetter instead, since 1 would
  // give 'C' here.
  return static_cast<char>('B' + flag);
}
char OptionLetter(int option) {
  // The sign is the reverse of FlagLetter's: 1 gives 'A' and 0 gives 'B'.
  return static_cast<char>('B' - option);
}
// Head "402" and letter 'A' become "402A]".
std::string Switch(std::string_view head, char letter) {
  return std::string(head) + letter + "]";
}
// Leaves the step and timeout at the Item defaults, so the command's own timeoutSeconds is not
// used here.
Item Cmd(const ProgrammerCommand& c, const std::string& argument = {}) {
  return Item{CommandText(c, argument), c.name};
}

// Tells the programmer only whether there is a timeout: 5 and 30 seconds both give "1=".
// UniversalList and Series6000List send the seconds themselves.
std::string TimeoutOnOff(const Session& session) {
  return session.options.ioTimeoutSeconds != 0 ? "1=" : "0=";
}
Item TimeoutItem(const Session& session) {
  return Item{TimeoutOnOff(session), cmd::kIoTimeout.name};
}

int VectorBits(const ProgrammingParameters& p) {
  // Each flag is compared with kFalse because a set flag is -1 and would fill all the bits if it
  // were combined directly. Compensated vectors with the serial test, without high speed drivers,
  // give 1 | 4 = 5.
  return (p.compensatedVectors != kFalse ? 1 : 0) | (p.highSpeedDrivers != kFalse ? 2 : 0) |
         (p.serialVectorTest != kFalse ? 4 : 0);
}

// The device in double quotes, for the gang module's refusal.
std::string QuotedDevice(const Session& session) {
  return "\"" + session.options.deviceName + "\"";
}

// Types 5, 10, 15 and 20. False when the gang module cannot take the device.
bool UniversalList(Session& session, int context, List& list) {
  const ProgrammingParameters& p = session.parameters;
  const SystemOptions& o = session.options;
  // The width comes first, ahead of the gang or single mode and the switches.
  list.push_back(Cmd(cmd::kDataWordWidth, Dec2(SetupWordWidth(session))));
  if (o.programmerType == 10) {
    // Bit 0x80 of the flags read back from the programmer marks a device the gang module takes.
    // The operator sees the box here, and false makes SendTypeParameters return
    // kExchangeSetupRefused before anything in the list is sent.
    if ((session.operations.deviceFlags & 0x80) == 0) {
      session.run.helpItem = help::kDeviceNotSupportedOnGangset;
      ErrorBox(session, "Device " + QuotedDevice(session) + " not supported on Gangset");
      return false;
    }
    list.push_back(Cmd(cmd::kGangModeSelect));
    list.push_back(Item{"023]", cmd::kSetSize.name});
    // A set size of 4 goes out as "04V". It is an exchange, so its error still ends the set-up.
    list.push_back(Item{Dec2(p.setSize) + "V", "", Step::kExchange});
    list.push_back(Cmd(cmd::kSetSize, Dec(p.verifyPasses)));
    list.push_back(Cmd(cmd::kNextSetMember));
  } else {
    list.push_back(Cmd(cmd::kSingleModeSelect));
  }
  // Continuity checking on (-1) gives "402A]", off gives "402B]". The switches below are formed in
  // the same way.
  list.push_back(Item{Switch("402", FlagLetter(p.continuityCheck)), cmd::kContinuityCheckOn.name});
  list.push_back(
      Item{Switch("012", FlagLetter(p.processIllegalBitCheck)), cmd::kIllegalBitCheckOn.name});
  list.push_back(Item{Switch("022", FlagLetter(p.processBlankCheck)), cmd::kBlankCheckOn.name});
  list.push_back(Cmd(cmd::kElectronicId, Dec(p.electronicIdCheck)));
  // The mode digit stands directly before the fill value, with no separator.
  list.push_back(Cmd(cmd::kFillMemoryOption, Dec(p.ramFillMode) + p.ramFillValue));
  list.push_back(Cmd(cmd::kLogicDeviceTestMode, Dec(p.logicVerifyOption)));
  list.push_back(Cmd(cmd::kVerifyPasses, Dec(p.verifyPasses)));
  list.push_back(Cmd(cmd::kRejectCount, Dec(p.rejectCountOption)));
  // From here three settings are 0/1 options rather than flags, hence OptionLetter: 1 gives
  // "082A]", 0 gives "082B]".
  list.push_back(Item{Switch("082", OptionLetter(p.bulkEraseEE)), cmd::kBulkEraseOn.name});
  list.push_back(Item{Switch("202", OptionLetter(p.dipLccTranslation)), cmd::kDipLccJedecOn.name});
  list.push_back(Item{Switch("102", OptionLetter(p.oddEvenByteSwap)), cmd::kByteSwapOn.name});
  list.push_back(Cmd(cmd::kIoTimeout, Dec2(o.ioTimeoutSeconds)));
  list.push_back(Item{Switch("1002", FlagLetter(p.enableSpecialData)), cmd::kSpecialDataOn.name});
  list.push_back(Cmd(cmd::kVectorOptions, HexText(static_cast<uint32_t>(VectorBits(p)), 2)));
  list.push_back(Cmd(cmd::kHostCommandClear));
  list.push_back(Cmd(cmd::kDataSourceRam));
  list.push_back(Cmd(cmd::kDataPortRemote));
  // Other contexts get no fuse state from this list. SendProcessSetup sends a security option of
  // its own to these types, whatever the context was.
  if (context == kSetupProcessing)
    list.push_back(Cmd(cmd::kSecurityFuseState, Dec(p.securityOption)));
  return true;
}

// Type 30: leaves the programmer's own menu first, then its parameters.
void Series6000List(const Session& session, int context, List& list) {
  const ProgrammingParameters& p = session.parameters;
  // The reset and the ESC may fail without harm to the set-up; "X" is the first step whose error
  // ends it. The three must stay ahead of the parameters, which are not meant for the menu.
  list.push_back(Item{"1T", "", Step::kExchangeIgnore, cmd::kTerminalReset.timeoutSeconds});
  list.push_back(Item{std::string(cmd::kEsc), "", Step::kEscIgnore});
  list.push_back(Item{"X", "", Step::kExchange});
  list.push_back(Cmd(cmd::kDataWordWidth, Dec2(SetupWordWidth(session))));
  // The argument runs against the option: 0 sends 2 and 1 sends 1.
  list.push_back(Cmd(cmd::kElectronicIdCode, Dec(2 - p.electronicIdCheck)));
  // The flag is -1 when on, so "038]" checks continuity and "138]" does not.
  list.push_back(Cmd(cmd::kContinuityCheckValue, Dec(p.continuityCheck + 1)));
  // Only processing can take its data from a master. The flag is -1 when it does, so the argument
  // is 0 from the master and 1 otherwise.
  if (context != kSetupProcessing) {
    list.push_back(Cmd(cmd::kDataSourceDevice));
  } else {
    list.push_back(Cmd(cmd::kDataSource, Dec(p.programFromMaster + 1)));
  }
  list.push_back(Cmd(cmd::kVerifyPasses, Dec(p.verifyPasses)));
  list.push_back(Cmd(cmd::kBeeperOff));
  list.push_back(Cmd(cmd::kSumcheckDigits));
  list.push_back(Cmd(cmd::kIoTimeout, Dec2(session.options.ioTimeoutSeconds)));
  // The digit comes before the code: security option 1 is "136]", byte swap 1 is "135]". A refusal
  // of either is ignored and the set-up goes on.
  list.push_back(Item{Dec(p.securityOption) + "36]", "", Step::kExchangeIgnore});
  list.push_back(Item{Dec(p.oddEvenByteSwap) + "35]", "", Step::kExchangeIgnore});
}

// Types 35 to 70: short lists of their few parameters, one builder per row of the table.
Item SecurityItem(const ProgrammingParameters& p) {
  // Errors are ignored, so a programmer that refuses the fuse option can still be set up.
  return Item{Dec(p.securityOption) + "36]", "", Step::kExchangeIgnore};
}
std::string WidthText(const Session& session) {
  return Dec2(SetupWordWidth(session));
}

List EpromModuleList(const Session& s) {
  return {Cmd(cmd::kDataWordWidth, WidthText(s)),
          Cmd(cmd::kVerifyPasses, Dec(s.parameters.verifyPasses)), TimeoutItem(s)};
}
List Module87List(const Session& s) {
  const ProgrammingParameters& p = s.parameters;
  // This type counts passes from zero, so 2 passes send 1. Continuity is negated, -1 becoming 1,
  // which is the opposite sense to Series6000List, where on sends 0.
  return {Cmd(cmd::kDataWordWidth, WidthText(s)), Cmd(cmd::kVerifyPasses, Dec(p.verifyPasses - 1)),
          Cmd(cmd::kContinuityCheckValue, Dec(-p.continuityCheck)), TimeoutItem(s),
          SecurityItem(p)};
}
List Module2868List(const Session& s) {
  return {Cmd(cmd::kDataWordWidth, WidthText(s)), TimeoutItem(s)};
}
List Module4068List(const Session& s) {
  // Passes less one, as in Module87List; MemoryList and MicroList send the count unchanged.
  return {Cmd(cmd::kVerifyPasses, Dec(s.parameters.verifyPasses - 1)), TimeoutItem(s)};
}
List MemoryList(const Session& s) {
  return {Cmd(cmd::kVerifyPasses, Dec(s.parameters.verifyPasses)), TimeoutItem(s)};
}
List MicroList(const Session& s) {
  return {Cmd(cmd::kVerifyPasses, Dec(s.parameters.verifyPasses)), TimeoutItem(s),
          SecurityItem(s.parameters)};
}
List LogicList(const Session& s) {
  const ProgrammingParameters& p = s.parameters;
  return {Cmd(cmd::kVerifyPasses, Dec(p.verifyPasses)),
          Cmd(cmd::kSecurityFuseState, Dec(p.securityOption)),
          Cmd(cmd::kRejectCount, Dec(p.rejectCountOption)), TimeoutItem(s)};
}
List FlexPakList(const Session& s) {
  const ProgrammingParameters& p = s.parameters;
  // Settings are letters counted up from a base: electronic ID option 0 gives "BC]" and 1 gives
  // "BD]"; reject option 0 gives "CE]" and 1 gives "CF]".
  List list = {Item{std::string("B") + static_cast<char>('C' + p.electronicIdCheck) + "]",
                    cmd::kElectronicIdOff.name},
               Item{std::string("C") + static_cast<char>('E' + p.rejectCountOption) + "]",
                    cmd::kRejectCount.name}};
  // A timeout of zero sends nothing at all, where TimeoutItem would send "0=".
  if (s.options.ioTimeoutSeconds != 0) list.push_back(Item{"=", cmd::kIoTimeout.name});
  return list;
}

// A further module type needs only a row with its builder. Types that SendTypeParameters handles
// itself must not rely on a row, as the table is not consulted for them.
struct ModuleListRow {
  int16_t type;
  List (*build)(const Session&);
};

constexpr ModuleListRow kModuleLists[] = {
    {35, MemoryList},      {40, LogicList},       {42, MicroList},
    {45, EpromModuleList}, {50, EpromModuleList}, {55, Module87List},
    {60, Module2868List},  {65, Module4068List},  {70, FlexPakList},
};

// The list of a module type; other types leave the list as it is.
void ModuleList(const Session& session, List& list) {
  // The type numbers in the table differ, so at most one row matches. With no match the list stays
  // empty, nothing is sent and the set-up counts as good.
  for (const ModuleListRow& row : kModuleLists)
    if (row.type == session.options.programmerType) list = row.build(session);
}

int SendItem(Session& session, const Item& item) {
  int port = session.run.programmerPortHandle;
  switch (item.step) {
    case Step::kCommand:
      return SendCommand(session, item.text, item.timeout, item.name);
    case Step::kExchange:
      return ExchangeCommand(session, port, item.text, true, item.timeout, true).error;
    case Step::kExchangeIgnore:
      (void)ExchangeCommand(session, port, item.text, true, item.timeout, true);
      return kExchangeOk;
    case Step::kEscIgnore:
      (void)ExchangeCommand(session, port, item.text, false, item.timeout, true);
      return kExchangeOk;
  }
  return kExchangeOk;
}

// Opens a parameter menu of the menu-driven programmer: the code with CR, then a backspace
// when it is ready for the key. 0, or 1 after "Programmer timeout".
int OpenMenu(Session& session, std::string_view code, bool quiet) {
  int port = session.run.programmerPortHandle;
  // The caller's setting is kept and put back before any return, so quiet mode does not outlast
  // this menu.
  Flag savedQuiet = session.run.ioErrorsQuiet;
  if (quiet) session.run.ioErrorsQuiet = kTrue;
  int status = SendPortText(session, port, std::string(code) + "\r", false);
  // The wait is skipped when the code could not be sent.
  int timedOut = status != 0 ? 1 : WaitForCharacter(session, port, '\b', kMenuKeyWaitSeconds);
  session.run.ioErrorsQuiet = savedQuiet;
  // A line error is returned in quiet mode too; only a missing backspace is passed over there and
  // counts as success.
  if (status != 0) return kExchangeLineError;
  if (timedOut != 0 && !quiet) {
    session.run.helpItem = help::kProgrammerTimeout;
    ErrorBox(session, "Programmer timeout");
    return kExchangeTimeout;
  }
  return kExchangeOk;
}

int MenuKey(Session& session, const std::string& key, std::string_view name) {
  return SendProgrammerCommand(session, key, false, 2, false, name).error;
}

// Type 75 takes its parameters as keys in its own menus.
int SendMenuParameters(Session& session) {
  const ProgrammingParameters& p = session.parameters;
  struct MenuItem {
    std::string_view code;
    int value;
    std::string_view name;
  };
  const MenuItem items[] = {
      {cmd::kMenuTestMode.text, p.logicVerifyOption, cmd::kLogicDeviceTestModeMenu.name},
      {cmd::kMenuRejectCount.text, p.rejectCountOption, cmd::kRejectCountMenu.name},
      {cmd::kMenuSecurity.text, p.securityOption, cmd::kSecurityFuseStateMenu.name},
  };
  // A key is sent only after its menu has opened, or it would reach whatever the programmer is
  // showing. The first error leaves the remaining menus untouched.
  for (const MenuItem& item : items) {
    int error = OpenMenu(session, item.code, false);
    if (error == kExchangeOk) error = MenuKey(session, Dec(item.value), item.name);
    if (error != kExchangeOk) return error;
  }
  // The continuity menu is optional: it is opened quietly and both results are dropped. The flag
  // is negated, so on (-1) is sent as "1".
  int port = session.run.programmerPortHandle;
  (void)OpenMenu(session, cmd::kMenuContinuity.text, true);
  (void)ExchangeCommand(session, port, Dec(-p.continuityCheck), false, 2, true);
  // Sent directly rather than through OpenMenu, so no backspace is awaited; what the programmer
  // answers is drained below.
  if (SendPortText(session, port, std::string(cmd::kMenuVerify.text) + "\r", false) != 0) {
    return kExchangeLineError;
  }
  DrainPort(session, port);
  // Ten blanks with a short pause after each come before the key for the passes. The indicator is
  // stepped by hand because no exchange is running.
  for (int i = 0; i < 10; ++i) {
    if (SendPortText(session, port, cmd::kMenuBlank.text, false) != 0) return kExchangeLineError;
    Delay(session, kPauseTimer, kBlankPauseSeconds);
    StepBusyIndicator(session);
  }
  // The letter falls as the passes rise: 1 pass gives 'B', 2 passes give 'A'.
  return MenuKey(session, std::string(1, static_cast<char>('C' - p.verifyPasses)),
                 cmd::kVerifyPassesMenu.name);
}

}  // namespace

int SendTypeParameters(Session& session, int context) {
  int type = session.options.programmerType;
  if (type == 75) return SendMenuParameters(session);
  List list;
  if (type == 5 || type == 10 || type == 15 || type == 20) {
    // The operator has already been told by UniversalList, so the refusal needs no second box
    // here.
    if (!UniversalList(session, context, list)) return kExchangeSetupRefused;
  } else if (type == 30) {
    Series6000List(session, context, list);
  } else {
    ModuleList(session, list);
  }
  // Items sent before a failure stay in force on the programmer; nothing is taken back.
  for (const Item& item : list) {
    int error = SendItem(session, item);
    if (error != kExchangeOk) return error;
  }
  return kExchangeOk;
}
