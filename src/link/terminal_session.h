// The screen as a VT100 terminal on a port until Alt-F1: a plain terminal on the host or
// programmer port, or the programmer's own menu system and RAM editor, switched into terminal
// control before and back into remote control after.
#pragma once

struct Session;

// Terminal kinds.
inline constexpr int kTerminalPlain = 0;       // host or programmer port; nothing sent
inline constexpr int kTerminalRamEditor = 1;   // the programmer's RAM editor (start text 1)
inline constexpr int kTerminalInterface = 2;   // the programmer's own menus (start text 2)
inline constexpr int kTerminalFrontPanel = 3;  // the operator switches on the front panel

// Port choice of a plain terminal.
inline constexpr int kTerminalOnProgrammerPort = 0;
inline constexpr int kTerminalOnHostPort = 1;

// The set-up sent before kinds 1-3 (SendProgrammerSetup with the given context; 0 or the
// error). It comes from the caller, which sits above the set-up; a plain terminal needs none.
using TerminalSetupSender = int (*)(Session& session, int context);
inline constexpr int kTerminalSetupContext = 4;

// Runs the terminal of the kind until Alt-F1 ends it and gives the programmer back to remote
// control. True when the terminal ran, so the programmer's RAM may have been changed by hand.
bool RunTerminal(Session& session, int kind, int portChoice, TerminalSetupSender sendSetup);

// Contact and set-up (kinds 1-3) or the port opened with XON/XOFF (kind 0); then the line
// cleared and the buffers emptied. False, after saying why, when the terminal cannot run.
[[nodiscard]] bool PrepareTerminalPort(Session& session, int kind, int portChoice,
                                       TerminalSetupSender sendSetup);

// The next byte received on terminalPort (0-255), or -1 for Alt-F1. Meanwhile keys are sent
// on the port as the terminal's keys, the screen is shown whenever the port falls quiet (and
// every few milliseconds while bytes keep coming) and the time is slept away in the console's
// wait on the port and the keyboard.
int TerminalPump(Session& session);
inline constexpr int kTerminalAltF1 = -1;

// Brings the programmer back to remote control after a terminal of the kind.
void RestoreRemoteControl(Session& session, int kind);
