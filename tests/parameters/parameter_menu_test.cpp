/*
 * Runs setup menu commands through the dispatcher with a scripted keyboard and checks the screen,
 * the session values and the menu texts they leave. Keys are queued before RunMenuCommand because
 * the dialog reads them inside that call. Fresh resets the parameters, the run state and leftover
 * keys, but not the options.
 */
#include <gtest/gtest.h>

#include "parameter_dialog_fixture.h"
#include "screen/keys.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_model.h"
#include "shell/menu_tables.h"

namespace {

using ParameterMenuTest = ParameterDialogTest;

TEST_F(ParameterMenuTest, SetupItemsOpenTheirDialogsOnTheSessionValues) {
  const struct {
    MenuCommand command;
    const char* title;
  } cases[] = {
      {MenuCommand::kSelectProcess, "Select Process"},
      {MenuCommand::kGeneralParameters, "General Parameters"},
      {MenuCommand::kMemoryParameters, "Memory Device Parameters"},
      {MenuCommand::kLogicParameters, "Logic Device Parameters"},
      {MenuCommand::kSessionLogging, "Session Data Logging"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Fresh(5);
    EXPECT_TRUE(CommandIsAvailable(c.command));
    t.console.Keys({kEsc});
    RunMenuCommand(s, kSetupMenu, c.command);
    EXPECT_TRUE(Shows(" " + std::string(c.title) + " "));
    EXPECT_TRUE(t.console.ScriptDone());
  }
}

TEST_F(ParameterMenuTest, SelectProcessRenamesTheProcessOfTheProgramMenu) {
  Fresh(5);
  s.shell.menus = BuildMenuModel(s);
  // Three Spaces clear four boxes: the last one lands on Verify, and switching Verify off takes
  // Program with it.
  t.console.Keys({kSpace, kDown, kSpace, kDown, kDown, kSpace, kEnter});  // Program/Verify off
  RunMenuCommand(s, kSetupMenu, MenuCommand::kSelectProcess);
  EXPECT_EQ(s.parameters.processProgram, kFalse);
  EXPECT_EQ(s.parameters.processVerify, kFalse);
  EXPECT_EQ(MenuHelpText(s.shell.menus, kProgramMenu, 1), "Perform No Operations");

  // The second dialog opens on the stored flags with the first box selected, so one Down reaches
  // Illegal Bit Check.
  t.console.Keys({kDown, kSpace, kEnter});  // Illegal Bit Check on again
  RunMenuCommand(s, kSetupMenu, MenuCommand::kSelectProcess);
  EXPECT_EQ(MenuHelpText(s.shell.menus, kProgramMenu, 1), "Perform Illegal Bit Check");
}

TEST_F(ParameterMenuTest, SessionLoggingEditsTheSystemOptions) {
  Fresh(5);
  // The typed RUNS comes back as runs.log, in lower case and with the extension added.
  t.console.Keys({kLeft, kTab});
  t.console.Type("RUNS");
  t.console.Keys({kEnter});
  RunMenuCommand(s, kSetupMenu, MenuCommand::kSessionLogging);
  EXPECT_EQ(s.options.logEnabled, kTrue);
  EXPECT_EQ(s.options.logFileName, "runs.log");
}

}  // namespace
