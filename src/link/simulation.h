// The simulated programmer of simulation mode: answers without any serial traffic.
#pragma once

#include <string>
#include <string_view>

struct Session;

// The answer the simulated programmer gives to a command: an error code of a categorised
// entry for "X", zeros for the sumcheck inquiry, and after a 0.5 s wait (cut short by a stop
// key) ">" or, now and then during processing, "F".
std::string SimulatedResponse(Session& session, std::string_view command);

// The error inquiry's answer: two hexadecimal digits naming a random error code whose entry
// has a category; "00" when no entry of the table has one.
std::string SimulatedErrorCode(Session& session);
