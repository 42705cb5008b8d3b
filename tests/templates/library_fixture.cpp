/*
 * Wraps backend commands and raw SQL so that an unexpected outcome fails the test with the command
 * or statement in the message. Commands run through the backend's own connection, while SQL runs
 * on a second one to the same file.
 */
#include "library_fixture.hpp"

#include <sqlite3.h>

#include <chrono>
#include <utility>

namespace korvane::templates::testing {
namespace {

db::Database open_side_connection(const std::filesystem::path& file) {
  auto db = db::Database::open(file, SQLITE_OPEN_READWRITE, std::chrono::milliseconds(5000));
  if (!db) throw std::runtime_error("cannot open the test database: " + db.error());
  return std::move(*db);
}

}  // namespace

// The backend is declared before the side connection and so is built first; the open flags do not
// create a missing file.
LibraryTest::LibraryTest() : side(open_side_connection(backend.data_dir() / "diagnostics.db")) {}

Json LibraryTest::ok(const std::string& command, const Json& args) {
  auto result = backend.call(command, args);
  EXPECT_TRUE(result) << command << " " << args.dump() << ": " << (result ? "" : result.error());
  // After a failure the test goes on with a null value, since EXPECT_TRUE does not return.
  return result ? *result : Json();
}

std::string LibraryTest::error(const std::string& command, const Json& args) {
  auto result = backend.call(command, args);
  EXPECT_FALSE(result) << command << " " << args.dump() << " answered " << (result ? result->dump() : "");
  return result ? std::string() : result.error();
}

void LibraryTest::sql(const std::string& statements) {
  auto done = side.execute_batch(statements);
  ASSERT_TRUE(done) << statements << ": " << done.error();
}

}  // namespace korvane::templates::testing
