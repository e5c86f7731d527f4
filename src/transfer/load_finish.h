// The end every load into RAM shares: "H" asks how the data went, the error inquiry after an
// "F", the RAM sumcheck, a Task's sumcheck compared, and the messages of a failed load.
#pragma once

#include <string>

struct Session;

// Load results.
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadTimeout = 1;  // reported as bad data, with the timeout help item
inline constexpr int kLoadCancelled = 2;
inline constexpr int kLoadRefused = 3;          // reported as bad data, unrecognised
inline constexpr int kLoadProgrammerError = 4;  // or a sumcheck mismatch; reported
inline constexpr int kLoadFailed = 9;           // file or port error; reported
inline constexpr int kLoadBadData = 10;         // reported as bad data

struct LoadEnding {
  std::string dataSource;    // statusDataSource after a good load
  std::string doneText;      // the pop-up's first line
  std::string taskDoneText;  // the same for a Task's load
  bool fromTask = false;
  std::string taskDataSumcheck;
  bool redrawAlways = false;  // the status window is redrawn after a good load from the menu
  // The host download's busy window is closed once the programmer has answered, before
  // anything is reported; a file load keeps its window until the caller closes it.
  bool busyWindowClosesFirst = false;
};

// After the data went out and the programmer gave its prompt: "H", then the RAM sumcheck.
// Returns a load result.
[[nodiscard]] int CheckLoadedData(Session& session, const LoadEnding& ending);

// The message of a failed load (results 2, 1, 3, 10), which also leaves the data source and
// sumcheck "?"; other results were reported where they arose.
void ReportLoadResult(Session& session, int result);

// RAM may hold part of the data: data source and sumcheck "?", no Task named.
void MarkRamUnknown(Session& session);
