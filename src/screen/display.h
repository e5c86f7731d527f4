// The colour set of the chosen display type, and the beeps.
#pragma once

struct Session;

// Kind 1 the toolkit's beep, 2 one short tone, 3 three tones with pauses; silent when sound
// is off.
void Beep(Session& session, int kind);
// Sets the display flags, frame style base, dialog and list colours and the toolkit options
// from options.displayType (1 Color, 2 Color/CGA, 3 Monochrome, 4 Monochrome/CGA).
void ApplyDisplayColours(Session& session);
