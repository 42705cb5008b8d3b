/*
 * Finds a front-end file for a requested path, unpacks its Brotli stream into memory and names its
 * content type. The three steps are separate calls, linked by the EmbeddedFile that the lookup
 * returns. Lookup and type go by key alone; only decoding reads the stored bytes.
 */
#include "platform/embedded_files.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace korvane::platform {
namespace {

const EmbeddedFile* find_key(EmbeddedFiles files, std::string_view key) {
  auto it =
      std::find_if(files.begin(), files.end(), [key](const EmbeddedFile& file) { return file.key == key; });
  // Points into the caller's table, so it is valid as long as that table's elements are.
  return it == files.end() ? nullptr : &*it;
}

}  // namespace

const EmbeddedFile* find_embedded_file(EmbeddedFiles files, std::string_view path) {
  // For "/about" these are "/about", "/about.html", "/about/index.html" and "/index.html". The
  // last does not depend on the path, so an unknown path gets the start page if there is one.
  const std::string candidates[] = {std::string(path), std::string(path) + ".html",
                                    std::string(path) + "/index.html", "/index.html"};
  for (const auto& candidate : candidates) {
    if (const auto* file = find_key(files, candidate)) return file;
  }
  return nullptr;
}

Result<std::string> decode_embedded_file(const EmbeddedFile& file) {
  std::string content(file.size, '\0');
  std::size_t size = content.size();
  // `size` goes in as the buffer's capacity and comes back as the bytes written. A stream longer
  // than file.size does not fit and fails the status check; a shorter one succeeds and is caught
  // by the size comparison.
  auto status = BrotliDecoderDecompress(file.stored.size(), file.stored.data(), &size,
                                        reinterpret_cast<std::uint8_t*>(content.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS)
    return Err("the stored stream of " + std::string(file.key) + " is damaged");
  if (size != file.size) {
    return Err("the stored stream of " + std::string(file.key) + " decodes to " + std::to_string(size) +
               " bytes instead of " + std::to_string(file.size));
  }
  return content;
}

std::string_view content_type_of(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
  }};
  for (const auto& [extension, type] : kTypes) {
    // The comparison is case-sensitive: "/a.PNG" falls through to the general type.
    if (key.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

}  // namespace korvane::platform
