// The comparison of the RAM sumcheck just calculated with the one a Task expects.
#pragma once

#include <string>

struct Session;

// 0 when the Task names no sumcheck or it matches statusSumcheck (the Task's text padded
// with "0" on the left to the session's sumcheck digits and cut to them); 4 after showing
// "Data sumcheck mismatch" with both values.
[[nodiscard]] int CheckTaskSumcheck(Session& session, const std::string& taskDataSumcheck);

// The number of sumcheck digits shown: the user's choice, at most what the programmer gives.
int ShownSumcheckDigits(const Session& session);
