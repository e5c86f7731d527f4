// The Data menu's three transfers through the transfer dialog.
#pragma once

struct Session;

inline constexpr int kTransferLoadFromFile = 1;
inline constexpr int kTransferCreateFile = 2;
inline constexpr int kTransferLoadFromHost = 3;

void TransferCommand(Session& session, int kind);
