#include "commands/modbus/stop_register_scan.hpp"

namespace korvane::scanner {

Status<> stop_register_scan(const std::shared_ptr<discovery::ScanStateLock>& scan_state) {
  discovery::request_stop(*scan_state);
  return ok();
}

}  // namespace korvane::scanner
