/*
 * Words the error texts that the argument and state takers of call_with return.
 */
#include "platform/command_args.hpp"

namespace korvane::platform {

std::string missing_key_text(std::string_view command, std::string_view key) {
  // For command `open` and key `id` the text reads: invalid args `id` for command `open`: command
  // open missing required key id.
  return invalid_arg_text(command, key,
                          "command " + std::string(command) + " missing required key " + std::string(key));
}

std::string invalid_arg_text(std::string_view command, std::string_view key, std::string_view cause) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(cause);
}

std::string state_not_managed_text(std::string_view command, std::string_view parameter) {
  return "state not managed for field `" + std::string(parameter) + "` on command `" + std::string(command) +
         "`; it must be registered before the command runs";
}

}  // namespace korvane::platform
