/*
 * Reads and writes single profiles by id, taking the connection lock for each call. fetch_profile
 * prepares its query and leaves binding, stepping and decoding to read_profile. store_profile
 * settles the id and the register text first, then locks and writes the whole row in one
 * statement.
 */
#include "commands/templates/profile_store.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "commands/templates/profile_rows.hpp"
#include "db/db_error.hpp"
#include "db/run_statement.hpp"
#include "util/new_id.hpp"

namespace korvane::templates {
namespace {

// Same column order as the list query, since profile_from_row decodes both by index.
constexpr std::string_view kFetch =
    "SELECT id, name, conn_type, tcp_ip, tcp_port, rtu_port, rtu_baud, rtu_parity, rtu_stop_bits, slave_id, "
    "registers FROM profiles WHERE id = ?1";

constexpr std::string_view kStore =
    "INSERT OR REPLACE INTO profiles (id, name, conn_type, tcp_ip, tcp_port, rtu_port, rtu_baud, rtu_parity, "
    "rtu_stop_bits, slave_id, registers) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";

// Statement::bind has overloads for std::int64_t and double, and any other integer type converts
// equally well to both, which makes the call ambiguous. Widening picks the integer one and keeps
// an absent value absent, so it is bound as NULL.
template <typename Integer>
std::optional<std::int64_t> widened(const std::optional<Integer>& value) {
  if (!value) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

}  // namespace

Result<ConnectionProfile> fetch_profile(db::DbStateLock& db_state, const std::string& id) {
  auto state = db_state.lock();
  auto statement = state->db.prepare(kFetch);
  if (!statement) return Err(db::db_error(statement.error()));
  auto read = read_profile(*statement, id);
  // A missing row therefore reads "Profile not found: Query returned no rows", and a column of the
  // wrong type gets the same prefix.
  if (!read) return Err("Profile not found: " + read.error());
  return read;
}

Result<std::string> store_profile(db::DbStateLock& db_state, ConnectionProfile profile) {
  // The id is moved out of the profile here, so the code below must use `id` and not profile.id.
  std::string id = profile.id ? std::move(*profile.id) : new_id();
  // Writing the register list cannot fail, so there is no "JSON error" to give.
  std::string registers = logging::register_configs_to_json(profile.registers);
  auto state = db_state.lock();
  const ConnectionProfile& p = profile;
  // run_statement numbers the parameters by position, so these eleven arguments must stay in the
  // order of the column list in kStore.
  auto stored = db::run_statement(state->db, kStore, id, p.name, p.conn_type, p.tcp_ip, widened(p.tcp_port),
                                  p.rtu_port, widened(p.rtu_baud), p.rtu_parity, widened(p.rtu_stop_bits),
                                  static_cast<std::int64_t>(p.slave_id), registers);
  if (!stored) return Err(db::db_error(stored.error()));
  return id;
}

}  // namespace korvane::templates
