#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app-config/embedded_files.hpp"

namespace korvane::testing {
namespace {

TEST(FrontEndFiles, TheProgramCarriesEveryFileOfTheBuildDecodedUnchanged) {
  std::set<std::string> keys;
  for (const auto& file : app_config::embedded_files()) {
    keys.emplace(file.key);
    std::ifstream in(std::string(DIST_DIR) + std::string(file.key), std::ios::binary);
    ASSERT_TRUE(in) << file.key;
    const std::string built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = platform::decode_embedded_file(file);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_TRUE(*decoded == built) << file.key << ": " << decoded->size() << " bytes decoded, "
                                   << built.size() << " built";
    // Font files come compressed already, and a stream of a few dozen bytes has nothing to gain.
    if (!file.key.ends_with(".woff2") && built.size() > 1024)
      EXPECT_LT(file.stored.size(), built.size()) << file.key;
  }
  std::set<std::string> built_files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DIST_DIR)) {
    if (entry.is_regular_file())
      built_files.emplace("/" + entry.path().lexically_relative(DIST_DIR).generic_string());
  }
  EXPECT_EQ(keys, built_files);
  for (const auto* entry : {"/index.html", "/assets/index-CiqYK5XC.js", "/assets/index-DvwnPln9.css"})
    EXPECT_TRUE(keys.contains(entry)) << entry;
}

}  // namespace
}  // namespace korvane::testing
