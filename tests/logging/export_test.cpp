#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "backend.hpp"
#include "stored_rows.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using testing::Backend;
using testing::insert_session;
using testing::insert_value;
using testing::Json;

const std::string kHeader = "timestamp,datetime,address,fc,raw_value,interpreted_value,label\n";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> folder_entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class LogExport : public ::testing::Test {
 protected:
  // The folder of the export files, apart from the database.
  fs::path folder() const { return backend.data_dir() / "exports"; }
  void SetUp() override { fs::create_directories(folder()); }

  platform::CommandResult export_log(const std::string& session, const std::string& format,
                                     const fs::path& path) {
    return backend.call("export_log", {{"sessionId", session}, {"format", format}, {"path", path.string()}});
  }

  Backend backend;
};

TEST_F(LogExport, WritesEveryValueOfTheSessionOldestFirst) {
  insert_session(backend, "s", "S", 0);
  insert_value(backend, "s", 1700000000123, 1, 230.5, "Spanning L1");
  insert_value(backend, "s", 0, 2, 1.0, "Tariff");
  insert_value(backend, "s", -1, 3, 0.00004, "Tiny");
  insert_value(backend, "s", 1700000000123, 4, -std::numeric_limits<double>::infinity(), "Down");
  insert_value(backend, "other", 5, 5, 5.0, "Other");

  ASSERT_TRUE(export_log("s", "csv", folder() / "s.csv").ok());
  const std::string csv = read_file(folder() / "s.csv");
  ASSERT_EQ(csv.rfind(kHeader + "-1,1969-12-31 23:59:59.999,3,3,17254,0.0000,Tiny\n"
                                "0,1970-01-01 00:00:00.000,2,3,17254,1.0000,Tariff\n",
                      0),
            0U)
      << csv;
  // The two values of one round come in the order the database gives them.
  const std::string round = csv.substr(csv.find("\n1700000000123") + 1);
  const std::string first = "1700000000123,2023-11-14 22:13:20.123,1,3,17254,230.5000,Spanning L1\n";
  const std::string second = "1700000000123,2023-11-14 22:13:20.123,4,3,17254,-inf,Down\n";
  EXPECT_TRUE(round == first + second || round == second + first) << round;

  ASSERT_TRUE(export_log("s", "json", folder() / "s.json").ok());
  const auto json = Json::parse(read_file(folder() / "s.json"));
  ASSERT_EQ(json.size(), 4U);
  EXPECT_EQ(json[0], Json::parse(R"({"timestamp": -1, "address": 3, "fc": 3, "raw_value": 17254,
                                     "interpreted_value": 4e-05, "label": "Tiny"})"));
  EXPECT_EQ(json[1].at("interpreted_value"), 1.0);
  for (int i : {2, 3}) {
    const auto& value = json[i].at("interpreted_value");
    EXPECT_TRUE(value.is_null() || value == 230.5) << value;
  }
}

TEST_F(LogExport, AnEmptySessionGivesTheHeaderAloneOrAnEmptyArray) {
  ASSERT_TRUE(export_log("none", "csv", folder() / "none.csv").ok());
  EXPECT_EQ(read_file(folder() / "none.csv"), kHeader);
  ASSERT_TRUE(export_log("none", "json", folder() / "none.json").ok());
  EXPECT_EQ(read_file(folder() / "none.json"), "[]");
}

TEST_F(LogExport, RefusesAnyOtherFormatAndWritesNothing) {
  insert_value(backend, "s", 1);
  for (const std::string format : {"CSV", "Json", "xml", "", " csv"}) {
    auto result = export_log("s", format, folder() / "out");
    ASSERT_FALSE(result.ok()) << format;
    EXPECT_EQ(result.error(), "Unknown format: " + format);
  }
  EXPECT_TRUE(folder_entries(folder()).empty());
}

TEST_F(LogExport, ReplacesAnExistingFileAsAWhole) {
  insert_value(backend, "s", 0, 1, 1.0, "V");
  write_file(folder() / "out.csv", std::string(4096, 'x'));
  ASSERT_TRUE(export_log("s", "csv", folder() / "out.csv").ok());
  EXPECT_EQ(read_file(folder() / "out.csv"), kHeader + "0,1970-01-01 00:00:00.000,1,3,17254,1.0000,V\n");
  EXPECT_EQ(folder_entries(folder()), std::vector<std::string>{"out.csv"});
}

TEST_F(LogExport, APathThatCannotBeWrittenIsAWriteErrorAndLeavesNothingBehind) {
  auto missing = export_log("s", "csv", folder() / "missing" / "out.csv");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "Write error: No such file or directory (os error 2)");

  fs::create_directory(folder() / "a folder");
  auto onto_folder = export_log("s", "json", folder() / "a folder");
  ASSERT_FALSE(onto_folder.ok());
  EXPECT_EQ(onto_folder.error(), "Write error: Is a directory (os error 21)");
  EXPECT_TRUE(fs::is_empty(folder() / "a folder"));
  EXPECT_EQ(folder_entries(folder()), std::vector<std::string>{"a folder"});
}

// A write that fails half-way (here: the file size limit of the process) leaves the old file as it was.
TEST_F(LogExport, AWriteThatFailsHalfWayLeavesTheExistingFileUntouched) {
  for (int i = 0; i < 100; ++i)
    insert_value(backend, "s", i, i, i * 1.5, "Label");
  write_file(folder() / "out.csv", "previous export\n");

  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto result = export_log("s", "csv", folder() / "out.csv");
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_NE(std::signal(SIGXFSZ, previous_handler), SIG_ERR);

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Write error: File too large (os error 27)");
  EXPECT_EQ(read_file(folder() / "out.csv"), "previous export\n");
  EXPECT_EQ(folder_entries(folder()), std::vector<std::string>{"out.csv"});
}

}  // namespace
}  // namespace korvane
