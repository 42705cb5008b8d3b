#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/device_templates/device_template.hpp"
#include "library_fixture.hpp"

namespace korvane::templates::testing {
namespace {

using device_templates::DeviceTemplate;
using device_templates::TemplateRegister;

// A small library of its own, without the built-in catalogue, whose texts exercise every filter.
constexpr const char* kLibrary =
    "DELETE FROM device_templates;"
    "INSERT INTO device_templates (id, manufacturer, model, description, category, tags) VALUES"
    " ('abb-b23', 'ABB', 'B23', 'Energiemeter', 'energy-meter', '[\"kWh\",\"MID\"]'),"
    " ('abb-a1', 'ABB', 'A1', 'Warmtepomp', 'heat-pump', '[]'),"
    " ('sdm630', 'Eastron', 'SDM630', 'meter met ruimte', 'energy-meter', '[\"RS485\"]'),"
    " ('abb-z9', 'abb', 'z9', 'énergie', 'energy-meter', '[]'),"
    " ('zeta', 'Zeta', 'Q1', 'ÉNERGIE', 'All', '[]');";

struct FilterCase {
  std::string name;
  Json args;
  std::vector<std::string> ids;
};

const std::vector<std::string> kEverything = {"abb-a1", "abb-b23", "sdm630", "zeta", "abb-z9"};

const FilterCase kFilterCases[] = {
    {"no filter, by manufacturer then model in byte order", Json::object(), kEverything},
    {"both filters null", {{"search", nullptr}, {"category", nullptr}}, kEverything},
    {"empty category", {{"category", ""}}, kEverything},
    {"category all", {{"category", "all"}}, kEverything},
    {"category All is a real filter", {{"category", "All"}}, {"zeta"}},
    {"category ALL matches nothing", {{"category", "ALL"}}, {}},
    {"category exact", {{"category", "energy-meter"}}, {"abb-b23", "sdm630", "abb-z9"}},
    {"category with other case", {{"category", "Energy-Meter"}}, {}},
    {"empty search", {{"search", ""}}, kEverything},
    {"search in capitals finds the lowered model", {{"search", "SDM"}}, {"sdm630"}},
    {"search in the manufacturer", {{"search", "abb"}}, {"abb-a1", "abb-b23", "abb-z9"}},
    {"search in the description", {{"search", "WARMTE"}}, {"abb-a1"}},
    {"search in the tags text", {{"search", "mid"}}, {"abb-b23"}},
    {"search for the quotes of the tags text", {{"search", "\""}}, {"abb-b23", "sdm630"}},
    {"search for the bracket of every tags text", {{"search", "["}}, kEverything},
    {"percent sign is a wildcard", {{"search", "%"}}, kEverything},
    {"underscore is a wildcard", {{"search", "_"}}, kEverything},
    {"a blank is a filter", {{"search", " "}}, {"sdm630"}},
    {"a capital outside ASCII finds only the lower-case text", {{"search", "ÉNERGIE"}}, {"abb-z9"}},
    {"search nothing matches", {{"search", "heat pump"}}, {}},
    {"category and search together",
     {{"search", "ABB"}, {"category", "energy-meter"}},
     {"abb-b23", "abb-z9"}},
};

class TemplateFilterTest : public LibraryTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TemplateFilterTest, ListsTheMatchingTemplatesInOrder) {
  sql(kLibrary);
  Json list = ok("list_templates", GetParam().args);
  std::vector<std::string> ids;
  for (const auto& summary : list)
    ids.push_back(summary.at("id"));
  EXPECT_EQ(ids, GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Filters, TemplateFilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

using TemplateLibraryTest = LibraryTest;

TEST_F(TemplateLibraryTest, AnEmptyTableListsNothing) {
  sql("DELETE FROM device_templates");
  EXPECT_EQ(ok("list_templates", {{"search", "x"}, {"category", "hvac"}}), Json::array());
}

TEST_F(TemplateLibraryTest, ASummaryHasItsEightKeysAndCountsTheRegisters) {
  Json list = ok("list_templates", {{"search", "SDM630"}});
  ASSERT_EQ(list.size(), 1u);
  const Json& summary = list[0];
  EXPECT_EQ(summary.at("id"), "eastron-sdm630");
  EXPECT_EQ(summary.at("register_count"), 79);
  EXPECT_EQ(summary.at("source"), "builtin");
  EXPECT_EQ(summary.size(), 8u);
}

DeviceTemplate sample_template(std::string id) {
  DeviceTemplate t;
  t.id = std::move(id);
  t.manufacturer = "Korvane";
  t.model = "KM-1 \"test\"";
  t.description = "Testmeter\nmet ampère";
  t.category = "other";
  t.protocol = "rtu";
  t.default_baud = 4294967295u;
  t.default_parity = "E";
  t.default_slave_id = 255;
  t.registers = {TemplateRegister{65535, 3, "uint16", "AB", "Mode", "", 10.0, "", "Systeem"},
                 TemplateRegister{2, 4, "float32", "CDAB", "Voltage", "V", 0.1, "Fase 1", "Spanning"}};
  t.tags = {"test", "test"};
  t.source = "builtin";
  t.version = "2.0";
  return t;
}

Json as_json(const DeviceTemplate& t) {
  return Json(t);
}

TEST_F(TemplateLibraryTest, SavingWithAnEmptyIdStoresANewUserTemplateEachTime) {
  Json first = ok("save_user_template", {{"template", as_json(sample_template(""))}});
  Json second = ok("save_user_template", {{"template", as_json(sample_template(""))}});
  ASSERT_TRUE(first.is_string() && second.is_string());
  EXPECT_EQ(first.get<std::string>().size(), 36u);
  EXPECT_NE(first, second);
  for (const Json& id : {first, second}) {
    Json loaded = ok("load_template", {{"id", id}});
    DeviceTemplate expected = sample_template(id);
    expected.source = "user";
    EXPECT_EQ(loaded, as_json(expected));
  }
}

TEST_F(TemplateLibraryTest, AGivenIdIsKeptAndItsRowReplacedWhole) {
  EXPECT_EQ(ok("save_user_template", {{"template", as_json(sample_template(" "))}}), " ");
  DeviceTemplate changed = sample_template(" ");
  changed.model = "KM-2";
  changed.registers.clear();
  changed.tags.clear();
  EXPECT_EQ(ok("save_user_template", {{"template", as_json(changed)}}), " ");
  changed.source = "user";
  EXPECT_EQ(ok("load_template", {{"id", " "}}), as_json(changed));
  Json listed = ok("list_templates", {{"search", "KM-2"}});
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].at("register_count"), 0);
  EXPECT_EQ(listed[0].at("tags"), Json::array());
}

TEST_F(TemplateLibraryTest, EmptyListsAreStoredAsEmptyArrays) {
  DeviceTemplate bare = sample_template("bare");
  bare.registers.clear();
  bare.tags.clear();
  ok("save_user_template", {{"template", as_json(bare)}});
  auto row = side.prepare("SELECT registers, tags, source FROM device_templates WHERE id = 'bare'");
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->step());
  EXPECT_EQ(*row->text(0), "[]");
  EXPECT_EQ(*row->text(1), "[]");
  EXPECT_EQ(*row->text(2), "user");
}

