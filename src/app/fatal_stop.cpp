/*
 * Prints one line to standard error, with explicit lengths because a string_view need not end in a
 * zero byte, and flushes it before _exit, which runs no destructors or exit handlers.
 */
#include "app/fatal_stop.hpp"

#include <unistd.h>

#include <cstdio>

namespace korvane::app {

void fatal_stop(std::string_view text, std::string_view cause) {
  (void)std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(text.size()), text.data(),
                     static_cast<int>(cause.size()), cause.data());
  (void)std::fflush(stderr);
  _exit(101);
}

}  // namespace korvane::app
