/*
 * Builds the greeting by plain concatenation; an empty name gives "Hello, !" at the front.
 */
#include "app/lib.hpp"

namespace korvane::app {

std::string greet(const std::string& name) { return "Hello, " + name + "! Welcome to Korvane Diagnostics."; }

}  // namespace korvane::app
