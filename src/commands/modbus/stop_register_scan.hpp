#pragma once

#include <memory>

#include "commands/discovery/scan_state.hpp"
#include "util/result.hpp"

namespace korvane::scanner {

// `stop_register_scan`: the Scanner tab's name for the one stop request of all scans; answers null.
Status<> stop_register_scan(const std::shared_ptr<discovery::ScanStateLock>& scan_state);

}  // namespace korvane::scanner
