#include "platform/window/main_window.hpp"

#include <string>

namespace korvane::platform::window {
namespace {

GdkPixbuf* pixbuf_of(const WindowIcon& icon) {
  GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
  g_bytes_unref(pixels);
  return pixbuf;
}

GdkRGBA rgba_of(const Rgb& colour) {
  constexpr double kFull = 255.0;
  return {colour.red / kFull, colour.green / kFull, colour.blue / kFull, 1.0};
}

// Until the page paints, three backgrounds show in turn: the X window's own, which the server fills in as the
// window maps (black), the theme's window background that GTK draws (light grey) and the web view's (white).
// All three take the page's colour, so the start shows no flash.
void paint_background(GtkWindow* window, WebKitWebView* view, const Rgb& colour) {
  const GdkRGBA rgba = rgba_of(colour);
  webkit_web_view_set_background_color(view, &rgba);

  gchar* css_colour = gdk_rgba_to_string(&rgba);
  const std::string css = std::string("window { background-color: ") + css_colour + "; }";
  g_free(css_colour);
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                 GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);

  // GTK 3 has no other way to the colour that the server fills in; it needs the window realized, not mapped.
  gtk_widget_realize(GTK_WIDGET(window));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_set_background_rgba(gtk_widget_get_window(GTK_WIDGET(window)), &rgba);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

GtkWindow* create_main_window(const WindowDefinition& definition, const WindowIcon& icon,
                              WebKitWebView* view) {
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, definition.title.c_str());
  gtk_window_set_default_size(window, definition.width, definition.height);
  gtk_window_set_resizable(window, definition.resizable);
  // The minimum belongs to the area inside the frame, which the web view fills.
  gtk_widget_set_size_request(GTK_WIDGET(view), definition.min_width, definition.min_height);
  GdkPixbuf* pixbuf = pixbuf_of(icon);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
  paint_background(window, view, definition.background);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(GTK_WIDGET(window));
  return window;
}

}  // namespace korvane::platform::window
