// Window stack, status line, colour set and toolkit state of the screen layer.
#pragma once

struct ScreenState {};
