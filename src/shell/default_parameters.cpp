// The "Restore Defaults" reset of the programming parameters.
#include "shell/default_parameters.h"

#include "session/session.h"

// Puts the programming parameters back to the values a newly made ProgrammingParameters has. It
// copies named fields instead of assigning the whole struct, so a parameter missing from the list
// keeps its current value: ioFormat and the process selections such as processBlankCheck survive
// the reset. A new parameter takes part once it is added here.
void RestoreDefaultParameters(Session& session) {
  // The defaults come from the type's own initialisers, so changing one there changes the reset
  // too.
  const ProgrammingParameters d{};
  ProgrammingParameters& p = session.parameters;
  p.continuityCheck = d.continuityCheck;
  p.programFromMaster = d.programFromMaster;
  p.verifyPasses = d.verifyPasses;
  p.rejectCountOption = d.rejectCountOption;
  p.securityOption = d.securityOption;
  p.electronicIdCheck = d.electronicIdCheck;
  p.bulkEraseEE = d.bulkEraseEE;
  p.enableSpecialData = d.enableSpecialData;
  p.customCommands = d.customCommands;
  p.setSize = d.setSize;
  p.wordWidth = d.wordWidth;
  p.ioOffset = d.ioOffset;
  p.ioBegin = d.ioBegin;
  p.ioBlockSize = d.ioBlockSize;
  p.beginRam = d.beginRam;
  p.beginDevice = d.beginDevice;
  p.deviceBlockSize = d.deviceBlockSize;
  p.ramFillMode = d.ramFillMode;
  p.ramFillValue = d.ramFillValue;
  p.oddEvenByteSwap = d.oddEvenByteSwap;
  p.logicVerifyOption = d.logicVerifyOption;
  p.dipLccTranslation = d.dipLccTranslation;
  p.serialVectorTest = d.serialVectorTest;
  p.highSpeedDrivers = d.highSpeedDrivers;
  p.compensatedVectors = d.compensatedVectors;

  p.labelSetting2 = d.labelSetting2;
  p.labelSetting3 = d.labelSetting3;
  p.labelSetting4 = d.labelSetting4;
  p.labelSetting5 = d.labelSetting5;
  p.labelSetting6 = d.labelSetting6;
  p.labelSetting7 = d.labelSetting7;
  p.labelFlag1 = d.labelFlag1;
  p.labelFlag2 = d.labelFlag2;
  p.labelFlag3 = d.labelFlag3;
  p.serialSetting1 = d.serialSetting1;
  p.serialHex1 = d.serialHex1;
  p.serialText1 = d.serialText1;
  p.serialSetting2 = d.serialSetting2;
  p.serialSetting3 = d.serialSetting3;
  p.serialSetting4 = d.serialSetting4;
  p.serialSetting5 = d.serialSetting5;
  p.serialSetting6 = d.serialSetting6;
  p.serialSetting7 = d.serialSetting7;
  p.serialHex2 = d.serialHex2;
  p.serialSetting8 = d.serialSetting8;
  p.serialSetting9 = d.serialSetting9;
  p.serialSetting10 = d.serialSetting10;

  // This label setting lives in the system options, so it is taken from a temporary default
  // object; the other options stay as they are.
  session.options.labelSetting8 = SystemOptions{}.labelSetting8;
  // The status window shows this name in its Task line, which is empty after the reset.
  session.run.currentTaskName.clear();
}
