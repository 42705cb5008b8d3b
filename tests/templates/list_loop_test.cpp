/*
 * Checks how the readers of the template and profile lists behave when their first step meets a
 * locked database. The fixture's side connection takes the lock, and a third connection that does
 * not wait runs the list. Each test reads once under the lock and once after it is released, so an
 * empty result can be told from an empty table.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>

#include "commands/device_templates/template_rows.hpp"
#include "commands/templates/profile_rows.hpp"
#include "library_fixture.hpp"

namespace korvane::templates::testing {
namespace {

// While another connection holds the file locked, the first step of a list fails; the list then ends
// there, empty, without an error.
class BusyListTest : public LibraryTest {
 public:
  // The base class is complete by now, so the backend and its database file exist.
  BusyListTest() : impatient(open_impatient()) {}

  db::Database open_impatient() {
    // A timeout of 0 makes a locked file fail at once; with a longer one the read would wait for a
    // lock that this same thread releases only later.
    auto db = db::Database::open(backend.data_dir() / "diagnostics.db", SQLITE_OPEN_READWRITE,
                                 std::chrono::milliseconds(0));
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }

  db::Database impatient;
};

TEST_F(BusyListTest, ALockedFileEndsTheTemplateListQuietly) {
  // Prepared before the lock is taken, because preparing on a new connection has to read the
  // schema and would fail itself.
  auto statement = impatient.prepare(
      "SELECT id, manufacturer, model, description, category, registers, tags, source FROM device_templates");
  ASSERT_TRUE(statement) << statement.error();
  sql("BEGIN EXCLUSIVE");
  EXPECT_TRUE(device_templates::read_template_summaries(*statement).empty());
  sql("COMMIT");
  auto again = impatient.prepare(
      "SELECT id, manufacturer, model, description, category, registers, tags, source FROM device_templates");
  ASSERT_TRUE(again) << again.error();
  // This test stores no templates, so the five rows are there from the backend's set-up.
  EXPECT_EQ(device_templates::read_template_summaries(*again).size(), 5u);
}

TEST_F(BusyListTest, ALockedFileEndsTheProfileListQuietly) {
  // The row makes the empty list below meaningful: without it the table would have nothing to
  // show.
  ok("save_profile",
     {{"profile", {{"name", "P"}, {"conn_type", "tcp"}, {"slave_id", 1}, {"registers", Json::array()}}}});
  constexpr const char* kList =
      "SELECT id, name, conn_type, tcp_ip, tcp_port, rtu_port, rtu_baud, rtu_parity, rtu_stop_bits, "
      "slave_id, "
      "registers FROM profiles ORDER BY name";
  auto statement = impatient.prepare(kList);
  ASSERT_TRUE(statement) << statement.error();
  sql("BEGIN EXCLUSIVE");
  EXPECT_TRUE(read_profiles(*statement).empty());
  sql("COMMIT");
  auto again = impatient.prepare(kList);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(read_profiles(*again).size(), 1u);
}

}  // namespace
}  // namespace korvane::templates::testing
