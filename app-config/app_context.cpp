#include "app-config/app_context.hpp"

#include <cstddef>
#include <cstdint>

namespace korvane::app_config {
namespace {

constexpr int kIconSize = 32;

// The accent blue #3B82F6 as one solid, fully opaque square.
platform::WindowIcon solid_icon() {
  platform::WindowIcon icon{kIconSize, kIconSize, {}};
  icon.rgba.reserve(static_cast<std::size_t>(kIconSize) * kIconSize * 4);
  for (int pixel = 0; pixel < kIconSize * kIconSize; ++pixel) {
    icon.rgba.insert(icon.rgba.end(),
                     {std::uint8_t{59}, std::uint8_t{130}, std::uint8_t{246}, std::uint8_t{255}});
  }
  return icon;
}

}  // namespace

platform::AppContext build_app_context(platform::EmbeddedFiles embedded_files) {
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
      // The page's background (#262626, frontend/src/index.css); the start's end-to-end test holds the two
      // together.
      .background = {0x26, 0x26, 0x26},
  };
  context.window_icon = solid_icon();
  // Of the platform's operations the page uses exactly these two, ordered by key.
  context.main_window_permissions = {
      {std::string(platform::kListenOperation), "main"},
      {std::string(platform::kUnlistenOperation), "main"},
  };
  context.embedded_files = embedded_files;
  return context;
}

}  // namespace korvane::app_config
