// Showing the non-default report.
#include "shell/non_default_report.h"

#include "shell/session.h"

bool ReportNonDefaults(Session& session, bool show) {
  std::vector<std::string> items = NonDefaultItems(session);
  if (items.empty()) return false;
  if (show) {
    // The help text window arrives with the help viewer.
  }
  return true;
}
