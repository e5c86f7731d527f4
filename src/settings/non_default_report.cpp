// Showing the non-default report.
#include "settings/non_default_report.h"

#include "screen/help_viewer.h"
#include "screen/status_line.h"
#include "session/session.h"

// Gathers the items first and returns false with the screen untouched when there are none;
// otherwise it returns true, and opens the window only if show is set, so callers can also just
// ask.
bool ReportNonDefaults(Session& session, bool show) {
  std::vector<std::string> items = NonDefaultItems(session);
  if (items.empty()) return false;
  if (show) {
    session.run.helpItem = -1;
    HideHelpMarker(session);
    std::vector<std::string> lines{
        "", " \\bThe following parameters are set to non-default values:\\b", ""};
    for (const std::string& item : items) lines.push_back("   \xFE " + item);
    ShowHelpText(session, "Non-Default Settings", lines);
    ShowHelpMarker(session);
  }
  return true;
}
