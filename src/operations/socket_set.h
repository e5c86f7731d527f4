// Socket-set processing for programmers that report a status per socket: the set started
// from the PC or the programmer, the operations on all sockets, each socket decoded and
// counted, and the socket status window.
#pragma once

#include <string>

struct Session;

// The session loop of the socket-set programmers (Process Devices, or one master per set
// member in master mode). A session result code.
[[nodiscard]] int RunSocketSet(Session& session, bool masterLoad);

// "< Start >", "< Exit >" and, after the first set, "< F3=Status >"; the set also starts from
// the programmer. 0 start, 2 exit, 9 port error.
[[nodiscard]] int SocketStartPrompt(Session& session, bool statusButton, bool recompute);

// "DF]": two hexadecimal digits and a blank per socket, the second module's entries moved up
// to follow the first's. A socket keeps an earlier failure given in previous. Sets error.
std::string ReadSocketStatus(Session& session, const std::string& previous, bool allPresent,
                             int& error);

// The frame of the socket window (drawFrame) or the labels and cells of the used sockets.
void DrawSocketWindow(Session& session, bool drawFrame, bool master);

// Shows a socket's text (or mark) in its cell, in the cell colour 1 blue, 2 green or 4 red.
void ShowSocketCell(Session& session, int socket, const std::string& text, int background);

// True when socket 1's cell is wide enough for the result texts.
bool SocketCellsWide(const Session& session);

// The status byte of a socket (from 1) in a status string.
int SocketByte(const std::string& status, int socket);
