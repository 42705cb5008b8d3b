/*
 * Runs the profile commands against the `profiles` table and hands failures back as text in the
 * Result. Listing and deleting run their own SQL under the lock they take here. Saving, loading,
 * importing and exporting go through store_profile and fetch_profile, which take that lock
 * themselves.
 */
#include "commands/templates/profile_commands.hpp"

#include <string_view>
#include <utility>

#include "commands/templates/profile_rows.hpp"
#include "commands/templates/profile_store.hpp"
#include "db/db_error.hpp"
#include "db/run_statement.hpp"
#include "util/new_id.hpp"

namespace korvane::templates {
namespace {

// profile_from_row reads these columns by position, from id at 0 to registers at 10, so a change
// of order here must be made there and in kFetch too.
constexpr std::string_view kList =
    "SELECT id, name, conn_type, tcp_ip, tcp_port, rtu_port, rtu_baud, rtu_parity, rtu_stop_bits, slave_id, "
    "registers FROM profiles ORDER BY name";

constexpr std::string_view kDelete = "DELETE FROM profiles WHERE id = ?1";

}  // namespace

Result<std::vector<ConnectionProfile>> list_profiles(db::DbStateLock& db_state) {
  auto state = db_state.lock();
  auto statement = state->db.prepare(kList);
  if (!statement) return Err(db::db_error(statement.error()));
  // `state` still holds the lock while the rows are stepped, and `statement`, declared after it,
  // is finalised before the lock goes.
  return read_profiles(*statement);
}

Result<std::string> save_profile(ConnectionProfile profile, db::DbStateLock& db_state) {
  return store_profile(db_state, std::move(profile));
}

Result<ConnectionProfile> load_profile(const std::string& id, db::DbStateLock& db_state) {
  return fetch_profile(db_state, id);
}

Status<> delete_profile(const std::string& id, db::DbStateLock& db_state) {
  // The temporary guard lives to the end of this full expression, so the lock covers preparing,
  // binding and running the DELETE.
  auto deleted = db::run_statement(db_state.lock()->db, kDelete, id);
  if (!deleted) return Err(db::db_error(deleted.error()));
  return ok();
}

Result<std::string> import_profile(const std::string& json, db::DbStateLock& db_state) {
  auto read = parse_profile_json(json);
  if (!read) return Err("Invalid JSON: " + read.error());
  // Without a new id, the INSERT OR REPLACE behind store_profile could overwrite the row that the
  // text was once exported from.
  read->id = new_id();
  return store_profile(db_state, std::move(*read));
}

Result<std::string> export_profile(const std::string& id, db::DbStateLock& db_state) {
  auto fetched = fetch_profile(db_state, id);
  if (!fetched) return Err(fetched.take_error());
  return profile_to_pretty_json(*fetched);
}

}  // namespace korvane::templates
