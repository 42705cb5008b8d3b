#include "platform/embedded_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korvane::testing {

// Generated from fixtures/site by the build's embedding step, as the front end is.
platform::EmbeddedFiles fixture_site();

namespace {

using platform::EmbeddedFile;

std::string fixture_file(std::string_view key) {
  std::ifstream in(std::string(FIXTURE_SITE_DIR) + std::string(key), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EmbeddedFiles, EveryStoredStreamDecodesToExactlyTheFileItWasMadeFrom) {
  ASSERT_EQ(fixture_site().size(), 5u);
  for (const EmbeddedFile& file : fixture_site()) {
    auto decoded = platform::decode_embedded_file(file);
    ASSERT_TRUE(decoded) << file.key << ": " << decoded.error();
    EXPECT_EQ(*decoded, fixture_file(file.key)) << file.key;
    EXPECT_EQ(decoded->size(), file.size) << file.key;
  }
}

TEST(EmbeddedFiles, APathGetsItsOwnFileElseTheFirstFallbackThatExists) {
  struct Case {
    std::string_view path;
    std::string_view served;
  };
  const Case cases[] = {
      {"/assets/app.js", "/assets/app.js"}, {"/index.html", "/index.html"},    {"/about", "/about.html"},
      {"/guide", "/guide/index.html"},      {"/guide/", "/index.html"},        {"/", "/index.html"},
      {"/favicon.ico", "/index.html"},      {"/ASSETS/APP.JS", "/index.html"}, {"", "/index.html"},
  };
  for (const auto& [path, served] : cases) {
    const EmbeddedFile* file = platform::find_embedded_file(fixture_site(), path);
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(file->key, served) << path;
  }
}

TEST(EmbeddedFiles, WithoutAPageAnUnknownPathFindsNothing) {
  std::vector<EmbeddedFile> without_page;
  for (const auto& file : fixture_site()) {
    if (file.key != "/index.html") without_page.push_back(file);
  }
  EXPECT_EQ(platform::find_embedded_file(without_page, "/missing.js"), nullptr);
  EXPECT_EQ(platform::find_embedded_file(without_page, "/"), nullptr);
}

TEST(EmbeddedFiles, AStreamThatDoesNotDecodeToItsSizeIsAnError) {
  const EmbeddedFile& page = *platform::find_embedded_file(fixture_site(), "/index.html");
  const EmbeddedFile cases[] = {
      {page.key, page.stored.first(page.stored.size() / 2), page.size},
      {page.key, page.stored, page.size - 1},
      {page.key, page.stored, page.size + 1},
  };
  for (const auto& damaged : cases) {
    auto decoded = platform::decode_embedded_file(damaged);
    ASSERT_FALSE(decoded) << "size " << damaged.size << ", " << damaged.stored.size() << " stored bytes";
    EXPECT_NE(decoded.error().find("/index.html"), std::string::npos) << decoded.error();
  }
}

TEST(EmbeddedFiles, ContentTypesFollowTheExtension) {
  // A script module is only run when served as JavaScript.
  EXPECT_EQ(platform::content_type_of("/assets/index-CiqYK5XC.js"), "text/javascript");
  EXPECT_EQ(platform::content_type_of("/assets/index-DvwnPln9.css"), "text/css");
  EXPECT_EQ(platform::content_type_of("/index.html"), "text/html");
  EXPECT_EQ(platform::content_type_of("/fonts/inter.woff2"), "font/woff2");
  EXPECT_EQ(platform::content_type_of("/LICENSE"), "application/octet-stream");
  EXPECT_EQ(platform::content_type_of("/archive.js.map"), "application/octet-stream");
}

}  // namespace
}  // namespace korvane::testing
