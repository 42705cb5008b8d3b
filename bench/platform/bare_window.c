/* The baseline of the startup benchmark: a bare GTK 3 + WebKitGTK 4.1 window of the program's size that loads
 * a one-line page with WebKit's default settings. Under WebKitWebDriver (--automation) the driver's session
 * takes this window's web view. With --pulse the page also holds one small icon that pulses as the program's
 * status icon does, and with --no-compositing WebKit renders without compositing, as the program sets it.
 *
 *   cc -O2 bare_window.c -o bare_window $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
 */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char one_line_page[] = "<!doctype html><p>Bare window</p>";

static const char pulse_page[] =
    "<!doctype html><style>@keyframes glow{0%,100%{opacity:1}50%{opacity:.5}}"
    "svg{animation:glow 2s ease-in-out infinite}</style><p>Bare window</p>"
    "<svg width=28 height=18><path d='M1 14 L6 14 L9 5 L12 14 L16 5 L19 14 L27 14' stroke='#22C55E' "
    "stroke-width=2 fill=none></path></svg>";

static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer view) {
  (void)session;
  return WEBKIT_WEB_VIEW(view);
}

static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                  gpointer view) {
  (void)context;
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), view);
}

int main(int argc, char** argv) {
  gboolean automation = FALSE;
  gboolean pulse = FALSE;
  gboolean compositing = TRUE;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--automation") == 0) automation = TRUE;
    if (strcmp(argv[i], "--pulse") == 0) pulse = TRUE;
    if (strcmp(argv[i], "--no-compositing") == 0) compositing = FALSE;
  }
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_new();
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "is-controlled-by-automation", automation, NULL));
  if (!compositing) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), view);
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare window");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), pulse ? pulse_page : one_line_page, "about:blank");
  gtk_main();
  return 0;
}
