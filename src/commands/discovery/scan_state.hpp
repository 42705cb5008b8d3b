#pragma once

#include <memory>

#include "util/mutex.hpp"
#include "util/result.hpp"
#include "util/stop_flag.hpp"

namespace korvane::discovery {

// The one stop flag of all scans: starting a scan clears it, the stop commands set it.
struct ScanState {
  SharedStopFlag stop_flag = new_stop_flag();
};

using ScanStateLock = Mutex<ScanState>;

// The start of every scan: clears a stop request that running scans have not seen yet and hands the new
// scan its own reference to the flag, which it then reads without the lock.
SharedStopFlag begin_scan(ScanStateLock& scan_state);

// Stops every running scan, of whatever kind, at its next check.
void request_stop(ScanStateLock& scan_state);

// `stop_scan`: answers null; never fails and never waits for a scan to end.
Status<> stop_scan(const std::shared_ptr<ScanStateLock>& scan_state);

}  // namespace korvane::discovery
