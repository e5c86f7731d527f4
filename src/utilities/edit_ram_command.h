// The View/Edit RAM command: the program's own editor, or the programmer's on the terminal.
#pragma once

struct Session;

// Chooses the editor by programmer type; when the RAM may have changed the status window's
// sumcheck, data source and Task are cleared and, with the programmer there, the sumcheck
// is taken again.
void EditRamCommand(Session& session);
