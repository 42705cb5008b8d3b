#include "platform/window/main_window.hpp"

namespace korvane::platform::window {
namespace {

GdkPixbuf* pixbuf_of(const WindowIcon& icon) {
  GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
  g_bytes_unref(pixels);
  return pixbuf;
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
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(GTK_WIDGET(window));
  return window;
}

}  // namespace korvane::platform::window
