// One command exchange with the programmer: send the command, read the answer up to its
// prompt, retry "?" answers, ask for the error code after an "F" prompt, report failures.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "link/command_catalogue.h"

struct Session;

// Error codes of an exchange.
inline constexpr int kExchangeOk = 0;
inline constexpr int kExchangeTimeout = 1;          // no terminating line before the timeout
inline constexpr int kExchangeStopped = 2;          // a stop key was pressed
inline constexpr int kExchangeUnrecognised = 3;     // "?" three times in a row
inline constexpr int kExchangeProgrammerError = 4;  // "F"; the error inquiry named the error
inline constexpr int kExchangeLineError = 9;        // the serial port reported a line error
inline constexpr int kExchangeSetupRefused = 15;    // a set-up step refused to go on

struct [[nodiscard]] ExchangeResult {
  std::string response;  // the terminating line, prompt character included
  int error = kExchangeOk;
};

// Sends the command (and CR when asked) on the port and reads the answer. With checkPrompt
// the answer ends at a line ending in ">", "?" or a line "F"; other lines are joined to what
// follows. "?" makes it send again, up to three times in all. Shows no message itself.
ExchangeResult ExchangeCommand(Session& session, int port, std::string_view command, bool sendCR,
                               double timeoutSeconds, bool checkPrompt);

// ExchangeCommand on the programmer port with prompt checking. An "F" prompt, unless failures
// are accepted, is followed by the error inquiry "X" and gives error 4 with the programmer's
// error text; every failure is shown as reason " ..." CR "... while sending <name> to
// programmer".
ExchangeResult SendProgrammerCommand(Session& session, std::string_view command, bool sendCR,
                                     double timeoutSeconds, bool failureAccepted,
                                     std::string_view name);

// With CR, failure not accepted, answer dropped.
[[nodiscard]] int SendCommand(Session& session, std::string_view command, double timeoutSeconds,
                              std::string_view name);
// With CR, failure not accepted.
ExchangeResult SendInquiry(Session& session, std::string_view command, double timeoutSeconds,
                           std::string_view name);
// With CR; an "F" prompt is the response, without error (a device failure).
ExchangeResult SendOperation(Session& session, std::string_view command, double timeoutSeconds,
                             std::string_view name);
// Sends each command with SendCommand and a 2 s timeout; stops at the first error.
[[nodiscard]] int SendCommandList(Session& session, std::span<const std::string> commands,
                                  std::span<const std::string_view> names);

// A catalogue command with its argument in front, sent the way its kind says (Raw commands
// are written with CR and not waited for).
ExchangeResult SendCatalogueCommand(Session& session, const ProgrammerCommand& command,
                                    std::string_view argument = {});

// The text shown for a failed exchange: reason " ..." CR "... while sending <name> to
// programmer".
std::string ProgrammerFailureText(std::string_view reason, std::string_view name);

// The reason shown for an exchange error other than 4 (the error inquiry gives that one),
// setting the help item that goes with it.
std::string ExchangeReason(Session& session, int error);
