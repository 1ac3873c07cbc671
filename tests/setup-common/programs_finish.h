// A fast machine for whole runs on the test clock: at every wait of the
// test's thread on the machine's clock, the programs started hidden finish
// first, so the run is the same every time. Programs that wait themselves
// do not wait for others.
#pragma once

#include <thread>

#include "quorvale/machine/clock.h"
#include "quorvale/programs/launch.h"

namespace quorvale::setup::testing {

inline void ProgramsFinishAtEveryWait(std::thread::id test_thread = std::this_thread::get_id()) {
  AtMoment(ClockNow() + 1, [test_thread] {
    if (std::this_thread::get_id() == test_thread) WaitForPrograms();
    ProgramsFinishAtEveryWait(test_thread);
  });
}

}  // namespace quorvale::setup::testing
