#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app-config/embedded_files.hpp"

namespace korvane::testing {
namespace {

TEST(FrontEndFiles, TheProgramCarriesExactlyThePageScriptAndStylesheetOfTheBuildDecodedUnchanged) {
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
    EXPECT_LT(file.stored.size(), built.size()) << file.key;
  }
  EXPECT_EQ(keys, (std::set<std::string>{"/index.html", "/assets/index-CiqYK5XC.js",
                                         "/assets/index-DvwnPln9.css"}));
}

}  // namespace
}  // namespace korvane::testing
