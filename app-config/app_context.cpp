#include "app-config/app_context.hpp"

namespace korvane::app_config {

platform::AppContext build_app_context() {
  platform::AppContext context;
  context.product_name = "Korvane Diagnostics";
  context.version = "0.1.0";
  context.identifier = "nl.korvane.diagnostics";
  context.main_window = platform::WindowDefinition{
      .label = "main",
      .title = "Korvane Diagnostics",
      .url = "index.html",
      .width = 1280,
      .height = 800,
      .min_width = 1024,
      .min_height = 600,
      .resizable = true,
  };
  return context;
}

}  // namespace korvane::app_config
