#include "commands/discovery/scan_state.hpp"

namespace korvane::discovery {

SharedStopFlag begin_scan(ScanStateLock& scan_state) {
  auto state = scan_state.lock();
  state->stop_flag->store(false);
  return state->stop_flag;
}

void request_stop(ScanStateLock& scan_state) {
  auto state = scan_state.lock();
  state->stop_flag->store(true);
}

Status<> stop_scan(const std::shared_ptr<ScanStateLock>& scan_state) {
  request_stop(*scan_state);
  return ok();
}

}  // namespace korvane::discovery
