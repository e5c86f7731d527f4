// The Utilities menu's terminal commands: the programmer's own menus, the VT100 terminal on
// either port, the external terminal program and the DOS shell.
#pragma once

struct Session;

void ProgrammerInterfaceCommand(Session& session);
void Vt100HostPortCommand(Session& session);
void Vt100ProgrammerPortCommand(Session& session);
void ExternalTerminalCommand(Session& session);
void DosShellCommand(Session& session);
