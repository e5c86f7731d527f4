// Filling the programmer's RAM from a master device in its socket, or from one master per set
// member on the socket-set programmers.
#pragma once

#include <string>

struct Session;

inline constexpr int kMasterLoaded = 0;
inline constexpr int kMasterNotLoaded = -1;

// The Data menu's Load RAM from Master (checkSumcheck false), or a Task's master load: with
// checkSumcheck the RAM sumcheck must equal taskDataSumcheck (when that is not blank). Any
// failure once the load has begun leaves the data source and sumcheck "?" and no Task named,
// since RAM may be half loaded. kMasterLoaded or kMasterNotLoaded.
[[nodiscard]] int LoadRamFromMaster(Session& session, bool checkSumcheck,
                                    const std::string& taskDataSumcheck = {});

// One master per set member through the socket-set loop. kMasterLoaded only when the last set
// the operator started loaded its masters and their sumchecks were read.
[[nodiscard]] int LoadMasterSockets(Session& session);
