// Timers, busy indicator and progress bar of the text helpers.
#pragma once

struct TextState {};
