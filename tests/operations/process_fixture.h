// A processing session against the emulator engine on the fake clock, with an operator at
// the console and the shipped error messages of the programmer type.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/error_file.h"
#include "link/programmer_profile.h"
#include "operations/engine_peer.h"
#include "operations/operation_sequence.h"
#include "operations/operator_console.h"
#include "operations/programmer_setup.h"
#include "screen/keys.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "settings/programmer_type_table.h"
#include "shell/startup_tables.h"

inline std::string ShippedErrorText() {
  std::ifstream in(std::string(CHIPMATE_SOURCE_DIR) + "/data/CM.ERR", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Prepares a session for a programmer type with a device selected and its error table.
inline void PrepareSession(Session& session, int type) {
  BuildStartupTables(session);
  session.options.programmerType = static_cast<int16_t>(type);
  (void)FillProgrammerCapabilities(type, session.capabilities);
  session.options.deviceName = "AMD AM27C256";
  session.run.familyPinoutCode = "01A0C4";
  (void)ParseErrorSection(ShippedErrorText(), ProgrammerTypeName(session.tables, type),
                          session.protocol.errorTable);
  session.run.errorFileStatus = -1;
  // Types without an illegal bit check refuse the default process.
  if (session.capabilities.illegalBitCheck == kFalse)
    session.parameters.processIllegalBitCheck = kFalse;
}

struct ProcessFixture {
  explicit ProcessFixture(int programmerType, std::vector<emu::FailRule> failures = {})
      : type(programmerType), peer(programmerType, std::move(failures)) {
    PrepareSession(session, programmerType);
    attached = AttachEnginePeer(session, peer);
  }
  // The operator starts n devices (or sets), then exits at the next Start prompt.
  void StartDevices(int n) {
    for (int i = 0; i < n; ++i) console.When("to begin", kEnter);
    console.When("to begin", kEsc);
  }

  int type;
  FakeClock clock;
  OperatorConsole console{clock};
  Session session{clock, console};
  EnginePeer peer;
  bool attached = false;
};

// What the set-up and the process set-up send for the session's parameters, found by running
// them against a fresh programmer of the same type.
inline std::vector<std::string> ReferenceSetup(int type, const ProgrammingParameters& parameters) {
  ProcessFixture ref(type);
  ref.session.parameters = parameters;
  if (SendProgrammerSetup(ref.session, kSetupProcessing) != 0) return {"set-up failed"};
  if (SendProcessSetup(ref.session, false) != 0) return {"process set-up failed"};
  return ref.peer.Commands();
}
