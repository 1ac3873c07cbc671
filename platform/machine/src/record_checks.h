// What the machine's line files may hold, for their readers and writers.
#pragma once

#include <string>

#include "quorvale/machine/machine.h"

namespace quorvale {

// services.txt: NAME, STATE (running, stopped), START TYPE (auto, demand,
// disabled), DISPLAY NAME, PROGRAM. Empty for a good record, else what is
// wrong with it.
std::string CheckService(const Record& r);
ServiceRecord ServiceOf(const Record& r);

// started-programs.txt: SHOW STATE, OUTCOME (started; not found; or "not
// run: " and why the file it names did not run), COMMAND LINE.
std::string CheckStartedProgram(const Record& r);
StartedProgram StartedProgramOf(const Record& r);
Record RecordOf(const StartedProgram& start);

}  // namespace quorvale
