#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "commands/device_templates/builtin_catalogue.hpp"
#include "commands/device_templates/device_template.hpp"
#include "library_fixture.hpp"

namespace korvane::templates::testing {
namespace {

using device_templates::builtin_templates;
using device_templates::DeviceTemplate;
using device_templates::template_from_json_value;

using TemplateTransferTest = LibraryTest;

DeviceTemplate loaded(LibraryTest& test, const Json& id) {
  auto read = template_from_json_value(test.ok("load_template", {{"id", id}}));
  EXPECT_TRUE(read) << read.error();
  return read ? *read : DeviceTemplate{};
}

TEST_F(TemplateTransferTest, EveryBuiltInTemplateExportsToATextThatImportsAsAnEqualUserTemplate) {
  std::set<std::string> ids;
  for (const DeviceTemplate& builtin : builtin_templates()) {
    Json text = ok("export_template", {{"id", builtin.id}});
    ASSERT_TRUE(text.is_string());
    EXPECT_EQ(text.get<std::string>(), device_templates::template_to_pretty_json(builtin));

    Json id = ok("import_template", {{"json", text}});
    ASSERT_TRUE(id.is_string());
    EXPECT_EQ(id.get<std::string>().size(), 36u);
    EXPECT_TRUE(ids.insert(id).second);

    DeviceTemplate expected = builtin;
    expected.id = id;
    expected.source = "user";
    EXPECT_EQ(loaded(*this, id), expected) << builtin.id;
    EXPECT_EQ(loaded(*this, builtin.id), builtin) << "the built-in template stays";
    EXPECT_EQ(ok("delete_user_template", {{"id", id}}), nullptr);
  }
  EXPECT_EQ(ids.size(), 5u);
}

TEST_F(TemplateTransferTest, ImportAlwaysMakesANewUserTemplate) {
  Json text = ok("export_template", {{"id", "eastron-sdm120"}});
  Json first = ok("import_template", {{"json", text}});
  Json second = ok("import_template", {{"json", text}});
  EXPECT_NE(first, second);
  EXPECT_EQ(ok("list_templates", {{"search", "SDM120"}}).size(), 3u);
  EXPECT_EQ(loaded(*this, "eastron-sdm120").source, "builtin");
}

constexpr const char* kCompactTemplate =
    R"({"id":"eastron-sdm630","manufacturer":"M","model":"X","description":"","category":"","protocol":"",)"
    R"("default_baud":9600,"default_parity":"N","default_slave_id":1,"registers":[],"tags":[],)"
    R"("source":"builtin","version":"2.0","comment":{"nested":[1,{"deep":null}]}})";

TEST_F(TemplateTransferTest, ImportTakesNothingFromTheTextsIdSourceAndExtraKeys) {
  Json id = ok("import_template", {{"json", kCompactTemplate}});
  DeviceTemplate imported = loaded(*this, id);
  EXPECT_EQ(imported.id, id);
  EXPECT_EQ(imported.source, "user");
  EXPECT_EQ(imported.version, "2.0");
  EXPECT_EQ(loaded(*this, "eastron-sdm630").model, "SDM630");

  std::string exported = ok("export_template", {{"id", id}});
  EXPECT_EQ(exported.find("comment"), std::string::npos);
  EXPECT_NE(exported.find("\n  \"registers\": [],\n  \"tags\": [],\n"), std::string::npos) << exported;
  EXPECT_EQ(exported.back(), '}');
}

TEST_F(TemplateTransferTest, ImportTakesTheArrayForm) {
  Json id =
      ok("import_template",
         {{"json",
           R"(["x","M","A","","","rtu",9600,"N",1,[[0,4,"float32","ABCD","V","V",10,"",""]],[],"",""])"}});
  Json exported = ok("export_template", {{"id", id}});
  EXPECT_NE(exported.get<std::string>().find("\"scale\": 10.0,"), std::string::npos) << exported;
}

const std::string kWithoutSource =
    R"({"id":"a","manufacturer":"M","model":"X","description":"","category":"","protocol":"",)"
    R"("default_baud":9600,"default_parity":"N","default_slave_id":1,"registers":[],"tags":[],"version":""})";

struct RefusedImport {
  std::string json;
  std::string error;
};

const RefusedImport kRefusedImports[] = {
    {"", "Invalid JSON: EOF while parsing a value at line 1 column 0"},
    {"{}", "Invalid JSON: missing field `id` at line 1 column 2"},
    {"{\n}", "Invalid JSON: missing field `id` at line 2 column 1"},
    {"null", "Invalid JSON: invalid type: null, expected struct DeviceTemplate at line 1 column 4"},
    {"[]",
     "Invalid JSON: invalid length 0, expected struct DeviceTemplate with 13 elements at line 1 column 2"},
    // Placed at the closing brace, the last character.
    {kWithoutSource,
     "Invalid JSON: missing field `source` at line 1 column " + std::to_string(kWithoutSource.size())},
    {R"({"id":"a","id":"b"})", "Invalid JSON: duplicate field `id` at line 1 column 14"},
    {R"({"default_slave_id":256})",
     "Invalid JSON: invalid value: integer `256`, expected u8 at line 1 column 23"},
    {std::string(kCompactTemplate) + " x", "Invalid JSON: trailing characters at line 1 column " +
                                               std::to_string(std::string_view(kCompactTemplate).size() + 2)},
};

TEST_F(TemplateTransferTest, AnUnreadableTextIsRefusedWithTheReadersPlaceAndStoresNothing) {
  std::size_t before = ok("list_templates").size();
  for (const auto& refused : kRefusedImports) {
    EXPECT_EQ(error("import_template", {{"json", refused.json}}), refused.error) << refused.json;
  }
  EXPECT_EQ(ok("list_templates").size(), before);
}

TEST_F(TemplateTransferTest, ExportOfAnUnknownIdIsNotFound) {
  EXPECT_EQ(error("export_template", {{"id", "nothing"}}), "Template not found: Query returned no rows");
}

}  // namespace
}  // namespace korvane::templates::testing
