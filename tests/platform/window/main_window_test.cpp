#include "platform/window/main_window.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app-config/app_context.hpp"
#include "page_harness.hpp"

namespace korvane::testing {
namespace {

struct Allocation {
  int width;
  int height;
  friend bool operator==(const Allocation&, const Allocation&) = default;
};

std::ostream& operator<<(std::ostream& out, const Allocation& size) {
  return out << size.width << " x " << size.height;
}

Allocation allocation_of(GtkWidget* widget) {
  return {gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
}

TEST(MainWindow, OpensWithTheDefinitionsTitleIconAndInnerSizeAndKeepsItsMinimum) {
  if (!have_display()) GTEST_SKIP() << "no display";
  const auto context = app_config::build_app_context(test_page());
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  GtkWindow* window = platform::window::create_main_window(context.main_window, context.window_icon, view);
  GtkWidget* inner = GTK_WIDGET(view);

  EXPECT_STREQ(gtk_window_get_title(window), "Korvane Diagnostics");
  EXPECT_TRUE(gtk_window_get_resizable(window));
  GdkPixbuf* icon = gtk_window_get_icon(window);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 32);
  EXPECT_EQ(gdk_pixbuf_get_height(icon), 32);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));
  const guint8* pixels = gdk_pixbuf_read_pixels(icon);
  const auto length = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(icon)) * 32;
  ASSERT_EQ(length, 4096u);
  EXPECT_EQ(std::vector<guint8>(pixels, pixels + length), context.window_icon.rgba);

  ASSERT_TRUE(spin_until([&] {
    return allocation_of(inner) == Allocation{1280, 800};
  })) << allocation_of(inner);

  gtk_window_resize(window, 400, 300);
  spin_for(std::chrono::milliseconds(300));
  EXPECT_EQ(allocation_of(inner), (Allocation{1024, 600}));

  gtk_window_resize(window, 1500, 1000);
  EXPECT_TRUE(spin_until([&] {
    return allocation_of(inner) == Allocation{1500, 1000};
  })) << allocation_of(inner);
  gtk_widget_destroy(GTK_WIDGET(window));
}

bool same_colour(const GdkRGBA& shown, const platform::Rgb& colour) {
  const auto channel = [](double value) { return std::lround(value * 255.0); };
  return shown.alpha == 1.0 && channel(shown.red) == colour.red && channel(shown.green) == colour.green &&
         channel(shown.blue) == colour.blue;
}

std::string text_of(const GdkRGBA& colour) {
  gchar* text = gdk_rgba_to_string(&colour);
  std::string copy = text;
  g_free(text);
  return copy;
}

TEST(MainWindow, TheWindowAndItsWebViewTakeTheDefinitionsBackgroundBeforeTheFirstLoad) {
  if (!have_display()) GTEST_SKIP() << "no display";
  const auto context = app_config::build_app_context(test_page());
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  GtkWindow* window = platform::window::create_main_window(context.main_window, context.window_icon, view);

  GdkRGBA shown;
  webkit_web_view_get_background_color(view, &shown);
  EXPECT_TRUE(same_colour(shown, context.main_window.background)) << "web view: " << text_of(shown);
  GdkRGBA* drawn = nullptr;
  gtk_style_context_get(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STATE_FLAG_NORMAL,
                        GTK_STYLE_PROPERTY_BACKGROUND_COLOR, &drawn, nullptr);
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(same_colour(*drawn, context.main_window.background)) << "window: " << text_of(*drawn);
  gdk_rgba_free(drawn);
  gtk_widget_destroy(GTK_WIDGET(window));
}

}  // namespace
}  // namespace korvane::testing
