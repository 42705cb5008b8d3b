/*
 * Exercises the database setup on real SQLite files: the schema of a first start, a second start
 * over existing rows, a command sent while setup is under way, and what happens when a file,
 * folder or other object is in the way. Each test starts from a Backend; where it needs a database
 * of its own, it adds a suffix to the Backend's identifier and gives that to another App. Schemas
 * are compared as the SQL text in sqlite_master, so even a changed space in a CREATE statement
 * fails them.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "app/lib.hpp"
#include "backend.hpp"

namespace korvane {
namespace {

using testing::Backend;
using testing::Json;

struct Column {
  std::string name;
  std::string declaration;
};

// The stored CREATE statement of an object, as SQLite keeps it.
std::string stored_sql(db::Database& db, const std::string& name) {
  auto statement = db.prepare("SELECT sql FROM sqlite_master WHERE name = ?1");
  EXPECT_TRUE(statement.ok());
  EXPECT_TRUE(statement->bind(1, name).ok());
  // A missing object or a failed step gives empty text, which equals none of the expected
  // statements.
  auto row = statement->step();
  if (!row.ok() || !*row) return "";
  return *statement->text(0);
}

// Opens without SQLITE_OPEN_CREATE, so a file that setup did not make is an error here and not a
// new, empty database.
db::Database open_file(const std::filesystem::path& path) {
  auto db = db::Database::open(path, SQLITE_OPEN_READWRITE, std::chrono::milliseconds(1000));
  EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error());
  return std::move(*db);
}

// SQLite normalises the start of a stored statement and keeps the rest as written, so an IF NOT
// EXISTS in the setup code would not show in these texts.
const std::map<std::string, std::string> kExpectedTables = {
    {"log_sessions",
     "CREATE TABLE log_sessions (id TEXT PRIMARY KEY, name TEXT NOT NULL, start_time INTEGER NOT NULL, "
     "end_time INTEGER, connection_info TEXT NOT NULL)"},
    {"log_data",
     "CREATE TABLE log_data (session_id TEXT NOT NULL, timestamp INTEGER NOT NULL, address INTEGER NOT NULL, "
     "fc INTEGER NOT NULL, raw_value INTEGER NOT NULL, interpreted_value REAL NOT NULL, label TEXT NOT "
     "NULL)"},
    {"profiles",
     "CREATE TABLE profiles (id TEXT PRIMARY KEY, name TEXT NOT NULL, conn_type TEXT NOT NULL, tcp_ip TEXT, "
     "tcp_port INTEGER, rtu_port TEXT, rtu_baud INTEGER, rtu_parity TEXT, rtu_stop_bits INTEGER, "
     "slave_id INTEGER NOT NULL, registers TEXT NOT NULL)"},
    {"device_templates",
     "CREATE TABLE device_templates (id TEXT PRIMARY KEY, manufacturer TEXT NOT NULL, model TEXT NOT NULL, "
     "description TEXT NOT NULL DEFAULT '', category TEXT NOT NULL DEFAULT '', protocol TEXT NOT NULL "
     "DEFAULT "
     "'rtu', default_baud INTEGER NOT NULL DEFAULT 9600, default_parity TEXT NOT NULL DEFAULT 'N', "
     "default_slave_id INTEGER NOT NULL DEFAULT 1, registers TEXT NOT NULL DEFAULT '[]', tags TEXT NOT NULL "
     "DEFAULT '[]', source TEXT NOT NULL DEFAULT 'user', version TEXT NOT NULL DEFAULT '1.0')"},
    {"idx_log_data_session", "CREATE INDEX idx_log_data_session ON log_data(session_id)"},
    {"idx_log_data_ts", "CREATE INDEX idx_log_data_ts ON log_data(session_id, timestamp)"},
};

std::map<std::string, std::string> schema_objects(db::Database& db) {
  std::map<std::string, std::string> objects;
  // Leaves out SQLite's internal objects, such as the automatic indexes behind the TEXT primary
  // keys, whose sql is NULL and could not be read as text.
  auto statement = db.prepare("SELECT name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'");
  EXPECT_TRUE(statement.ok());
  while (*statement->step())
    objects[*statement->text(0)] = *statement->text(1);
  return objects;
}

TEST(DatabaseSetup, FirstStartCreatesFolderWithParentsFileTablesAndIndexes) {
  Backend backend;
  auto file = backend.data_dir() / "diagnostics.db";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  auto db = open_file(file);
  // Comparing whole maps also fails on a table or index that is not expected.
  EXPECT_EQ(schema_objects(db), kExpectedTables);
}

TEST(DatabaseSetup, SecondStartChangesNothingAndKeepsEveryRow) {
  Backend first;
  auto file = first.data_dir() / "diagnostics.db";
  {
    // The inner scope closes this connection before the second start opens the file.
    auto db = open_file(file);
    ASSERT_TRUE(
        db.execute_batch("INSERT INTO log_sessions VALUES ('s1', 'Run', 1, NULL, 'tcp');"
                         "INSERT INTO log_data VALUES ('s1', 1, 0, 3, 7, 7.0, 'x');"
                         "INSERT INTO profiles VALUES ('p1', 'P', 'tcp', '127.0.0.1', 502, NULL, NULL, "
                         "NULL, NULL, 1, '[]');"
                         "INSERT INTO device_templates (id, manufacturer, model) VALUES ('t1', 'M', 'X');")
            .ok());
  }
  // An App with the same identifier finds the same data folder, so this acts as a restart although
  // the first Backend is still alive.
  platform::App again;
  again.set_identifier(first.app().identifier());
  auto reopened = app::init_database(again);
  ASSERT_TRUE(reopened.ok()) << reopened.error();
  ASSERT_TRUE(app::init_templates_table(*reopened).ok());

  EXPECT_EQ(schema_objects(*reopened), kExpectedTables);
  auto count = [&](const std::string& query) {
    auto statement = reopened->prepare(query);
    // The step belongs to the expectation: it fetches the row that the next line reads.
    EXPECT_TRUE(statement.ok() && *statement->step()) << query;
    return *statement->integer(0);
  };
  for (const char* table : {"log_sessions", "log_data", "profiles"}) {
    EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 1) << table;
  }
  // The insert gave only id, manufacturer and model, so 'user' comes from the column's default.
  // Selecting by id keeps templates from elsewhere out of the count.
  EXPECT_EQ(count("SELECT COUNT(*) FROM device_templates WHERE id = 't1' AND source = 'user'"), 1);
}

TEST(DatabaseSetup, ACommandSentWhileTheDatabaseIsSetUpBesideTheWindowWaitsForItAndAnswers) {
  Backend backend;
  // As the program holds it, for the whole run: tasks may outlive the test.
  static auto* const app = new platform::App();
  // A different identifier keeps this App's database apart from the one the Backend set up.
  app->set_identifier(backend.app().identifier() + "-beside");
  app::register_startup_states(*app);
  app::start_setup_application(*app);
  // Shared with the callback, which may still run after a timed-out wait has ended the test.
  auto answer = std::make_shared<std::promise<platform::CommandResult>>();
  auto answered = answer->get_future();
  // Sent without waiting for the setup started above, so the command may arrive before the tables
  // exist.
  platform::invoke_command(*app, app::dispatch_command,
                           {"list_profiles", Json::object(),
                            [answer](const platform::CommandResult& result) { answer->set_value(result); }});
  ASSERT_EQ(answered.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  auto result = answered.get();
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), Json::array());
}

// Points app_ at a folder beside the Backend's. The identifier and the path get the same suffix,
// so what a test puts in folder_ is what init_database meets; a test must therefore prepare the
// folder before that call.
class DatabaseFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.set_identifier(backend_.app().identifier() + "-other");
    folder_ = backend_.data_dir().string() + "-other";
  }
  Backend backend_;
  platform::App app_;
  std::filesystem::path folder_;
};

TEST_F(DatabaseFailure, AFileThatIsNoDatabaseFailsTheSchema) {
  std::filesystem::create_directories(folder_);
  // SQLite does not read the header when it opens a file, so these bytes are noticed only at the
  // first statement, and the error speaks of tables and not of opening. The temporary stream
  // closes at the end of this statement, which writes the bytes out in time.
  std::ofstream(folder_ / "diagnostics.db") << std::string(4096, 'x');
  auto db = app::init_database(app_);
  ASSERT_FALSE(db.ok());
  EXPECT_EQ(db.error(), "Failed to create tables: file is not a database");
}

TEST_F(DatabaseFailure, AFolderInPlaceOfTheFileFailsToOpen) {
  std::filesystem::create_directories(folder_ / "diagnostics.db");
  auto db = app::init_database(app_);
  ASSERT_FALSE(db.ok());
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(db.error().rfind("Failed to open database: ", 0), 0u) << db.error();
}

TEST_F(DatabaseFailure, AFileInPlaceOfTheFolderFailsToCreateIt) {
  // Only the parent is made, so that a plain file can take the folder's own name.
  std::filesystem::create_directories(folder_.parent_path());
  std::ofstream(folder_) << "in the way";
  auto db = app::init_database(app_);
  ASSERT_FALSE(db.ok());
  EXPECT_EQ(db.error().rfind("Failed to create app dir: ", 0), 0u) << db.error();
}

TEST_F(DatabaseFailure, ATableWithOtherColumnsIsLeftAsItIs) {
  std::filesystem::create_directories(folder_);
  {
    // SQLITE_OPEN_CREATE is needed here, unlike in open_file, because the file does not exist yet.
    auto db = db::Database::open(folder_ / "diagnostics.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 std::chrono::milliseconds(1000));
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(db->execute_batch("CREATE TABLE profiles (only_column TEXT);").ok());
  }
  auto db = app::init_database(app_);
  ASSERT_TRUE(db.ok()) << db.error();
  EXPECT_EQ(stored_sql(*db, "profiles"), "CREATE TABLE profiles (only_column TEXT)");
  // The missing tables are still created beside the one that was kept.
  EXPECT_EQ(stored_sql(*db, "log_sessions"), kExpectedTables.at("log_sessions"));
}

TEST_F(DatabaseFailure, ATemplatesTableThatCannotBeCreatedIsADbError) {
  std::filesystem::create_directories(folder_);
  auto db = app::init_database(app_);
  ASSERT_TRUE(db.ok());
  // Tables and indexes share one set of names in SQLite, so this index blocks the table. IF NOT
  // EXISTS would pass over an existing table, but not over an index of that name. The statement
  // can succeed only because init_database leaves the templates table to init_templates_table.
  ASSERT_TRUE(db->execute_batch("CREATE INDEX device_templates ON log_data(label);").ok());
  auto created = app::init_templates_table(*db);
  ASSERT_FALSE(created.ok());
  EXPECT_EQ(created.error().rfind("DB error: ", 0), 0u) << created.error();
}

}  // namespace
}  // namespace korvane
