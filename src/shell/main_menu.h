// The main menu loop: the menu bar, the status-line help of what is highlighted, and the
// commands run to completion one at a time.
#pragma once

struct Session;

// One turn of the loop: one step of the menu bar and whatever it asks for.
void MainMenuTurn(Session& session);
// Turns until Exit has run.
void MainMenuLoop(Session& session);
