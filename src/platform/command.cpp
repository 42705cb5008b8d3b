#include "platform/command.hpp"

#include <string_view>

namespace korvane::platform {

std::string command_not_found_text(std::string_view command) {
  return "command " + std::string(command) + " not found";
}

void invoke_command(App& app, const Dispatcher& dispatcher, Request request) {
  if (dispatcher(app, request)) return;
  request.reply(Err(command_not_found_text(request.command)));
}

}  // namespace korvane::platform
