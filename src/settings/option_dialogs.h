// The system option dialogs: programmer type, serial port settings, display type and
// preferences.
#pragma once

#include <cstdint>
#include <string>

struct Session;

// The list of selectable types (with "Default" first when asked for); Esc keeps the type.
void ProgrammerTypeDialog(Session& session, bool withDefault, int16_t& type);
// Port, baud rate, parity, data bits and stop bits of a 16-character port settings text;
// the text changes only when the dialog is accepted.
void PortSettingsDialog(Session& session, const std::string& title, std::string& settings);
// Writes one option of a port settings group into the text at the group's position.
void ChoosePortOption(std::string& settings, int group, const std::string& option);
void DisplayTypeDialog(Session& session);
void PreferencesDialog(Session& session);
