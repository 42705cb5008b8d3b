#pragma once

#include <functional>
#include <string>

#include "json/value.hpp"

#include "util/result.hpp"

namespace korvane::platform {

class App;
using Json = json::Json;

// A command's outcome: its value as JSON (null when it returns nothing) or one error text.
using CommandResult = Result<Json, std::string>;

// Carries exactly one answer back to the caller.
using Reply = std::function<void(CommandResult)>;

struct Request {
  std::string command;
  Json args;
  Reply reply;
};

// Takes the request when it knows the command's name and answers it, now or later; returns false, leaving the
// request untouched, for a name it does not handle.
using Dispatcher = std::function<bool(App&, Request&)>;

// The channel's way into the backend: dispatches and answers names that the dispatcher does not handle.
void invoke_command(App& app, const Dispatcher& dispatcher, Request request);

std::string command_not_found_text(std::string_view command);

}  // namespace korvane::platform
