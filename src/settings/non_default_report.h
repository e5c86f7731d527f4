// The report of programming parameters that differ from their defaults (F2 on the main screen).
#pragma once

#include <string>
#include <vector>

struct Session;

// One line per parameter away from its default, among those the programmer type offers.
[[nodiscard]] std::vector<std::string> NonDefaultItems(const Session& session);

// True when there is at least one item; with show set, shows the report window.
bool ReportNonDefaults(Session& session, bool show);
