/*
 * Answers web view requests for the app's scheme from the embedded files. Each request is checked
 * for its origin, looked up, decoded and finished with either one response or one error. The file
 * table reaches the handler through the pointer given at registration.
 */
#include "platform/window/app_scheme.hpp"

#include <string>

#include "platform/app_origin.hpp"

namespace korvane::platform::window {
namespace {

// Finishing the request does not take over the error, so it is freed here.
void fail(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& text) {
  GError* error = g_error_new_literal(G_IO_ERROR, code, text.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto* files = static_cast<const EmbeddedFiles*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!is_app_origin(uri)) {
    fail(request, G_IO_ERROR_PERMISSION_DENIED, std::string("not on the app's origin: ") + uri);
    return;
  }
  // The path may resolve to a file with another key, so the code below uses file->key and not the
  // requested path.
  const EmbeddedFile* file = find_embedded_file(*files, webkit_uri_scheme_request_get_path(request));
  if (file == nullptr) {
    fail(request, G_IO_ERROR_NOT_FOUND, std::string("no such file: ") + uri);
    return;
  }
  auto content = decode_embedded_file(*file);
  if (!content) {
    fail(request, G_IO_ERROR_INVALID_DATA, content.error());
    return;
  }
  // The text moves to the heap because WebKit may read the stream after this function has
  // returned. The GBytes owns it and deletes it when its last reference goes.
  auto* owned = new std::string(std::move(*content));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  // A request for "/about" served by "/index.html" is therefore sent as text/html. The std::string
  // supplies the terminating zero that a view need not have.
  webkit_uri_scheme_response_set_content_type(response, std::string(content_type_of(file->key)).c_str());
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These release only the references made here; the request and the stream hold their own for as
  // long as they need them.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void serve_app_scheme(WebKitWebContext* context, EmbeddedFiles files) {
  const std::string scheme(kAppScheme);
  // Only the span is copied to the heap, not the files it views. The context deletes that copy
  // through the last function.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, new EmbeddedFiles(files),
                                         [](gpointer data) { delete static_cast<EmbeddedFiles*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace korvane::platform::window
