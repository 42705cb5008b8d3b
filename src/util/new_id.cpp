/*
 * Formats a random UUID from libuuid in a stack buffer.
 */
#include "util/new_id.hpp"

#include <uuid/uuid.h>

namespace korvane {

std::string new_id() {
  uuid_t uuid;
  uuid_generate_random(uuid);
  // Room for 36 characters and the closing NUL.
  char text[UUID_STR_LEN];
  uuid_unparse_lower(uuid, text);
  return text;
}

}  // namespace korvane
