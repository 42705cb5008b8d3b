/*
 * Builds one filled-in DeviceTemplate that tests can share as a known record. It is returned by
 * value, so a test can change its copy without affecting another, and the function is inline so
 * that several source files can include it.
 */
#pragma once

#include "commands/device_templates/device_template.hpp"

namespace korvane::json_test {

// A small template with one register and two tags, the record behind most template cases.
inline device_templates::DeviceTemplate meter_template() {
  using device_templates::TemplateRegister;
  // Designated initializers must follow the order in which the type declares its fields, or the
  // build fails. One register and two tags give a list without a separator and a list with one. A
  // value changed here changes for all tests that build on this record.
  return device_templates::DeviceTemplate{.id = "eastron-sdm120",
                                          .manufacturer = "Eastron",
                                          .model = "SDM120",
                                          .description = "Single phase meter",
                                          .category = "energy-meter",
                                          .protocol = "rtu",
                                          .default_baud = 9600,
                                          .default_parity = "N",
                                          .default_slave_id = 1,
                                          .registers = {TemplateRegister{.address = 0,
                                                                         .function_code = 4,
                                                                         .data_type = "float32",
                                                                         .byte_order = "ABCD",
                                                                         .label = "Voltage L1",
                                                                         .unit = "V",
                                                                         .scale = 1.0,
                                                                         .description = "Phase 1 voltage",
                                                                         .group = "Spanning"}},
                                          .tags = {"1-fase", "mid"},
                                          .source = "builtin",
                                          .version = "1.0"};
}

}  // namespace korvane::json_test
