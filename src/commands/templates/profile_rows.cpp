/*
 * Turns rows of `profiles` into ConnectionProfile values, for a whole list or for a single id.
 * Both paths end in profile_from_row, but they treat a bad row differently: the list leaves it
 * out, the single read returns its error.
 */
#include "commands/templates/profile_rows.hpp"

#include <string>
#include <utility>

#include "db/rows.hpp"

namespace korvane::templates {

Result<ConnectionProfile> profile_from_row(const db::Statement& row) {
  ConnectionProfile profile;
  db::ColumnReader read(row);
  std::string registers;
  read.text(10, registers);
  // A list that does not parse leaves the registers as they were constructed; a column that is not
  // text still fails the row through the reader's outcome.
  if (auto parsed = logging::parse_register_configs_json(registers)) profile.registers = std::move(*parsed);
  // Read into a plain string because profile.id is optional: the reader's optional overload would
  // accept a NULL id as none, this one makes it an error.
  std::string id;
  read.text(0, id);
  read.text(1, profile.name);
  read.text(2, profile.conn_type);
  read.text(3, profile.tcp_ip);
  read.integer(4, profile.tcp_port);
  read.text(5, profile.rtu_port);
  read.integer(6, profile.rtu_baud);
  read.text(7, profile.rtu_parity);
  read.integer(8, profile.rtu_stop_bits);
  read.integer(9, profile.slave_id);
  // The reads above report nothing themselves; the first failure is kept in the reader and
  // surfaces only here, before the profile is returned.
  auto outcome = read.outcome();
  if (!outcome) return Err(outcome.take_error());
  profile.id = std::move(id);
  return profile;
}

std::vector<ConnectionProfile> read_profiles(db::Statement& statement) {
  return db::collect_readable_rows(statement, profile_from_row);
}

Result<ConnectionProfile> read_profile(db::Statement& statement, std::string_view id) {
  auto first = db::step_to_first_row(statement, id);
  if (!first) return Err(first.take_error());
  return profile_from_row(statement);
}

}  // namespace korvane::templates
