#include "commands/device_templates/builtin_catalogue.hpp"

#include <cstdint>
#include <string>
#include <utility>

namespace korvane::device_templates {
namespace {

// The Eastron meters expose every measurement as a big-endian float in two input registers.
TemplateRegister float_register(std::uint16_t address, std::string label, std::string unit,
                                std::string description, std::string group) {
  return {.address = address,
          .function_code = 4,
          .data_type = "float32",
          .byte_order = "ABCD",
          .label = std::move(label),
          .unit = std::move(unit),
          .scale = 1.0,
          .description = std::move(description),
          .group = std::move(group)};
}

// Every catalogue entry is a Modbus RTU energy meter on an RS-485 bus at slave id 1.
DeviceTemplate rs485_energy_meter(std::string id, std::string manufacturer, std::string model,
                                  std::string description, std::uint32_t default_baud,
                                  std::string default_parity, std::vector<TemplateRegister> registers,
                                  std::vector<std::string> tags) {
  return {.id = std::move(id),
          .manufacturer = std::move(manufacturer),
          .model = std::move(model),
          .description = std::move(description),
          .category = "energy-meter",
          .protocol = "rtu",
          .default_baud = default_baud,
          .default_parity = std::move(default_parity),
          .default_slave_id = 1,
          .registers = std::move(registers),
          .tags = std::move(tags),
          .source = "builtin",
          .version = "1.0"};
}

DeviceTemplate eastron_sdm72d_m_template() {
  return rs485_energy_meter(
      "eastron-sdm72d-m", "Eastron", "SDM72D-M", "3-fase energiemeter, DIN-rail montage", 9600, "N",
      {
          float_register(0, "Voltage L1", "V", "Fase 1 spanning", "Spanning"),
          float_register(2, "Voltage L2", "V", "Fase 2 spanning", "Spanning"),
          float_register(4, "Voltage L3", "V", "Fase 3 spanning", "Spanning"),
          float_register(6, "Current L1", "A", "Fase 1 stroom", "Stroom"),
          float_register(8, "Current L2", "A", "Fase 2 stroom", "Stroom"),
          float_register(10, "Current L3", "A", "Fase 3 stroom", "Stroom"),
          float_register(12, "Power L1", "W", "Fase 1 actief vermogen", "Vermogen"),
          float_register(14, "Power L2", "W", "Fase 2 actief vermogen", "Vermogen"),
          float_register(16, "Power L3", "W", "Fase 3 actief vermogen", "Vermogen"),
          float_register(18, "VA L1", "VA", "Fase 1 schijnbaar vermogen", "Vermogen"),
          float_register(20, "VA L2", "VA", "Fase 2 schijnbaar vermogen", "Vermogen"),
          float_register(22, "VA L3", "VA", "Fase 3 schijnbaar vermogen", "Vermogen"),
          float_register(24, "VAr L1", "VAr", "Fase 1 reactief vermogen", "Vermogen"),
          float_register(26, "VAr L2", "VAr", "Fase 2 reactief vermogen", "Vermogen"),
          float_register(28, "VAr L3", "VAr", "Fase 3 reactief vermogen", "Vermogen"),
          float_register(30, "PF L1", "", "Fase 1 power factor", "Power Factor"),
          float_register(32, "PF L2", "", "Fase 2 power factor", "Power Factor"),
          float_register(34, "PF L3", "", "Fase 3 power factor", "Power Factor"),
          float_register(42, "Average Voltage L-N", "V", "Gemiddelde fase-nul spanning", "Totaal"),
          float_register(46, "Average Current", "A", "Gemiddelde stroom", "Totaal"),
          float_register(48, "Current Sum", "A", "Som van stromen", "Totaal"),
          float_register(52, "Total Active Power", "W", "Totaal actief vermogen", "Totaal"),
          float_register(56, "Total VA", "VA", "Totaal schijnbaar vermogen", "Totaal"),
          float_register(60, "Total VAr", "VAr", "Totaal reactief vermogen", "Totaal"),
          float_register(62, "Total PF", "", "Totaal power factor", "Totaal"),
          float_register(70, "Frequency", "Hz", "Netfrequentie", "Systeem"),
          float_register(72, "Import kWh", "kWh", "Totaal import actieve energie", "Energie"),
          float_register(74, "Export kWh", "kWh", "Totaal export actieve energie", "Energie"),
      },
      {"energiemeter", "3-fase", "DIN-rail", "kWh", "RS485"});
}

DeviceTemplate eastron_sdm630_template() {
  return rs485_energy_meter(
      "eastron-sdm630", "Eastron", "SDM630", "3-fase energiemeter, uitgebreide meetwaarden", 9600, "N",
      {
          float_register(0, "Voltage L1", "V", "Fase 1 spanning", "Spanning"),
          float_register(2, "Voltage L2", "V", "Fase 2 spanning", "Spanning"),
          float_register(4, "Voltage L3", "V", "Fase 3 spanning", "Spanning"),
          float_register(6, "Current L1", "A", "Fase 1 stroom", "Stroom"),
          float_register(8, "Current L2", "A", "Fase 2 stroom", "Stroom"),
          float_register(10, "Current L3", "A", "Fase 3 stroom", "Stroom"),
          float_register(12, "Power L1", "W", "Fase 1 actief vermogen", "Vermogen"),
          float_register(14, "Power L2", "W", "Fase 2 actief vermogen", "Vermogen"),
          float_register(16, "Power L3", "W", "Fase 3 actief vermogen", "Vermogen"),
          float_register(18, "VA L1", "VA", "Fase 1 schijnbaar vermogen", "Vermogen"),
          float_register(20, "VA L2", "VA", "Fase 2 schijnbaar vermogen", "Vermogen"),
          float_register(22, "VA L3", "VA", "Fase 3 schijnbaar vermogen", "Vermogen"),
          float_register(24, "VAr L1", "VAr", "Fase 1 reactief vermogen", "Vermogen"),
          float_register(26, "VAr L2", "VAr", "Fase 2 reactief vermogen", "Vermogen"),
          float_register(28, "VAr L3", "VAr", "Fase 3 reactief vermogen", "Vermogen"),
          float_register(30, "PF L1", "", "Fase 1 power factor", "Power Factor"),
          float_register(32, "PF L2", "", "Fase 2 power factor", "Power Factor"),
          float_register(34, "PF L3", "", "Fase 3 power factor", "Power Factor"),
          float_register(36, "Phase Angle L1", "°", "Fase 1 fasehoek", "Fasehoek"),
          float_register(38, "Phase Angle L2", "°", "Fase 2 fasehoek", "Fasehoek"),
          float_register(40, "Phase Angle L3", "°", "Fase 3 fasehoek", "Fasehoek"),
          float_register(42, "Average Voltage L-N", "V", "Gemiddelde spanning L-N", "Totaal"),
          float_register(46, "Average Current", "A", "Gemiddelde stroom", "Totaal"),
          float_register(48, "Current Sum", "A", "Som stromen", "Totaal"),
          float_register(52, "Total Active Power", "W", "Totaal actief vermogen", "Totaal"),
          float_register(56, "Total VA", "VA", "Totaal schijnbaar vermogen", "Totaal"),
          float_register(60, "Total VAr", "VAr", "Totaal reactief vermogen", "Totaal"),
          float_register(62, "Total PF", "", "Totaal power factor", "Totaal"),
          float_register(66, "Total Phase Angle", "°", "Totaal fasehoek", "Totaal"),
          float_register(70, "Frequency", "Hz", "Netfrequentie", "Systeem"),
          float_register(72, "Import kWh", "kWh", "Totaal import actieve energie", "Energie"),
          float_register(74, "Export kWh", "kWh", "Totaal export actieve energie", "Energie"),
          float_register(76, "Import kVArh", "kVArh", "Totaal import reactieve energie", "Energie"),
          float_register(78, "Export kVArh", "kVArh", "Totaal export reactieve energie", "Energie"),
          float_register(86, "Total kVAh", "kVAh", "Totaal schijnbare energie", "Energie"),
          float_register(88, "Ah", "Ah", "Totaal ampère-uur", "Energie"),
          float_register(90, "Import Power W", "W", "Import vermogen", "Vermogen"),
          float_register(92, "Export Power W", "W", "Export vermogen", "Vermogen"),
          float_register(256, "Total Active Power Demand", "W", "Actief vermogen demand", "Demand"),
          float_register(258, "Max Total Active Power Demand", "W", "Max actief vermogen demand", "Demand"),
          float_register(260, "Import Power Demand", "W", "Import vermogen demand", "Demand"),
          float_register(262, "Max Import Power Demand", "W", "Max import vermogen demand", "Demand"),
          float_register(264, "Export Power Demand", "W", "Export vermogen demand", "Demand"),
          float_register(266, "Max Export Power Demand", "W", "Max export vermogen demand", "Demand"),
          float_register(268, "Total VA Demand", "VA", "Schijnbaar vermogen demand", "Demand"),
          float_register(270, "Max Total VA Demand", "VA", "Max schijnbaar vermogen demand", "Demand"),
          float_register(272, "Neutral Current Demand", "A", "Neutraal stroom demand", "Demand"),
          float_register(274, "Max Neutral Current Demand", "A", "Max neutraal stroom demand", "Demand"),
          float_register(200, "Voltage L1-L2", "V", "Lijnspanning L1-L2", "Lijnspanning"),
          float_register(202, "Voltage L2-L3", "V", "Lijnspanning L2-L3", "Lijnspanning"),
          float_register(204, "Voltage L3-L1", "V", "Lijnspanning L3-L1", "Lijnspanning"),
          float_register(206, "Average Voltage L-L", "V", "Gemiddelde lijnspanning", "Lijnspanning"),
          float_register(224, "Neutral Current", "A", "Neutraal stroom", "Stroom"),
          float_register(234, "THD Voltage L1", "%", "THD spanning L1", "THD"),
          float_register(236, "THD Voltage L2", "%", "THD spanning L2", "THD"),
          float_register(238, "THD Voltage L3", "%", "THD spanning L3", "THD"),
          float_register(240, "THD Current L1", "%", "THD stroom L1", "THD"),
          float_register(242, "THD Current L2", "%", "THD stroom L2", "THD"),
          float_register(244, "THD Current L3", "%", "THD stroom L3", "THD"),
          float_register(258, "Current L1 Demand", "A", "Stroom L1 demand", "Demand"),
          float_register(260, "Current L2 Demand", "A", "Stroom L2 demand", "Demand"),
          float_register(262, "Current L3 Demand", "A", "Stroom L3 demand", "Demand"),
          float_register(384, "Resettable Import kWh", "kWh", "Herstelbare import energie", "Energie Reset"),
          float_register(386, "Resettable Export kWh", "kWh", "Herstelbare export energie", "Energie Reset"),
          float_register(388, "Resettable Import kVArh", "kVArh", "Herstelbare import reactief",
                         "Energie Reset"),
          float_register(390, "Resettable Export kVArh", "kVArh", "Herstelbare export reactief",
                         "Energie Reset"),
          float_register(392, "Resettable Total kWh", "kWh", "Herstelbare totaal energie", "Energie Reset"),
          float_register(394, "Resettable Total kVArh", "kVArh", "Herstelbare totaal reactief",
                         "Energie Reset"),
          float_register(396, "Net kWh", "kWh", "Netto actieve energie (import-export)", "Energie"),
          float_register(398, "Net kVArh", "kVArh", "Netto reactieve energie", "Energie"),
          float_register(346, "Import kWh L1", "kWh", "Import energie L1", "Energie Fase"),
          float_register(348, "Import kWh L2", "kWh", "Import energie L2", "Energie Fase"),
          float_register(350, "Import kWh L3", "kWh", "Import energie L3", "Energie Fase"),
          float_register(352, "Export kWh L1", "kWh", "Export energie L1", "Energie Fase"),
          float_register(354, "Export kWh L2", "kWh", "Export energie L2", "Energie Fase"),
          float_register(356, "Export kWh L3", "kWh", "Export energie L3", "Energie Fase"),
          float_register(358, "Total kWh L1", "kWh", "Totaal energie L1", "Energie Fase"),
          float_register(360, "Total kWh L2", "kWh", "Totaal energie L2", "Energie Fase"),
          float_register(362, "Total kWh L3", "kWh", "Totaal energie L3", "Energie Fase"),
      },
      {"energiemeter", "3-fase", "DIN-rail", "kWh", "RS485", "uitgebreid"});
}

DeviceTemplate eastron_sdm120_template() {
  return rs485_energy_meter(
      "eastron-sdm120", "Eastron", "SDM120", "1-fase energiemeter, compact DIN-rail model", 2400, "N",
      {
          float_register(0, "Voltage", "V", "Spanning", "Basis"),
          float_register(6, "Current", "A", "Stroom", "Basis"),
          float_register(12, "Active Power", "W", "Actief vermogen", "Vermogen"),
          float_register(18, "Apparent Power", "VA", "Schijnbaar vermogen", "Vermogen"),
          float_register(24, "Reactive Power", "VAr", "Reactief vermogen", "Vermogen"),
          float_register(30, "Power Factor", "", "Power factor", "Vermogen"),
          float_register(36, "Phase Angle", "°", "Fasehoek", "Vermogen"),
          float_register(70, "Frequency", "Hz", "Netfrequentie", "Systeem"),
          float_register(72, "Import Active Energy", "kWh", "Import actieve energie", "Energie"),
          float_register(74, "Export Active Energy", "kWh", "Export actieve energie", "Energie"),
          float_register(76, "Import Reactive Energy", "kVArh", "Import reactieve energie", "Energie"),
          float_register(78, "Export Reactive Energy", "kVArh", "Export reactieve energie", "Energie"),
          float_register(84, "Total Active Power Demand", "W", "Totaal vermogen demand", "Demand"),
          float_register(86, "Max Total Active Power Demand", "W", "Max vermogen demand", "Demand"),
          float_register(88, "Import Power Demand", "W", "Import vermogen demand", "Demand"),
          float_register(90, "Max Import Power Demand", "W", "Max import vermogen demand", "Demand"),
          float_register(92, "Current Demand", "A", "Stroom demand", "Demand"),
          float_register(94, "Max Current Demand", "A", "Max stroom demand", "Demand"),
          float_register(342, "Total Active Energy", "kWh", "Totaal actieve energie", "Energie"),
          float_register(344, "Total Reactive Energy", "kVArh", "Totaal reactieve energie", "Energie"),
          float_register(384, "Resettable Import kWh", "kWh", "Herstelbare import energie", "Energie Reset"),
          float_register(386, "Resettable Export kWh", "kWh", "Herstelbare export energie", "Energie Reset"),
      },
      {"energiemeter", "1-fase", "DIN-rail", "kWh", "RS485"});
}

DeviceTemplate eastron_sdm230_template() {
  return rs485_energy_meter(
      "eastron-sdm230", "Eastron", "SDM230", "1-fase energiemeter, bidirectioneel", 9600, "N",
      {
          float_register(0, "Voltage", "V", "Spanning", "Basis"),
          float_register(6, "Current", "A", "Stroom", "Basis"),
          float_register(12, "Active Power", "W", "Actief vermogen", "Vermogen"),
          float_register(18, "Apparent Power", "VA", "Schijnbaar vermogen", "Vermogen"),
          float_register(24, "Reactive Power", "VAr", "Reactief vermogen", "Vermogen"),
          float_register(30, "Power Factor", "", "Power factor", "Vermogen"),
          float_register(36, "Phase Angle", "°", "Fasehoek", "Vermogen"),
          float_register(70, "Frequency", "Hz", "Netfrequentie", "Systeem"),
          float_register(72, "Import Active Energy", "kWh", "Import actieve energie", "Energie"),
          float_register(74, "Export Active Energy", "kWh", "Export actieve energie", "Energie"),
          float_register(76, "Import Reactive Energy", "kVArh", "Import reactieve energie", "Energie"),
          float_register(78, "Export Reactive Energy", "kVArh", "Export reactieve energie", "Energie"),
          float_register(84, "Total Active Power Demand", "W", "Totaal vermogen demand", "Demand"),
          float_register(86, "Max Total Active Power Demand", "W", "Max vermogen demand", "Demand"),
          float_register(88, "Import Power Demand", "W", "Import vermogen demand", "Demand"),
          float_register(90, "Max Import Power Demand", "W", "Max import vermogen demand", "Demand"),
          float_register(92, "Export Power Demand", "W", "Export vermogen demand", "Demand"),
          float_register(94, "Max Export Power Demand", "W", "Max export vermogen demand", "Demand"),
          float_register(258, "Current Demand", "A", "Stroom demand", "Demand"),
          float_register(260, "Max Current Demand", "A", "Max stroom demand", "Demand"),
          float_register(342, "Total Active Energy", "kWh", "Totaal actieve energie", "Energie"),
          float_register(344, "Total Reactive Energy", "kVArh", "Totaal reactieve energie", "Energie"),
          float_register(384, "Resettable Total kWh", "kWh", "Herstelbare totaal energie", "Energie Reset"),
          float_register(386, "Resettable Import kWh", "kWh", "Herstelbare import energie", "Energie Reset"),
          float_register(388, "Resettable Export kWh", "kWh", "Herstelbare export energie", "Energie Reset"),
      },
      {"energiemeter", "1-fase", "DIN-rail", "kWh", "RS485", "bidirectioneel"});
}

// The ABB meter mixes integer types and scales, so its registers are written out one by one.
DeviceTemplate abb_b23_b24_template() {
  return rs485_energy_meter(
      "abb-b23-b24", "ABB", "B23/B24", "3-fase energiemeter, DIN-rail, MID goedgekeurd", 19200, "E",
      {
          {23296, 3, "uint32", "ABCD", "Total Import kWh", "Wh", 10.0, "Totaal import actieve energie",
           "Energie"},
          {23298, 3, "uint32", "ABCD", "Total Export kWh", "Wh", 10.0, "Totaal export actieve energie",
           "Energie"},
          {23300, 3, "uint32", "ABCD", "Total Import kVArh", "VArh", 10.0, "Totaal import reactieve energie",
           "Energie"},
          {23302, 3, "uint32", "ABCD", "Total Export kVArh", "VArh", 10.0, "Totaal export reactieve energie",
           "Energie"},
          {23304, 3, "uint32", "ABCD", "Total kVAh", "VAh", 10.0, "Totaal schijnbare energie", "Energie"},
          {23316, 3, "int32", "ABCD", "Total Active Power", "W", 100.0, "Totaal actief vermogen", "Vermogen"},
          {23318, 3, "int32", "ABCD", "Total Reactive Power", "VAr", 100.0, "Totaal reactief vermogen",
           "Vermogen"},
          {23320, 3, "uint32", "ABCD", "Total Apparent Power", "VA", 100.0, "Totaal schijnbaar vermogen",
           "Vermogen"},
          {23322, 3, "uint32", "ABCD", "Voltage L1-N", "V", 10.0, "Spanning L1-N", "Spanning"},
          {23324, 3, "uint32", "ABCD", "Voltage L2-N", "V", 10.0, "Spanning L2-N", "Spanning"},
          {23326, 3, "uint32", "ABCD", "Voltage L3-N", "V", 10.0, "Spanning L3-N", "Spanning"},
          {23328, 3, "uint32", "ABCD", "Voltage L1-L2", "V", 10.0, "Spanning L1-L2", "Spanning"},
          {23330, 3, "uint32", "ABCD", "Voltage L2-L3", "V", 10.0, "Spanning L2-L3", "Spanning"},
          {23332, 3, "uint32", "ABCD", "Voltage L3-L1", "V", 10.0, "Spanning L3-L1", "Spanning"},
          {23334, 3, "uint32", "ABCD", "Current L1", "A", 100.0, "Stroom L1", "Stroom"},
          {23336, 3, "uint32", "ABCD", "Current L2", "A", 100.0, "Stroom L2", "Stroom"},
          {23338, 3, "uint32", "ABCD", "Current L3", "A", 100.0, "Stroom L3", "Stroom"},
          {23342, 3, "uint16", "AB", "Frequency", "Hz", 100.0, "Netfrequentie", "Systeem"},
          {23344, 3, "int16", "AB", "Total Power Factor", "", 1000.0, "Totaal power factor", "Power Factor"},
      },
      {"energiemeter", "3-fase", "DIN-rail", "kWh", "RS485", "MID", "ABB"});
}

}  // namespace

std::vector<DeviceTemplate> builtin_templates() {
  std::vector<DeviceTemplate> templates;
  templates.reserve(5);
  templates.push_back(eastron_sdm72d_m_template());
  templates.push_back(eastron_sdm630_template());
  templates.push_back(eastron_sdm120_template());
  templates.push_back(eastron_sdm230_template());
  templates.push_back(abb_b23_b24_template());
  return templates;
}

}  // namespace korvane::device_templates
