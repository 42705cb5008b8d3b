#pragma once

#include <vector>

#include "commands/device_templates/device_template.hpp"

namespace korvane::device_templates {

// The five energy-meter templates that ship with the program, in catalogue order; built afresh on every call.
std::vector<DeviceTemplate> builtin_templates();

}  // namespace korvane::device_templates
