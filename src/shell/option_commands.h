// The commands of the Options menu and what the menu does after each dialog.
#pragma once

struct Session;

void ProgrammerTypeCommand(Session& session);
void ProgrammerPortCommand(Session& session);
void HostPortCommand(Session& session);
void IoTimeoutCommand(Session& session);
void TerminalEmulationCommand(Session& session);
void DisplayTypeCommand(Session& session);
void SumcheckDigitsCommand(Session& session);
void PreferencesCommand(Session& session);
