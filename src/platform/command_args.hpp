/*
 * Turns a JSON argument object and the app's shared states into the typed parameters of a command
 * function. call_with asks each spec, an Arg, State or AppHandle, for its value through the common
 * shape of a `type` and a `take`, and runs the function only when all of them succeed. Whatever
 * the function returns is then brought to a CommandResult by to_command_result. A new kind of
 * parameter needs just another struct of that shape.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "json/value_reader.hpp"
#include "platform/app.hpp"
#include "platform/command.hpp"

namespace korvane::platform {

std::string missing_key_text(std::string_view command, std::string_view key);
std::string invalid_arg_text(std::string_view command, std::string_view key, std::string_view cause);
std::string state_not_managed_text(std::string_view command, std::string_view parameter);

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

// One argument taken from the request's object by its camelCase key.
template <typename T>
struct Arg {
  // A view, not a copy: the text it names must outlive the spec.
  std::string_view key;
  using type = T;

  Result<T> take(std::string_view command, const Json& args, App&) const {
    const Json* value = nullptr;
    // Arguments that are no object count as having no keys, so optional ones are still accepted.
    if (args.is_object()) {
      auto it = args.find(key);
      if (it != args.end()) value = &*it;
    }
    if (value == nullptr) {
      // Only an absent key gives the empty optional here; a key that is present, even with null,
      // goes on to read_value.
      if constexpr (is_optional<T>::value) {
        return T();
      } else {
        return Err(missing_key_text(command, key));
      }
    }
    auto converted = json::read_value<T>(*value);
    if (!converted) return Err(invalid_arg_text(command, key, converted.error()));
    return std::move(*converted);
  }
};

// A registered shared state, looked up by type; the parameter name appears only in the error text.
template <typename T>
struct State {
  std::string_view parameter;
  using type = std::shared_ptr<T>;

  Result<type> take(std::string_view command, const Json&, App& app) const {
    auto state = app.state<T>();
    if (!state) return Err(state_not_managed_text(command, parameter));
    return state;
  }
};

// The application handle itself, through which tasks emit events.
struct AppHandle {
  using type = std::reference_wrapper<App>;

  Result<type> take(std::string_view, const Json&, App& app) const { return std::ref(app); }
};

// For a CommandResult this non-template overload wins over an equally good template match, so the
// result passes through unwrapped.
inline CommandResult to_command_result(CommandResult result) { return result; }

template <typename T>
CommandResult to_command_result(Result<T> result) {
  if (!result) return Err(result.take_error());
  // A command without a value answers null.
  if constexpr (std::is_same_v<T, Unit>) {
    return Json(nullptr);
  } else {
    return Json(std::move(*result));
  }
}

// Takes the arguments and states in the given order, stops at the first that fails, then runs the command.
template <typename Fn, typename... Specs>
CommandResult call_with(std::string_view command, const Json& args, App& app, Fn&& fn, const Specs&... specs) {
  // Optional slots let values be filled one by one, so the parameter types need no default
  // constructor.
  std::tuple<std::optional<typename Specs::type>...> values;
  std::optional<std::string> failure;
  auto take_all = [&]<std::size_t... I>(std::index_sequence<I...>) {
    // With no specs the fold below is empty and this lambda has no use.
    [[maybe_unused]] auto take_one = [&](const auto& spec, auto& slot) {
      // The comma fold visits the specs left to right and cannot break off, so later ones return
      // here and the first failure is the one reported.
      if (failure) return;
      auto taken = spec.take(command, args, app);
      if (taken) {
        slot.emplace(std::move(*taken));
      } else {
        failure = taken.take_error();
      }
    };
    (take_one(specs, std::get<I>(values)), ...);
  };
  take_all(std::index_sequence_for<Specs...>{});
  if (failure) return Err(std::move(*failure));
  // Every slot is filled by now. Values are moved out, so the function owns its parameters.
  return std::apply([&](auto&... slot) { return to_command_result(fn(std::move(*slot)...)); }, values);
}

}  // namespace korvane::platform
