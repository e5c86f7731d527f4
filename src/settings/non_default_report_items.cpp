// The lines of the non-default report, tested in the order they are shown.
#include <string>

#include "session/session.h"
#include "settings/non_default_report.h"

// Apart from the security, verify pass and custom command lines, a line needs both a setting away
// from the tested value and a capability of the session that covers it.
std::vector<std::string> NonDefaultItems(const Session& session) {
  const ProgrammingParameters& p = session.parameters;
  const ProgrammerCapabilities& c = session.capabilities;
  std::vector<std::string> items;
  // Arguments are evaluated before this test, so the text of a line is built even when the line is
  // then dropped.
  auto add = [&items](bool applies, std::string line) {
    if (applies) items.push_back(std::move(line));
  };
  add(!p.continuityCheck && c.offersContinuity, "Continuity checking is OFF");
  add(p.securityOption != 0, "Security option is " + std::to_string(p.securityOption));
  add(p.verifyPasses != 2, "One-pass verify is selected");
  add(p.rejectCountOption != 0 && c.offersRejectCount, "Reject count is single-pulse");
  add(p.electronicIdCheck != 1 && c.offersElectronicId, "Electronic ID checking is OFF");
  add(p.bulkEraseEE != 0 && c.offersBulkErase, "Bulk erase is ON");
  add(p.enableSpecialData && c.offersSpecialData, "Special Data is enabled");
  if (c.memoryDevices) {
    add(p.setSize > 1 && c.setProgramming, "Set size is " + std::to_string(p.setSize));
    // The address and size fields are compared as text, so a zero written with fewer than six
    // digits would still be listed.
    add(p.beginRam != "000000", "Begin RAM address " + p.beginRam);
    add(p.beginDevice != "000000", "Begin device address " + p.beginDevice);
    add(p.deviceBlockSize != "000000", "Device block size " + p.deviceBlockSize);
    add(p.ioOffset != "FFFFFFFF", "I/O offset " + p.ioOffset);
    add(p.ioBlockSize != "000000", "I/O block size " + p.ioBlockSize);
    add(p.ramFillMode != 0 && c.autoRamFill, "Automatic RAM fill is ON");
    add(p.oddEvenByteSwap != 0 && c.offersByteSwap, "Odd/even byte swapping is ON");
  }
  if (c.logicDevices) {
    // Option 1 reads as fuse only and 2 as functional only. With 0 the second wording is built as
    // well, but the false condition drops it.
    add(p.logicVerifyOption != 0, std::string("Logic device test mode is ") +
                                      (p.logicVerifyOption == 1 ? "fuse only" : "functional only"));
    if (c.offersVectorOptions) {
      add(p.dipLccTranslation != 1, "DIP/LCC vector translation is OFF");
      add(p.highSpeedDrivers != kTrue, "High-speed drivers vector option is OFF");
      add(p.compensatedVectors != kTrue, "Compensated vectors option is OFF");
      add(p.serialVectorTest != 0, "Serial vector test option is ON");
    }
  }
  bool custom = false;
  // One non-empty command is enough, and a command made only of blanks counts as non-empty.
  for (const std::string& command : p.customCommands) custom = custom || !command.empty();
  add(custom, "Custom commands are defined");
  return items;
}
