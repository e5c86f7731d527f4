// The Task's expected sumcheck against the programmer's.
#include "operations/task_sumcheck.h"

#include <algorithm>

#include "screen/boxes.h"
#include "session/help_items.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {
// Brings the Task's text to the displayed digit count and compares it with the status sumcheck as
// plain text, so letter case counts.
constexpr int kMismatch = 4;
constexpr int16_t kMismatchHelpItem = help::kDataSumcheckMismatch;
}  // namespace

int ShownSumcheckDigits(const Session& session) {
  // A negative count would turn into a huge size in the caller's cast, hence the floor of 0.
  return std::max(
      0, std::min<int>(session.options.sumcheckDigits, session.capabilities.sumcheckDigitCount));
}

int CheckTaskSumcheck(Session& session, const std::string& taskDataSumcheck) {
  std::string expected = Trim(taskDataSumcheck);
  if (expected.empty()) return 0;
  std::size_t digits = static_cast<std::size_t>(ShownSumcheckDigits(session));
  // With four digits, "1A2" becomes "01A2" here, and "0001A2B3" is cut to its last four, "A2B3",
  // below.
  if (expected.size() < digits) expected.insert(0, digits - expected.size(), '0');
  expected = expected.substr(expected.size() - digits);
  if (expected == session.run.statusSumcheck) return 0;
  session.run.helpItem = kMismatchHelpItem;
  ErrorBox(session, "Data sumcheck mismatch\r\rProgrammer RAM    = " + session.run.statusSumcheck +
                        "\rSpecified in Task = " + expected);
  return kMismatch;
}
