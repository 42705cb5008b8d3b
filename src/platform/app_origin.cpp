#include "platform/app_origin.hpp"

#include <glib.h>

namespace korvane::platform {

std::string app_url(std::string_view path) {
  return std::string(kAppScheme) + "://" + std::string(kAppHost) + "/" + std::string(path);
}

bool is_app_origin(std::string_view uri) {
  GUri* parsed = g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (parsed == nullptr) return false;
  const char* scheme = g_uri_get_scheme(parsed);
  const char* host = g_uri_get_host(parsed);
  bool same = scheme != nullptr && host != nullptr && scheme == kAppScheme && host == kAppHost &&
              g_uri_get_port(parsed) == -1 && g_uri_get_userinfo(parsed) == nullptr;
  g_uri_unref(parsed);
  return same;
}

}  // namespace korvane::platform
