#pragma once

#include <string>

namespace korvane::platform {

struct WindowDefinition {
  std::string label;
  std::string title;
  // The page the web view loads, relative to the app's own origin.
  std::string url;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool resizable = true;
};

// Everything fixed at build time that the platform needs to start the application.
struct AppContext {
  std::string product_name;
  std::string version;
  // Reverse-domain name; also the name of the application's data folder.
  std::string identifier;
  WindowDefinition main_window;
};

}  // namespace korvane::platform
