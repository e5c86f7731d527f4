// The boxes the transfers report through, and the rate line of the transfer windows.
#pragma once

#include <cstdint>
#include <string>

#include "link/protocol.h"
#include "session/help_items.h"

struct Session;

inline constexpr int kTransferInfoColour = 47;
inline constexpr int16_t kCancelledHelpItem = help::kOperationCancelled;

// An information box: no title, "< OK >", colour 47.
void ShowInformation(Session& session, const std::string& text);
// An error box with its help item.
void ShowTransferError(Session& session, const std::string& text, int16_t helpItem);
// "Data Transfer Cancelled" (help item 500).
void ShowTransferCancelled(Session& session);

// After an "F" from the programmer: "X" asks for the error code.
[[nodiscard]] ExchangeResult AskProgrammerError(Session& session);
// The error named by that inquiry's answer: its table text (or "Unknown Error Response (..)"),
// its code kept in lastProgrammerError.
void ShowProgrammerError(Session& session, const std::string& answer);

// "12,345 bytes  3.2 KB/s": the bytes so far and the mean rate since start (seconds).
std::string TransferRateText(int64_t bytes, double seconds);
// "12,345 of 65,536 bytes  3.2 KB/s  0:12 left".
std::string TransferProgressText(int64_t done, int64_t total, double seconds);
