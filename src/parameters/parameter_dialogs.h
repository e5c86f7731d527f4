// The programming parameter dialogs: Select Process, General, Memory Device and Logic Device
// Parameters. Each shows only the options the programmer type offers; hidden options keep
// their values. OK or Enter stores, Cancel or Esc changes nothing.
#pragma once

#include "parameters/parameter_fields.h"

struct Session;

// The four process flags; blanks currentTaskName at once (the operations no longer come from
// a Task).
void SelectProcessDialog(Session& session, Flag& blankCheck, Flag& illegalBitCheck, Flag& program,
                         Flag& verify);
// Each of these first sets statusSumcheck to "?" and blanks currentTaskName, whatever the
// user then does.
void GeneralParametersDialog(Session& session, const GeneralParameterFields& fields);
void MemoryParametersDialog(Session& session, const MemoryParameterFields& fields);
void LogicParametersDialog(Session& session, const LogicParameterFields& fields);