TEST_F(TemplateLibraryTest, ATemplateArgumentWithoutItsSourceIsRefusedBeforeAnythingIsStored) {
  Json incomplete = as_json(sample_template("no-source"));
  incomplete.erase("source");
  std::string text = error("save_user_template", {{"template", incomplete}});
  EXPECT_NE(text.find("template"), std::string::npos) << text;
  EXPECT_NE(text.find("missing field `source`"), std::string::npos) << text;
  EXPECT_EQ(error("load_template", {{"id", "no-source"}}), "Template not found: Query returned no rows");
}

TEST_F(TemplateLibraryTest, SavingOverABuiltInIdMakesItAUserRowThatCanBeDeleted) {
  EXPECT_EQ(error("delete_user_template", {{"id", "eastron-sdm630"}}), "Cannot delete built-in templates");
  Json builtin = ok("load_template", {{"id", "eastron-sdm630"}});
  builtin["model"] = "SDM630 (mine)";
  EXPECT_EQ(ok("save_user_template", {{"template", builtin}}), "eastron-sdm630");

  Json listed = ok("list_templates", {{"search", "mine"}});
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].at("source"), "user");
  EXPECT_EQ(listed[0].at("register_count"), 79);
  EXPECT_EQ(ok("delete_user_template", {{"id", "eastron-sdm630"}}), nullptr);
  EXPECT_EQ(error("load_template", {{"id", "eastron-sdm630"}}), "Template not found: Query returned no rows");
}

TEST_F(TemplateLibraryTest, DeletionRefusesBuiltInRowsAndReportsMissingOnes) {
  EXPECT_EQ(error("delete_user_template", {{"id", "abb-b23-b24"}}), "Cannot delete built-in templates");
  EXPECT_EQ(ok("load_template", {{"id", "abb-b23-b24"}}).at("source"), "builtin");

  ok("save_user_template", {{"template", as_json(sample_template("mine"))}});
  EXPECT_EQ(ok("delete_user_template", {{"id", "mine"}}), nullptr);
  EXPECT_EQ(error("delete_user_template", {{"id", "mine"}}), "Not found: Query returned no rows");
  EXPECT_EQ(error("delete_user_template", {{"id", "never-there"}}), "Not found: Query returned no rows");

  // Only the exact text protects a row.
  sql("INSERT INTO device_templates (id, manufacturer, model, source) VALUES ('other-case', 'X', 'Y', "
      "'Builtin')");
  EXPECT_EQ(ok("delete_user_template", {{"id", "other-case"}}), nullptr);
  sql("INSERT INTO device_templates (id, manufacturer, model, source) VALUES ('blob-source', 'X', 'Y', "
      "x'00')");
  EXPECT_EQ(error("delete_user_template", {{"id", "blob-source"}}),
            "Not found: Invalid column type Blob at index: 0, name: source");
}

}  // namespace
}  // namespace korvane::templates::testing
