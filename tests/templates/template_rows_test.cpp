#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "library_fixture.hpp"

namespace korvane::templates::testing {
namespace {

constexpr const char* kRegister =
    R"({"address":0,"function_code":4,"data_type":"float32","byte_order":"ABCD","label":"Voltage L1","unit":"V","scale":1.0,"description":"","group":"Spanning"})";
constexpr const char* kRegisterWithoutGroup =
    R"({"address":2,"function_code":4,"data_type":"float32","byte_order":"ABCD","label":"Voltage L2","unit":"V","scale":1.0,"description":""})";

// A row that another program has changed; what the library list and a load then make of it.
struct RowCase {
  std::string name;
  std::string assignments;
  // Fields that its summary must hold, as a JSON object; empty when the row must be left out of the list.
  std::string listed;
  // Fields that the loaded template must hold, as a JSON object; otherwise the error of the load.
  std::string loaded;
};

std::string registers(const std::string& text) {
  return "registers = '" + text + "'";
}

const std::string kBothForms =
    std::string("[") + kRegister + R"(,[6,3,"uint16","AB","Mode","",10,"","Systeem"]])";
const std::string kBothFormsLoaded =
    std::string(R"({"registers":[)") + kRegister +
    R"(,{"address":6,"function_code":3,"data_type":"uint16","byte_order":"AB",)"
    R"("label":"Mode","unit":"","scale":10.0,"description":"","group":"Systeem"}]})";

const RowCase kRowCases[] = {
    {"three numbers count 3 and load as none", registers("[1,2,3]"), R"({"register_count":3})",
     R"({"registers":[]})"},
    {"empty registers text", registers(""), R"({"register_count":0})", R"({"registers":[]})"},
    {"registers null", registers("null"), R"({"register_count":0})", R"({"registers":[]})"},
    {"registers an object", registers("{}"), R"({"register_count":0})", R"({"registers":[]})"},
    {"registers followed by a character", registers("[] x"), R"({"register_count":0})",
     R"({"registers":[]})"},
    {"registers in blanks and line breaks", registers(" \n[1]\r\n "), R"({"register_count":1})",
     R"({"registers":[]})"},
    {"one register without its group spoils them all",
     registers(std::string("[") + kRegister + "," + kRegisterWithoutGroup + "]"), R"({"register_count":2})",
     R"({"registers":[]})"},
    {"registers in object and array form", registers(kBothForms), R"({"register_count":2})",
     kBothFormsLoaded},
    {"tags with a number are none", R"(tags = '["kWh",1]')", R"({"tags":[]})", R"({"tags":[]})"},
    {"tags that are no JSON are none", "tags = 'kWh'", R"({"tags":[]})", R"({"tags":[]})"},
    {"slave id 300 keeps its low byte", "default_slave_id = 300", "{}", R"({"default_slave_id":44})"},
    {"slave id -1 keeps its low byte", "default_slave_id = -1", "{}", R"({"default_slave_id":255})"},
    {"baud 2^32 + 9600 keeps its low 32 bits", "default_baud = 4294976896", "{}", R"({"default_baud":9600})"},
    {"baud as text fails to load but still lists", "default_baud = 'fast'", "{}",
     "Template not found: Invalid column type Text at index: 6, name: default_baud"},
    {"baud as a real number fails to load", "default_baud = 9600.5", "{}",
     "Template not found: Invalid column type Real at index: 6, name: default_baud"},
    {"a blob manufacturer fails both", "manufacturer = x'41'", "",
     "Template not found: Invalid column type Blob at index: 1, name: manufacturer"},
    {"registers are read before the other columns", "registers = x'00', default_baud = 'fast'", "",
     "Template not found: Invalid column type Blob at index: 9, name: registers"},
    {"a blob tags column fails both", "tags = x'00'", "",
     "Template not found: Invalid column type Blob at index: 10, name: tags"},
    {"a model that is not UTF-8 fails both", "model = CAST(x'ff' AS TEXT)", "",
     "Template not found: Conversion error from type Text at index: 2, name: model: invalid UTF-8"},
    {"registers that stop being UTF-8 after a long ASCII run fail both",
     "registers = CAST(x'5b226162636465666768ff225d' AS TEXT)", "",
     "Template not found: Conversion error from type Text at index: 9, name: registers: invalid UTF-8"},
    {"UTF-8 between ASCII runs reads unchanged", "description = 'Energiemeter voor één fase, 230 V'",
     R"({"description":"Energiemeter voor één fase, 230 V"})",
     R"({"description":"Energiemeter voor één fase, 230 V"})"},
    {"a NUL before UTF-8 is a character like any other", "description = CAST(x'4100c3a9' AS TEXT)",
     R"({"description":"A\u0000é"})", R"({"description":"A\u0000é"})"},
};

void PrintTo(const RowCase& c, std::ostream* out) {
  *out << c.name;
}

class TemplateRowsTest : public LibraryTest, public ::testing::WithParamInterface<RowCase> {};

const Json* find_listed(const Json& list, const std::string& id) {
  for (const auto& summary : list) {
    if (summary.at("id") == id) return &summary;
  }
  return nullptr;
}

TEST_P(TemplateRowsTest, ListsAndLoadsAsTheColumnsAllow) {
  const RowCase& c = GetParam();
  sql("INSERT INTO device_templates (id, manufacturer, model, tags) VALUES ('odd-row', 'Odd', 'Row', "
      "'[\"x\"]'); UPDATE device_templates SET " +
      c.assignments + " WHERE id = 'odd-row'");

  Json list = ok("list_templates");
  const Json* summary = find_listed(list, "odd-row");
  ASSERT_EQ(summary != nullptr, !c.listed.empty());
  if (summary) {
    Json fields = Json::parse(c.listed);
    for (const auto& [key, value] : fields.items())
      EXPECT_EQ(summary->at(key), value) << key;
  }

  auto loaded = backend.call("load_template", {{"id", "odd-row"}});
  if (c.loaded.front() != '{') {
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), c.loaded);
    return;
  }
  ASSERT_TRUE(loaded) << loaded.error();
  Json fields = Json::parse(c.loaded);
  for (const auto& [key, value] : fields.items())
    EXPECT_EQ(loaded->at(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(Rows, TemplateRowsTest, ::testing::ValuesIn(kRowCases), [](const auto& info) {
  std::string name;
  for (char ch : info.param.name)
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

using TemplateRowTest = LibraryTest;

TEST_F(TemplateRowTest, ARowWithoutIdIsLeftOutOfTheList) {
  sql("DELETE FROM device_templates; INSERT INTO device_templates (id, manufacturer, model) VALUES "
      "(NULL, 'No', 'Id'), ('kept', 'Has', 'Id')");
  Json list = ok("list_templates");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].at("id"), "kept");
}

TEST_F(TemplateRowTest, AnIdIsMatchedExactly) {
  sql("INSERT INTO device_templates (id, manufacturer, model) VALUES ('Meter-1', 'M', 'One')");
  for (const char* id : {"meter-1", "Meter-1 ", " Meter-1", "unknown"}) {
    EXPECT_EQ(error("load_template", {{"id", id}}), "Template not found: Query returned no rows") << id;
  }
  EXPECT_EQ(ok("load_template", {{"id", "Meter-1"}}).at("model"), "One");
}

TEST_F(TemplateRowTest, ALoadedRowCarriesEveryColumnInFieldOrder) {
  sql("INSERT INTO device_templates VALUES ('full', 'Maker', 'Model', 'Desc', 'hvac', 'tcp', 19200, 'E', 7, "
      "'[]', '[\"a\",\"b\"]', 'user', '2.0')");
  EXPECT_EQ(ok("load_template", {{"id", "full"}}),
            Json::parse(R"({"id":"full","manufacturer":"Maker","model":"Model","description":"Desc",
              "category":"hvac","protocol":"tcp","default_baud":19200,"default_parity":"E","default_slave_id":7,
              "registers":[],"tags":["a","b"],"source":"user","version":"2.0"})"));
}

}  // namespace
}  // namespace korvane::templates::testing
