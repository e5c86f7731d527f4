// The "Restore Defaults" reset of the programming parameters: one table of members, each
// with what Restore Defaults does to it.
#include "settings/default_parameters.h"

#include "session/session.h"

namespace {

using P = ProgrammingParameters;

// Says for each listed member whether a reset touches it. A member missing from the tables is left
// alone just as with kKeep, but a row shows that this was decided.
enum class OnRestore : bool { kKeep, kDefault };

// Pairs a pointer to member with its rule, so one loop can serve many fields. The Flag members
// share this table, which compiles only while Flag is the same type as int16_t.
struct NumberMember {
  int16_t P::*field;
  OnRestore rule;
};

struct TextMember {
  std::string P::*field;
  OnRestore rule;
};

constexpr OnRestore kKeep = OnRestore::kKeep;
constexpr OnRestore kDefault = OnRestore::kDefault;

// The process flags, the I/O format and the first label and serial settings describe the
// job rather than the device, so they survive a reset.
constexpr NumberMember kNumbers[] = {
    {&P::continuityCheck, kDefault},
    {&P::processIllegalBitCheck, kKeep},
    {&P::processBlankCheck, kKeep},
    {&P::processProgram, kKeep},
    {&P::processVerify, kKeep},
    {&P::processLabel, kKeep},
    {&P::programFromMaster, kDefault},
    {&P::verifyPasses, kDefault},
    {&P::rejectCountOption, kDefault},
    {&P::securityOption, kDefault},
    {&P::electronicIdCheck, kDefault},
    {&P::bulkEraseEE, kDefault},
    {&P::enableSpecialData, kDefault},
    {&P::setSize, kDefault},
    {&P::wordWidth, kDefault},
    {&P::ramFillMode, kDefault},
    {&P::oddEvenByteSwap, kDefault},
    {&P::logicVerifyOption, kDefault},
    {&P::dipLccTranslation, kDefault},
    {&P::serialVectorTest, kDefault},
    {&P::highSpeedDrivers, kDefault},
    {&P::compensatedVectors, kDefault},
    {&P::ioFormat, kKeep},
    {&P::labelSetting1, kKeep},
    {&P::labelSetting2, kDefault},
    {&P::labelSetting3, kDefault},
    {&P::labelSetting4, kDefault},
    {&P::labelSetting5, kDefault},
    {&P::labelSetting6, kDefault},
    {&P::labelSetting7, kDefault},
    {&P::labelFlag1, kDefault},
    {&P::labelFlag2, kDefault},
    {&P::labelFlag3, kDefault},
    {&P::serialSetting1, kDefault},
    {&P::serialFlag1, kKeep},
    {&P::serialSetting2, kDefault},
    {&P::serialSetting3, kDefault},
    {&P::serialSetting4, kDefault},
    {&P::serialSetting5, kDefault},
    {&P::serialSetting6, kDefault},
    {&P::serialSetting7, kDefault},
    {&P::serialSetting8, kDefault},
    {&P::serialSetting9, kDefault},
    {&P::serialSetting10, kDefault},
    {&P::serialFlag2, kKeep},
};

// Only single strings fit here; the arrays customCommands and labelText cannot be rows.
constexpr TextMember kTexts[] = {
    {&P::ioOffset, kDefault},     {&P::ioBegin, kDefault},     {&P::ioBlockSize, kDefault},
    {&P::beginRam, kDefault},     {&P::beginDevice, kDefault}, {&P::deviceBlockSize, kDefault},
    {&P::ramFillValue, kDefault}, {&P::serialHex1, kDefault},  {&P::serialText1, kDefault},
    {&P::serialHex2, kDefault},   {&P::serialText2, kKeep},
};

}  // namespace

// Works on the session in memory only and does not save the setup file.
void RestoreDefaultParameters(Session& session) {
  const P defaults{};
  P& p = session.parameters;
  // With verifyPasses at 5 and ioFormat changed to 82, the loop puts verifyPasses back to 2 and
  // leaves ioFormat at 82.
  for (const NumberMember& m : kNumbers)
    if (m.rule == kDefault) p.*m.field = defaults.*m.field;
  for (const TextMember& m : kTexts)
    if (m.rule == kDefault) p.*m.field = defaults.*m.field;
  p.customCommands = defaults.customCommands;  // the label texts stay
  // This setting lives in SystemOptions, out of reach of the tables' member pointers, so its
  // default of 15 is read from a temporary object. The other options stay as they are.
  session.options.labelSetting8 = SystemOptions{}.labelSetting8;
  // The parameters may no longer match the Task they came from, so its name must not remain as the
  // current one.
  session.run.currentTaskName.clear();
}
