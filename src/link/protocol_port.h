// The few port operations the command exchange needs, on the serial kit, until the serial
// port service offers them: send, receive with the line check, break, wait for a character.
#pragma once

#include <string>
#include <string_view>

struct Session;

// Queues the text, waiting for room in the transmit buffer while polling the keyboard (a stop
// key gives up); 0, or -1 after a line error.
[[nodiscard]] int ExchangePortSend(Session& session, int port, std::string_view text);
// Appends every waiting byte to out; 0, or -1 after a line error (shown unless quiet).
[[nodiscard]] int ExchangePortReceive(Session& session, int port, std::string& out);
// A 0.37 s break on the programmer port.
void ExchangePortBreak(Session& session);
// Drops bytes until the character arrives: 0, or 1 when the time ran out first.
[[nodiscard]] int ExchangePortWaitFor(Session& session, int port, char character, double seconds);
