// Telling the programmer which device is in its socket and which parameters apply, in one
// fixed order, before any device operation or data transfer.
#pragma once

struct Session;

// The kind of work that follows the set-up.
inline constexpr int kSetupProcessing = 0;
inline constexpr int kSetupMasterLoad = 1;
inline constexpr int kSetupDataIn = 2;   // load from file, host download, fill, split, shuffle
inline constexpr int kSetupDataOut = 3;  // create file from RAM
inline constexpr int kSetupOther = 4;    // terminal control, RAM editor, device list work

// Clears old errors, reads the configuration and socket counts, selects the device, reads
// its width and size back, checks the set size, sends the address parameters for the context,
// the type's parameter list and the custom commands meant for the context. Returns 0 or the
// first error (15 no device or device refused, 9 set larger than the sockets).
[[nodiscard]] int SendProgrammerSetup(Session& session, int context);

// The programmer's software version into operations.programmerVersion ("?" when unknown);
// the inquiry's exchange error (the set-up goes on without the version, others may not).
int QuerySystemConfiguration(Session& session);
// Socket counts of the set programmers into operations.socketCountA/B; 0 or the error.
[[nodiscard]] int QuerySocketConfiguration(Session& session);
// The device by name or family/pinout code; 15 when none is selected.
[[nodiscard]] int SelectDeviceOnProgrammer(Session& session);
// Width, size and flags of the selected device, and the physical devices per set.
[[nodiscard]] int QueryDeviceResponse(Session& session);
// Device or I/O addresses and block sizes, for memory programmers only.
[[nodiscard]] int SendMemoryParameters(Session& session, int context);
// The programmer type's own parameter list.
[[nodiscard]] int SendTypeParameters(Session& session, int context);

// The data word width as the set-up sends it: two digits of the wider of the word and the
// device width (types 5-20 use the word width for devices wider than 64 bits).
int SetupWordWidth(const Session& session);
