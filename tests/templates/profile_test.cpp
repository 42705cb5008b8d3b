/*
 * Tests saving, loading, listing, exporting, importing and deleting connection profiles through
 * the backend's commands. Most tests save a profile and compare what comes back with a full form
 * in which absent values are null. Refused imports are checked for the exact error text and for
 * leaving nothing stored. The last group alters a saved row with SQL on the side connection and
 * compares how a list and a load treat it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "commands/templates/connection_profile.hpp"
#include "library_fixture.hpp"

namespace korvane::templates::testing {
namespace {

// A null id asks the save for a new one. The serial port keys are left out on purpose, so that a
// load must return them as null.
Json tcp_profile(Json id = nullptr) {
  return {{"id", id},
          {"name", "Meter hal"},
          {"conn_type", "tcp"},
          {"tcp_ip", "127.0.0.1"},
          {"tcp_port", 502},
          {"slave_id", 1},
          {"registers", {{{"address", 0}, {"function_code", 4}, {"data_type", "Float32"}, {"label", "V"}}}}};
}

// The profile as a load answers it: all eleven keys in field order, nothing left out.
Json loaded_form(const Json& profile, const Json& id) {
  Json loaded = {{"id", id}};
  for (const char* key : {"name", "conn_type", "tcp_ip", "tcp_port", "rtu_port", "rtu_baud", "rtu_parity",
                          "rtu_stop_bits", "slave_id", "registers"}) {
    // The profile is const, so a missing key must be tested for before it is indexed. The id comes
    // from the second parameter, and an id inside the profile is ignored.
    loaded[key] = profile.contains(key) ? profile[key] : Json(nullptr);
  }
  return loaded;
}

using ProfileTest = LibraryTest;

TEST_F(ProfileTest, AProfileWithoutOptionalValuesComesBackWithNulls) {
  Json bare = {{"name", "Bare"}, {"conn_type", "rtu"}, {"slave_id", 247}, {"registers", Json::array()}};
  Json id = ok("save_profile", {{"profile", bare}});
  ASSERT_TRUE(id.is_string());
  // The new id differs on each run, so only its length is checked; 36 is that of a UUID written
  // with hyphens.
  EXPECT_EQ(id.get<std::string>().size(), 36u);
  Json loaded = ok("load_profile", {{"id", id}});
  EXPECT_EQ(loaded, loaded_form(bare, id));
  EXPECT_EQ(loaded.size(), 11u);
  EXPECT_EQ(ok("list_profiles"), Json::array({loaded}));

  // The text is compared character by character, so the order of the keys, the indentation of two
  // spaces and the written nulls are all part of what is tested.
  std::string exported = ok("export_profile", {{"id", id}});
  EXPECT_EQ(exported, "{\n  \"id\": \"" + id.get<std::string>() +
                          "\",\n  \"name\": \"Bare\",\n  \"conn_type\": \"rtu\",\n  \"tcp_ip\": null,\n"
                          "  \"tcp_port\": null,\n  \"rtu_port\": null,\n  \"rtu_baud\": null,\n"
                          "  \"rtu_parity\": null,\n  \"rtu_stop_bits\": null,\n  \"slave_id\": 247,\n"
                          "  \"registers\": []\n}");
}

TEST_F(ProfileTest, SavingKeepsAGivenIdAndReplacesItsRow) {
  // Two saves of equal contents without an id give two rows: nothing is merged by name or
  // contents.
  Json first = ok("save_profile", {{"profile", tcp_profile()}});
  Json second = ok("save_profile", {{"profile", tcp_profile()}});
  EXPECT_NE(first, second);
  EXPECT_EQ(ok("list_profiles").size(), 2u);

  EXPECT_EQ(ok("save_profile", {{"profile", tcp_profile("")}}), "");
  // Has the same id as the profile just saved but no tcp_port. The load below must give null for
  // it, not the earlier 502, so the save replaces the whole row and does not merge. The list stays
  // at three: two rows with generated ids and this one. The baud rate is the largest 32-bit value
  // and must survive unchanged.
  Json serial = {{"id", ""},
                 {"name", "Serieel"},
                 {"conn_type", "rtu"},
                 {"tcp_ip", "127.0.0.9"},
                 {"rtu_port", "/dev/ttyUSB0"},
                 {"rtu_baud", 4294967295u},
                 {"rtu_parity", "Even"},
                 {"rtu_stop_bits", 2},
                 {"slave_id", 0},
                 {"registers", Json::array()}};
  EXPECT_EQ(ok("save_profile", {{"profile", serial}}), "");
  EXPECT_EQ(ok("load_profile", {{"id", ""}}), loaded_form(serial, ""));
  EXPECT_EQ(ok("list_profiles").size(), 3u);
}

TEST_F(ProfileTest, ProfilesAreListedByNameInByteOrder) {
  // The names are saved in an order that differs from the expected one, so insertion order cannot
  // pass. In byte order capitals precede small letters, which puts Zeta before alpha.
  for (const char* name : {"Beta", "alpha", "Alpha", "Zeta"}) {
    Json profile = tcp_profile();
    profile["name"] = name;
    ok("save_profile", {{"profile", profile}});
  }
  std::vector<std::string> names;
  for (const auto& profile : ok("list_profiles"))
    names.push_back(profile.at("name"));
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "Zeta", "alpha"}));
}

TEST_F(ProfileTest, MissingProfilesAreNotFoundAndDeletingOneIsNoError) {
  EXPECT_EQ(error("load_profile", {{"id", "none"}}), "Profile not found: Query returned no rows");
  EXPECT_EQ(error("export_profile", {{"id", "none"}}), "Profile not found: Query returned no rows");
  EXPECT_EQ(ok("delete_profile", {{"id", "none"}}), nullptr);
  // A save answers with the id it was given, and the delete uses that answer.
  Json id = ok("save_profile", {{"profile", tcp_profile("kept")}});
  EXPECT_EQ(ok("delete_profile", {{"id", id}}), nullptr);
  EXPECT_EQ(ok("list_profiles"), Json::array());
}

TEST_F(ProfileTest, AProfileArgumentThatDoesNotReadIsRefusedBeforeAnythingIsStored) {
  Json nameless = tcp_profile("x");
  nameless.erase("name");
  std::string text = error("save_profile", {{"profile", nameless}});
  // The message must name both the argument and the missing field; the wording around them is left
  // open.
  EXPECT_NE(text.find("profile"), std::string::npos) << text;
  EXPECT_NE(text.find("missing field `name`"), std::string::npos) << text;
  EXPECT_EQ(ok("list_profiles"), Json::array());
}

TEST_F(ProfileTest, ExportedTextsImportUnderAFreshId) {
  // The id is given here so that the exported text carries a known one, which the import must not
  // take over.
  Json id = ok("save_profile", {{"profile", tcp_profile("original")}});
  Json text = ok("export_profile", {{"id", id}});
  Json copy = ok("import_profile", {{"json", text}});
  ASSERT_TRUE(copy.is_string());
  EXPECT_NE(copy, id);
  EXPECT_EQ(copy.get<std::string>().size(), 36u);
  EXPECT_EQ(ok("load_profile", {{"id", copy}}), loaded_form(tcp_profile(), copy));
  // The source row must be untouched: an import that reused the id would have replaced it and left
  // one profile, not two.
  EXPECT_EQ(ok("load_profile", {{"id", "original"}}), loaded_form(tcp_profile(), "original"));
  EXPECT_EQ(ok("list_profiles").size(), 2u);
}

TEST_F(ProfileTest, ImportReadsOptionalValuesAsAbsentAndDropsUnknownKeys) {
  // Besides the null port and the unknown key x, the text has blanks around it, which the reader
  // must accept. The expected form below has no tcp_port at all, so null and absent must load
  // alike.
  Json id = ok(
      "import_profile",
      {{"json", R"(  {"name":"N","conn_type":"tcp","tcp_port":null,"slave_id":3,"registers":[],"x":[1]} )"}});
  EXPECT_EQ(
      ok("load_profile", {{"id", id}}),
      loaded_form({{"name", "N"}, {"conn_type", "tcp"}, {"slave_id", 3}, {"registers", Json::array()}}, id));
}

struct RefusedProfile {
  std::string json;
  std::string error;
};

// The column counts characters from 1 and marks where reading stopped. A missing field is reported
// at the closing brace, as in column 2 for a bare pair of braces. The port 70000 ends at column
// 46, its last digit. The trailing text is reported at column 59, the first character after an
// object of 58.
const RefusedProfile kRefusedProfiles[] = {
    {"", "Invalid JSON: EOF while parsing a value at line 1 column 0"},
    {" \n ", "Invalid JSON: EOF while parsing a value at line 2 column 1"},
    {"{}", "Invalid JSON: missing field `name` at line 1 column 2"},
    {R"({"name":"N","conn_type":"tcp","slave_id":1})",
     "Invalid JSON: missing field `registers` at line 1 column 43"},
    {R"({"name":"N","conn_type":"tcp","slave_id":1,"registers":[]}{})",
     "Invalid JSON: trailing characters at line 1 column 59"},
    {R"({"name":"N","conn_type":"tcp","tcp_port":70000,"slave_id":1,"registers":[]})",
     "Invalid JSON: invalid value: integer `70000`, expected u16 at line 1 column 46"},
    {R"({"name":"N","conn_type":"tcp","slave_id":"1","registers":[]})",
     "Invalid JSON: invalid type: string \"1\", expected u8 at line 1 column 44"},
};

TEST_F(ProfileTest, AnUnreadableTextIsRefusedWithTheReadersPlaceAndStoresNothing) {
  for (const auto& refused : kRefusedProfiles) {
    EXPECT_EQ(error("import_profile", {{"json", refused.json}}), refused.error) << refused.json;
  }
  // One check after the loop is enough, since a row stored by any of the texts would still be
  // listed.
  EXPECT_EQ(ok("list_profiles"), Json::array());
}

// A row that another program has changed; what the list and a load then make of it.
struct ProfileRowCase {
  std::string name;
  // Inserted as it stands into the SET list of an UPDATE, so it must be valid SQL.
  std::string assignments;
  // Only the fields named here are compared after a successful load.
  Json loaded_fields;
  // When this is empty the load must succeed; otherwise it must fail with exactly this text and
  // the row must be missing from the list.
  std::string load_error;
};

// Integers too large for their field keep the low bits: 70000 - 65536 = 4464, 300 - 256 = 44 and
// 258 - 256 = 2. A value of the wrong type is an error instead, except that unreadable text in the
// registers column gives an empty list. The index in an error counts the selected columns from 0.
// In the last case both columns are wrong and the error names index 10, not 4, which shows that
// registers are read first.
const ProfileRowCase kProfileRowCases[] = {
    {"empty register list text", "registers = '[]'", {{"registers", Json::array()}}, ""},
    {"empty registers text", "registers = ''", {{"registers", Json::array()}}, ""},
    {"registers that are no JSON", "registers = 'not json'", {{"registers", Json::array()}}, ""},
    {"a register without its label spoils the list",
     R"(registers = '[{"address":1,"function_code":3,"data_type":"UInt16","label":"a"},{"address":2,"function_code":3,"data_type":"UInt16"}]')",
     {{"registers", Json::array()}},
     ""},
    {"tcp port 70000 keeps its low 16 bits", "tcp_port = 70000", {{"tcp_port", 4464}}, ""},
    {"tcp port -1 keeps its low 16 bits", "tcp_port = -1", {{"tcp_port", 65535}}, ""},
    {"baud -1 keeps its low 32 bits", "rtu_baud = -1", {{"rtu_baud", 4294967295u}}, ""},
    {"slave id 300 keeps its low byte", "slave_id = 300", {{"slave_id", 44}}, ""},
    {"stop bits 258 keep their low byte", "rtu_stop_bits = 258", {{"rtu_stop_bits", 2}}, ""},
    {"NULL optional columns are none",
     "tcp_ip = NULL, tcp_port = NULL, rtu_port = NULL, rtu_baud = NULL, rtu_parity = NULL, rtu_stop_bits = "
     "NULL",
     {{"tcp_ip", nullptr}, {"tcp_port", nullptr}, {"rtu_parity", nullptr}, {"rtu_stop_bits", nullptr}},
     ""},
    {"a tcp port that is not a number",
     "tcp_port = 'abc'",
     {},
     "Profile not found: Invalid column type Text at index: 4, name: tcp_port"},
    {"a real baud rate",
     "rtu_baud = 9600.5",
     {},
     "Profile not found: Invalid column type Real at index: 6, name: rtu_baud"},
    {"a blob parity",
     "rtu_parity = x'4e'",
     {},
     "Profile not found: Invalid column type Blob at index: 7, name: rtu_parity"},
    {"a name that is not UTF-8",
     "name = CAST(x'c3' AS TEXT)",
     {},
     "Profile not found: Conversion error from type Text at index: 1, name: name: invalid UTF-8"},
    {"registers are read before the other columns",
     "registers = x'5b5d', tcp_port = 'abc'",
     {},
     "Profile not found: Invalid column type Blob at index: 10, name: registers"},
};

void PrintTo(const ProfileRowCase& c, std::ostream* out) {
  *out << c.name;
}

class ProfileRowTest : public LibraryTest, public ::testing::WithParamInterface<ProfileRowCase> {};

TEST_P(ProfileRowTest, ListsAndLoadsAsTheColumnsAllow) {
  const auto& c = GetParam();
  // Two rows are needed: one to be altered and one that must stay listed whatever happens to the
  // other.
  ok("save_profile", {{"profile", tcp_profile("odd")}});
  ok("save_profile", {{"profile", tcp_profile("fine")}});
  // The serial columns get values first, because the saved profile leaves them null. Where the
  // case assigns the same column again, SQLite uses the rightmost assignment, so rtu_baud = 9600
  // followed by rtu_baud = -1 stores -1.
  sql("UPDATE profiles SET rtu_port = 'COM3', rtu_baud = 9600, rtu_parity = 'None', rtu_stop_bits = 1, " +
      c.assignments + " WHERE id = 'odd'");

  std::vector<std::string> listed;
  for (const auto& profile : ok("list_profiles"))
    listed.push_back(profile.at("id"));
  auto loaded = backend.call("load_profile", {{"id", "odd"}});
  if (!c.load_error.empty()) {
    // The same row is treated in two ways: the list leaves it out and still succeeds, while the
    // load reports why it cannot be read.
    EXPECT_EQ(listed, std::vector<std::string>{"fine"});
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), c.load_error);
    // There is no loaded value to look into after an error.
    return;
  }
  EXPECT_EQ(listed.size(), 2u);
  ASSERT_TRUE(loaded) << loaded.error();
  for (const auto& [key, value] : c.loaded_fields.items())
    EXPECT_EQ(loaded->at(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfileRowTest, ::testing::ValuesIn(kProfileRowCases), [](const auto& info) {
  std::string name;
  for (char ch : info.param.name)
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

}  // namespace
}  // namespace korvane::templates::testing
