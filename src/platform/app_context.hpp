#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/embedded_files.hpp"
#include "platform/permissions.hpp"

namespace korvane::platform {

// An opaque colour of 8 bits a channel.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

struct WindowDefinition {
  std::string label;
  std::string title;
  // The page the web view loads, relative to the app's own origin.
  std::string url;
  // Sizes of the area inside the window frame, in logical pixels.
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool resizable = true;
  // What the window and its web view show until the page paints: the page's own background.
  Rgb background;
};

// A window icon as raw pixels: rows from the top, 4 bytes a pixel in the order red, green, blue, alpha.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Everything fixed at build time that the platform needs to start the application.
struct AppContext {
  std::string product_name;
  std::string version;
  // Reverse-domain name; also the name of the application's data folder.
  std::string identifier;
  WindowDefinition main_window;
  WindowIcon window_icon;
  // Which platform operations the page of each window may call; the commands need no grant.
  std::vector<PermissionGrant> main_window_permissions;
  EmbeddedFiles embedded_files;
};

}  // namespace korvane::platform
