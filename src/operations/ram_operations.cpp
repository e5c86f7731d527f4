// Fill, clear, fuse map fill, split and shuffle: values asked for, the set-up for data coming
// in, the operation command, a pause while the programmer settles, and the new sumcheck.
#include "operations/ram_operations.h"

#include <string_view>

#include "link/command_catalogue.h"
#include "link/contact.h"
#include "operations/programmer_setup.h"
#include "link/protocol.h"
#include "operations/operation_sequence.h"
#include "screen/boxes.h"
#include "screen/display.h"
#include "screen/input_dialogs.h"
#include "screen/status_line.h"
#include "session/session.h"
#include "settings/status_window.h"
#include "text/hex_text.h"
#include "text/text_helpers.h"
#include "screen/timers.h"

namespace {

constexpr int kSettleTimer = 6;
constexpr double kSettleSeconds = 0.5;
constexpr int kCompleteColour = 47;
constexpr int kMidpointDigits = 6;

bool Has(Flag flag) {
  return flag != kFalse;
}

bool Contacted(Session& session) {
  ContactProgrammer(session, 0);
  return session.run.programmerContacted != kFalse;
}

int SetUp(Session& session) {
  ShowPrompt(session, "   Setting up programmer...");
  return SendProgrammerSetup(session, kSetupDataIn);
}

// After a good operation command: the programmer is given a moment before the sumcheck
// (unless simulated), then the sumcheck is asked for, after the set-up again when asked.
// Once the command has gone out a failure anywhere leaves the RAM undetermined.
void FinishRamOperation(Session& session, int error, bool setupAgain, std::string_view done) {
  if (error == kExchangeOk) {
    if (session.run.simulationMode == kFalse) {
      DelayWithIndicator(session, kSettleTimer, kSettleSeconds);
    }
    ShowPrompt(session, "   Calculating RAM sumcheck...");
    if (setupAgain) error = SendProgrammerSetup(session, kSetupDataIn);
    if (error == kExchangeOk) error = SendProcessSetup(session, false);
  }
  if (error != kExchangeOk) MarkRamUndetermined(session);
  RefreshStatusWindow(session);
  if (error == kExchangeOk) {
    MessageBox(session, "", std::string(done), "< OK >", kCompleteColour, kCompleteColour);
  }
}

int Colour(const Session& session) {
  return session.screen.dialogColour;
}

// Split and shuffle: the midpoint, the set-up, the command, the sumcheck without a second
// set-up.
void MidpointCommand(Session& session, const std::string& title, const std::string& working,
                     const ProgrammerCommand& command, std::string_view done) {
  if (!Contacted(session)) return;
  HexInput in = InputHexBox(session, title, "RAM Midpoint: ", Colour(session), Colour(session), 0,
                            0, kMidpointDigits, 0);
  if (in.status != 0) return;
  if (SetUp(session) != kExchangeOk) return;
  ShowPrompt(session, working);
  std::string midpoint = HexText(static_cast<uint32_t>(in.value), 1);
  int error = SendCatalogueCommand(session, command, midpoint).error;
  FinishRamOperation(session, error, false, done);
}

}  // namespace

void MarkRamUndetermined(Session& session) {
  session.run.statusSumcheck = "?";
  session.run.statusDataSource = "?";
  session.run.currentTaskName.clear();
}

void DoFillRam(Session& session, const std::string& begin, const std::string& size,
               const std::string& data) {
  if (SetUp(session) != kExchangeOk) return;
  ShowPrompt(session, "   Filling RAM...");
  const ProgrammerCapabilities& c = session.capabilities;
  if (Has(c.ramFill) && Has(c.fillBlock)) {
    if (SendCatalogueCommand(session, cmd::kFillBegin, begin).error != kExchangeOk) return;
    if (SendCatalogueCommand(session, cmd::kFillBlock, size).error != kExchangeOk) return;
  }
  int error = Has(c.ramFill) ? SendCatalogueCommand(session, cmd::kFillData, data).error
                             : SendCatalogueCommand(session, cmd::kClearRam).error;
  FinishRamOperation(session, error, true, "RAM Fill Complete");
}

void FillRamCommand(Session& session) {
  if (!Contacted(session)) return;
  const ProgrammerCapabilities& c = session.capabilities;
  if (Has(c.ramFill) && Has(c.fillBlock)) {
    FillRamValues values;
    if (FillRamDialog(session, values) == 0) {
      DoFillRam(session, values.begin, values.size, values.data);
    }
  } else if (Has(c.ramFill)) {
    HexInput in = InputHexBox(session, "Fill All RAM With Data", "Fill Value: ", Colour(session),
                              Colour(session), 0, 0, 2, 0);
    if (in.status == 0) DoFillRam(session, "", "", ByteHex(in.value));
  } else {
    DoFillRam(session, "", "", "");
  }
}

void FillFuseMapCommand(Session& session) {
  if (!Contacted(session)) return;
  HexInput in{};
  // One hexadecimal digit offers 2 to F as well; only 0 and 1 are fuse states.
  for (;;) {
    in = InputHexBox(session, "Fill Fuse Map", "Fill Value: ", Colour(session), Colour(session), 0,
                     0, 1, in.value);
    if (in.status != 0) return;
    if (in.value == 0 || in.value == 1) break;
    Beep(session, 1);
  }
  if (SetUp(session) != kExchangeOk) return;
  ShowPrompt(session, "   Filling Fuse Map...");
  int error = SendCatalogueCommand(session, cmd::kFillFuseMap, NumberText(in.value)).error;
  FinishRamOperation(session, error, true, "Fuse Map Fill Complete");
}

void SplitRamCommand(Session& session) {
  MidpointCommand(session, "Split RAM Data", "   Splitting RAM...", cmd::kSplitCommand,
                  "RAM Split Complete");
}

void ShuffleRamCommand(Session& session) {
  MidpointCommand(session, "Shuffle RAM Data", "   Shuffling RAM...", cmd::kShuffleCommand,
                  "RAM Shuffle Complete");
}
