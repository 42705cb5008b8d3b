#include "app-config/app_context.hpp"

#include <gtest/gtest.h>

#include "platform/permissions.hpp"

namespace korvane::testing {
namespace {

TEST(AppContext, TheWindowIconIsTheSolidAccentBlueSquareAsRawPixels) {
  const auto icon = app_config::build_app_context({}).window_icon;
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  for (std::size_t at = 0; at < icon.rgba.size(); at += 4) {
    ASSERT_EQ(icon.rgba[at], 59) << "pixel " << at / 4;
    ASSERT_EQ(icon.rgba[at + 1], 130) << "pixel " << at / 4;
    ASSERT_EQ(icon.rgba[at + 2], 246) << "pixel " << at / 4;
    ASSERT_EQ(icon.rgba[at + 3], 255) << "pixel " << at / 4;
  }
}

TEST(AppContext, ThePageOfMainMayCallOnlySubscribingAndUnsubscribing) {
  const auto grants = app_config::build_app_context({}).main_window_permissions;
  EXPECT_TRUE(platform::is_granted(grants, "main", "plugin:event|listen"));
  EXPECT_TRUE(platform::is_granted(grants, "main", "plugin:event|unlisten"));
  for (const char* operation : {"plugin:event|emit", "plugin:window|set_title", "plugin:app|version",
                                "plugin:opener|open_url", "plugin:event|listen "}) {
    EXPECT_FALSE(platform::is_granted(grants, "main", operation)) << operation;
  }
  EXPECT_FALSE(platform::is_granted(grants, "Main", "plugin:event|listen"));
  EXPECT_FALSE(platform::is_granted(grants, "other", "plugin:event|listen"));
}

}  // namespace
}  // namespace korvane::testing
