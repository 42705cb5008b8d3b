#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/device_templates/seed.hpp"
#include "template_database.hpp"

namespace korvane::device_templates {
namespace {

using testing::StoredTemplate;
using OrderedJson = nlohmann::ordered_json;

// The catalogue as the fixture file writes it down, transcribed apart from the C++ tables.
struct ExpectedRegister {
  int position = 0;
  std::uint64_t address = 0;
  std::string label;
  std::string unit;
  std::uint64_t function_code = 0;
  std::string data_type;
  std::string byte_order;
  double scale = 0.0;
  std::string group;
  std::string description;
};

struct ExpectedTemplate {
  StoredTemplate row;  // every column but registers and tags
  std::size_t register_count = 0;
  std::vector<std::string> tags;
  std::vector<ExpectedRegister> registers;
};

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    auto bar = line.find('|', start);
    fields.push_back(line.substr(start, bar - start));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

std::vector<ExpectedTemplate> read_fixture() {
  std::ifstream file(KORVANE_CATALOGUE_FIXTURE);
  EXPECT_TRUE(file) << "cannot read " << KORVANE_CATALOGUE_FIXTURE;
  std::vector<ExpectedTemplate> templates;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.front() == '#') continue;
    auto f = split(line);
    if (f[0] == "template" && f.size() == 13) {
      ExpectedTemplate t;
      t.row = {.id = f[1],
               .manufacturer = f[2],
               .model = f[3],
               .description = f[4],
               .category = f[5],
               .protocol = f[6],
               .default_baud = std::stoll(f[7]),
               .default_parity = f[8],
               .default_slave_id = std::stoll(f[9]),
               .registers = {},
               .tags = {},
               .source = f[10],
               .version = f[11]};
      t.register_count = std::stoul(f[12]);
      templates.push_back(std::move(t));
    } else if (f[0] == "tags" && !templates.empty()) {
      templates.back().tags.assign(f.begin() + 1, f.end());
    } else if (f[0] == "register" && f.size() == 11 && !templates.empty()) {
      templates.back().registers.push_back({.position = std::stoi(f[1]),
                                            .address = std::stoull(f[2]),
                                            .label = f[3],
                                            .unit = f[4],
                                            .function_code = std::stoull(f[5]),
                                            .data_type = f[6],
                                            .byte_order = f[7],
                                            .scale = std::stod(f[8]),
                                            .group = f[9],
                                            .description = f[10]});
    } else {
      ADD_FAILURE() << "fixture line not understood: " << line;
    }
  }
  return templates;
}

class BuiltinCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = file_.open();
    ASSERT_TRUE(db) << db.error();
    auto seeded = seed_builtin_templates(*db);
    ASSERT_TRUE(seeded) << seeded.error();
    stored_ = testing::stored_templates(*db);
    expected_ = read_fixture();
    ASSERT_EQ(expected_.size(), 5u);
    ASSERT_EQ(stored_.size(), expected_.size());
  }

  testing::TemplateDatabaseFile file_;
  std::vector<StoredTemplate> stored_;
  std::vector<ExpectedTemplate> expected_;
};

TEST_F(BuiltinCatalogueTest, StoresTheFiveTemplatesInCatalogueOrderWithTheirOwnFields) {
  for (std::size_t i = 0; i < expected_.size(); ++i) {
    const auto& want = expected_[i];
    auto got = stored_[i];
    SCOPED_TRACE(want.row.id);
    auto tags = OrderedJson::parse(got.tags);
    EXPECT_EQ(tags.get<std::vector<std::string>>(), want.tags);
    EXPECT_EQ(OrderedJson::parse(got.registers).size(), want.register_count);
    EXPECT_EQ(want.registers.size(), want.register_count) << "the fixture disagrees with itself";
    got.registers.clear();
    got.tags.clear();
    EXPECT_EQ(got, want.row);
  }
}

TEST_F(BuiltinCatalogueTest, StoresEveryRegisterAsTheCatalogueListsIt) {
  for (std::size_t i = 0; i < expected_.size(); ++i) {
    const auto& want = expected_[i];
    auto registers = OrderedJson::parse(stored_[i].registers);
    ASSERT_EQ(registers.size(), want.registers.size()) << want.row.id;
    for (std::size_t k = 0; k < registers.size(); ++k) {
      const auto& w = want.registers[k];
      const auto& got = registers[k];
      SCOPED_TRACE(want.row.id + " register " + std::to_string(w.position) + " (" + w.label + ")");
      ASSERT_EQ(w.position, static_cast<int>(k) + 1) << "the fixture is out of order";
      ASSERT_TRUE(got.is_object());
      EXPECT_EQ(got.at("address").get<std::uint64_t>(), w.address);
      EXPECT_EQ(got.at("function_code").get<std::uint64_t>(), w.function_code);
      EXPECT_EQ(got.at("data_type").get<std::string>(), w.data_type);
      EXPECT_EQ(got.at("byte_order").get<std::string>(), w.byte_order);
      EXPECT_EQ(got.at("label").get<std::string>(), w.label);
      EXPECT_EQ(got.at("unit").get<std::string>(), w.unit);
      EXPECT_EQ(got.at("scale").get<double>(), w.scale);
      EXPECT_EQ(got.at("description").get<std::string>(), w.description);
      EXPECT_EQ(got.at("group").get<std::string>(), w.group);
    }
  }
}

TEST_F(BuiltinCatalogueTest, WritesTheListColumnsAsCompactJsonInFieldOrder) {
  const std::vector<std::string> field_order = {"address",    "function_code", "data_type",
                                                "byte_order", "label",         "unit",
                                                "scale",      "description",   "group"};
  for (const auto& row : stored_) {
    SCOPED_TRACE(row.id);
    auto registers = OrderedJson::parse(row.registers);
    auto tags = OrderedJson::parse(row.tags);
    // Re-dumping a compact text with plain numbers and UTF-8 gives the same bytes back.
    EXPECT_EQ(registers.dump(), row.registers);
    EXPECT_EQ(tags.dump(), row.tags);
    EXPECT_EQ(row.registers.find("\\u"), std::string::npos) << "non-ASCII text must stay UTF-8";
    for (const auto& reg : registers) {
      std::vector<std::string> keys;
      for (const auto& item : reg.items())
        keys.push_back(item.key());
      EXPECT_EQ(keys, field_order);
      EXPECT_TRUE(reg.at("scale").is_number_float()) << "scale is written with a fraction, as 1.0";
    }
  }
  EXPECT_NE(stored_[1].registers.find("\"unit\":\"°\""), std::string::npos);
  EXPECT_NE(stored_[1].registers.find("\"description\":\"Totaal ampère-uur\""), std::string::npos);
  EXPECT_EQ(stored_[4].tags, R"(["energiemeter","3-fase","DIN-rail","kWh","RS485","MID","ABB"])");
}

}  // namespace
}  // namespace korvane::device_templates
