// Constant tables built once at start-up.
#pragma once

struct StartupTables {};
