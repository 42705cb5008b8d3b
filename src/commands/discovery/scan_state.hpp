#pragma once

#include "util/mutex.hpp"
#include "util/stop_flag.hpp"

namespace korvane::discovery {

// The one stop flag of all scans: starting a scan clears it, the stop commands set it.
struct ScanState {
  SharedStopFlag stop_flag = new_stop_flag();
};

using ScanStateLock = Mutex<ScanState>;

}  // namespace korvane::discovery
