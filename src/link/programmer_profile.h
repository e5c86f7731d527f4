// Programmer type profiles: what each model can do, and applying a type to the session.
#pragma once

#include <cstdint>

struct ProgrammerCapabilities;
struct Session;

// Fills the record for a programmer type; false (record untouched) for a type without a
// profile.
[[nodiscard]] bool FillProgrammerCapabilities(int type, ProgrammerCapabilities& capabilities);

// The translation format the type accepts: formats 14, 91 and 92 need logic devices, all
// others memory devices, and a format outside an enforced format list is replaced by the
// type's default.
[[nodiscard]] int16_t CheckedTranslationFormat(const ProgrammerCapabilities& capabilities,
                                               int16_t format);

// Applies options.programmerType: fills the capabilities, corrects ioFormat, marks the RAM
// contents unknown and forces a set size of 1 where sets are not supported. Returns 0, or 9
// for a type without a profile (the previous profile stays in force). The type's files are
// loaded by ApplyProgrammerTypeAndFiles, which every type switch goes through.
[[nodiscard]] int ApplyProgrammerType(Session& session);
