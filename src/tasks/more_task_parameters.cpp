// More Task Parameters: a list of the dialogs the programmer type offers; the chosen one runs
// once on the Task's fields.
#include "tasks/more_task_parameters.h"

#include <vector>

#include "parameters/parameter_dialogs.h"
#include "screen/input_dialogs.h"
#include "screen/prompts.h"
#include "session/help_items.h"
#include "session/session.h"

namespace {

// Builds a menu from a table of parameter dialogs, leaving out those the programmer does not
// offer, and runs the chosen one on session.tasks.currentTask. The dialogs are handed the Task's
// own members through the three FieldsOf functions, so that they edit the Task and not the
// session's parameters. The data sumcheck has no such dialog and is asked for in a text box.
constexpr int kSetSizeLimit = 8;
constexpr int kSumcheckWidth = 8;

enum class MoreLine { kGeneral, kMemory, kLogic, kSumcheck };

struct MoreRow {
  MoreLine line;
  const char* text;
  int helpItem;
};
// The order here is the order in the menu.
constexpr MoreRow kMoreRows[] = {
    {MoreLine::kGeneral, "General Parameters...", help::kGeneralParameters},
    {MoreLine::kMemory, "Memory Parameters...", help::kMemoryParameters},
    {MoreLine::kLogic, "Logic Parameters...", help::kLogicParameters},
    {MoreLine::kSumcheck, "Data Sumcheck...", help::kDataSumcheck},
};

// General parameters and the sumcheck are offered for every programmer; logic needs both of its
// capability flags.
bool Offered(const ProgrammerCapabilities& c, MoreLine line) {
  if (line == MoreLine::kMemory) return c.memoryDevices != kFalse;
  if (line == MoreLine::kLogic) return c.offersLogicMenu != kFalse && c.logicDevices != kFalse;
  return true;
}

void EditDataSumcheck(Session& session, TaskRecord& task) {
  const int colour = session.screen.dialogColour;
  const TextInput input = InputTextBox(session, "Data Sumcheck", "Sumcheck: ", colour, colour, 0, 0,
                                       kSumcheckWidth, true, DIGITS_HEX, task.dataSumcheck);
  // Any status but 0 keeps the old sumcheck.
  task.dataSumcheck = input.status == 0 ? input.text : task.dataSumcheck;
}

}  // namespace

// The members are filled by position. Two of the same type swapped here would still compile, and
// the dialog would then edit the wrong parameter.
GeneralParameterFields GeneralFieldsOf(TaskRecord& t) {
  return {t.verifyPasses,      t.rejectCountOption, t.electronicIdCheck,
          t.bulkEraseEE,       t.securityOption,    t.programFromMaster,
          t.enableSpecialData, t.continuityCheck,   t.customCommands};
}

// Also by position; the last value is a fixed limit on the set size, not a field of the Task.
MemoryParameterFields MemoryFieldsOf(TaskRecord& t) {
  return {t.setSize,      t.wordWidth,       t.ioOffset,        t.ioBlockSize,
          t.beginRam,     t.beginDevice,     t.deviceBlockSize, t.ramFillMode,
          t.ramFillValue, t.oddEvenByteSwap, t.ioBegin,         kSetSizeLimit};
}

LogicParameterFields LogicFieldsOf(TaskRecord& t) {
  return {t.logicVerifyOption, t.dipLccTranslation, t.highSpeedDrivers, t.compensatedVectors,
          t.serialVectorTest};
}

bool MoreTaskParameters(Session& session) {
  std::vector<MoreLine> lines;
  std::vector<std::string> texts;
  // Starts with one entry ahead of the rows, so it stays one longer than texts: three rows offered
  // give four help items.
  std::vector<int> helpItems{1};
  for (const MoreRow& row : kMoreRows) {
    if (!Offered(session.capabilities, row.line)) continue;
    lines.push_back(row.line);
    texts.emplace_back(row.text);
    helpItems.push_back(row.helpItem);
  }
  const ListChoice choice =
      ListDialog(session, "More Task Parameters", 10, session.screen.dialogColour,
                 session.screen.listColour, "< Cancel >", texts, helpItems, 1);
  if (choice.status != 0) return false;
  TaskRecord& task = session.tasks.currentTask;
  // The index counts the lines offered, not the table's rows, which is why lines is filled
  // alongside texts. With Memory left out, index 2 gives lines[1], the logic dialog.
  switch (lines[static_cast<std::size_t>(choice.index - 1)]) {
    case MoreLine::kGeneral:
      GeneralParametersDialog(session, GeneralFieldsOf(task));
      return true;
    case MoreLine::kMemory:
      MemoryParametersDialog(session, MemoryFieldsOf(task));
      return true;
    case MoreLine::kLogic:
      LogicParametersDialog(session, LogicFieldsOf(task));
      return true;
    case MoreLine::kSumcheck:
      EditDataSumcheck(session, task);
      // False although the Task may have changed, since no parameter dialog was opened.
      return false;
  }
  return false;
}
