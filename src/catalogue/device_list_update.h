// Rebuilding the device file of the programmer type in use from the list the programmer
// reports ("40]"), with the user's custom names folded in as its first section. The list goes
// into a new file beside the old one, which it replaces only when the list ended well: a
// refused, failed or cancelled update (or a crash) leaves the old file byte for byte and the
// loaded catalogue in force.
#pragma once

struct Session;

// Asks the programmer for its system configuration, setting programmerVersion; 0 when it
// answered. Handed in by the caller: the inquiry belongs to the set-up code above us.
using ConfigurationInquiry = int (*)(Session& session);

void UpdateDeviceList(Session& session, ConfigurationInquiry askConfiguration);
