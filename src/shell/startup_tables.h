// Builds the start-up tables and puts the shared records at their defaults.
#pragma once

struct Session;

// Builds the tables, then puts every field of the shared records at its default.
void BuildStartupTables(Session& session);
