/*
 * Runs the export_log command on a test backend and checks both its result and what it leaves on
 * disk. The LogExport tests cover the content of the CSV and JSON files, refused formats and
 * failed writes. ExportPath works through a table: a case's before step prepares a Site, the
 * export runs on the path it set, and its after step examines the same Site. Some tests change the
 * file size limit, a signal handler or the effective user of the whole process, and must put these
 * back before they go on to their checks.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "backend.hpp"
#include "stored_rows.hpp"
#include "temp_dir.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using testing::Backend;
using testing::insert_session;
using testing::insert_value;
using testing::Json;

const std::string kHeader = "timestamp,datetime,address,fc,raw_value,interpreted_value,label\n";

// Binary mode keeps the bytes as they are, for exact comparison. A file that can't be opened reads
// as an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed when this statement ends, and old
  // content is cut off.
  std::ofstream(path, std::ios::binary) << text;
}

// The order of a directory_iterator is unspecified, hence the sort. Comparing the full list of
// names also reveals a temporary file left behind by an export.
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
  // One millisecond before the epoch must come out as 23:59:59.999 of the day before. With four
  // decimals the CSV shows 0.0000, while the JSON keeps 4e-05.
  insert_value(backend, "s", -1, 3, 0.00004, "Tiny");
  // Infinity has no JSON number: the CSV says -inf and the JSON null. The time equals that of the
  // first value, to make a tie.
  insert_value(backend, "s", 1700000000123, 4, -std::numeric_limits<double>::infinity(), "Down");
  insert_value(backend, "other", 5, 5, 5.0, "Other");

  ASSERT_TRUE(export_log("s", "csv", folder() / "s.csv").ok());
  const std::string csv = read_file(folder() / "s.csv");
  // rfind with position 0 can match at the very start alone, so this is a test for a prefix.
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
  // Four, not five: the value of the session named other is left out.
  ASSERT_EQ(json.size(), 4U);
  // The whole object is compared, so it also shows that the JSON has no datetime member, unlike
  // the CSV.
  EXPECT_EQ(json[0], Json::parse(R"({"timestamp": -1, "address": 3, "fc": 3, "raw_value": 17254,
                                     "interpreted_value": 4e-05, "label": "Tiny"})"));
  EXPECT_EQ(json[1].at("interpreted_value"), 1.0);
  // The two values with equal times may stand in either order, so both places accept either value.
  for (int i : {2, 3}) {
    const auto& value = json[i].at("interpreted_value");
    EXPECT_TRUE(value.is_null() || value == 230.5) << value;
  }
}

TEST_F(LogExport, AnEmptySessionGivesTheHeaderAloneOrAnEmptyArray) {
  // A session without values is a success, not an error, and still produces a file.
  ASSERT_TRUE(export_log("none", "csv", folder() / "none.csv").ok());
  EXPECT_EQ(read_file(folder() / "none.csv"), kHeader);
  ASSERT_TRUE(export_log("none", "json", folder() / "none.json").ok());
  EXPECT_EQ(read_file(folder() / "none.json"), "[]");
}

TEST_F(LogExport, RefusesAnyOtherFormatAndWritesNothing) {
  insert_value(backend, "s", 1);
  // Names are matched exactly: neither upper case nor a leading space is forgiven.
  for (const std::string format : {"CSV", "Json", "xml", "", " csv"}) {
    auto result = export_log("s", format, folder() / "out");
    ASSERT_FALSE(result.ok()) << format;
    EXPECT_EQ(result.error(), "Unknown format: " + format);
  }
  EXPECT_TRUE(folder_entries(folder()).empty());
}

TEST_F(LogExport, ReplacesAnExistingFileAsAWhole) {
  insert_value(backend, "s", 0, 1, 1.0, "V");
  // Far longer than the new export, so a tail of old bytes would show in the comparison.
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
  // A row takes at least 49 bytes, so 100 rows come to over 4900 and pass the limit of 1024 set
  // below.
  for (int i = 0; i < 100; ++i)
    insert_value(backend, "s", i, i, i * 1.5, "Label");
  write_file(folder() / "out.csv", "previous export\n");

  // By default SIGXFSZ ends the process; when it is ignored, the write fails with error 27
  // instead.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Just the soft limit is lowered. It may be raised again up to the hard limit, so the restore
  // needs no special rights.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto result = export_log("s", "csv", folder() / "out.csv");
  // The limit and the handler are put back before the result is checked, because a failed ASSERT
  // would leave the test early and later tests would run under the small limit.
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_NE(std::signal(SIGXFSZ, previous_handler), SIG_ERR);

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Write error: File too large (os error 27)");
  EXPECT_EQ(read_file(folder() / "out.csv"), "previous export\n");
  EXPECT_EQ(folder_entries(folder()), std::vector<std::string>{"out.csv"});
}

// What stood at the export's path stays what it was: a link stays a link, a pipe a pipe, a file keeps its
// mode, owner and other names. Each case makes what stands at the path in a folder of its own.
struct Site {
  fs::path folder;
  fs::path path;
  // -1 while no pipe is open; the before step of a pipe case opens it and the after step closes
  // it.
  int reader = -1;  // the reading end of a pipe
};

struct PathCase {
  const char* name;
  // Must set path, and may put something there or change the mode of the folder.
  std::function<void(Site&)> before;
  bool as_nobody;  // the export runs with the rights of the user nobody
  // Empty when the export must succeed.
  std::string error;
  // Runs after an expected failure too; exported is the text a successful export would have
  // written.
  std::function<void(const Site&, const std::string& exported)> after;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of PathCase;
// without it, a failure would print the raw bytes of the case.
void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Uses lstat, so a link is described itself and not its target. A failed call is recorded and
// gives a zeroed status.
struct stat status_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

void make_file(const fs::path& path, mode_t mode, uid_t owner = 0, gid_t group = 0) {
  write_file(path, "previous export\n");
  // An explicit chmod, because the mode given to a new file is reduced by the umask.
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
}

const PathCase kPathCases[] = {
    {"ANewFileIsCreated", [](Site& s) { s.path = s.folder / "new.csv"; }, false, "",
     [](const Site& s, const std::string& text) { EXPECT_EQ(read_file(s.path), text); }},
    {"AFileKeepsItsModeAndOwner",
     [](Site& s) {
       s.path = s.folder / "out.csv";
       make_file(s.path, 0640, kNobody, kNogroup);
     },
     false, "",
     [](const Site& s, const std::string& text) {
       EXPECT_EQ(read_file(s.path), text);
       const auto status = status_of(s.path);
       // The mask drops the file type and keeps the permission bits, set-user-ID and its kin
       // included.
       EXPECT_EQ(status.st_mode & 07777, 0640U);
       EXPECT_EQ(status.st_uid, kNobody);
       EXPECT_EQ(status.st_gid, kNogroup);
       EXPECT_EQ(folder_entries(s.folder), std::vector<std::string>{"out.csv"});
     }},
    {"ALinkIsFollowedAndStaysALink",
     [](Site& s) {
       make_file(s.folder / "real.csv", 0600);
       s.path = s.folder / "link.csv";
       // A relative target is resolved from the folder of the link, not from the working
       // directory.
       fs::create_symlink("real.csv", s.path);
     },
     false, "",
     [](const Site& s, const std::string& text) {
       EXPECT_TRUE(fs::is_symlink(s.path));
       EXPECT_EQ(fs::read_symlink(s.path), "real.csv");
       EXPECT_EQ(read_file(s.folder / "real.csv"), text);
       EXPECT_EQ(status_of(s.folder / "real.csv").st_mode & 07777, 0600U);
     }},
    {"ALinkToNothingCreatesTheFileItNames",
     [](Site& s) {
       fs::create_directory(s.folder / "sub");
       s.path = s.folder / "link.csv";
       fs::create_symlink("sub/later.csv", s.path);
     },
     false, "",
     [](const Site& s, const std::string& text) {
       EXPECT_TRUE(fs::is_symlink(s.path));
       EXPECT_EQ(read_file(s.folder / "sub" / "later.csv"), text);
     }},
    {"AFileWithTwoNamesIsWrittenUnderBoth",
     [](Site& s) {
       s.path = s.folder / "a.csv";
       make_file(s.path, 0644);
       fs::create_hard_link(s.path, s.folder / "b.csv");
     },
     false, "",
     [](const Site& s, const std::string& text) {
       EXPECT_EQ(read_file(s.path), text);
       EXPECT_EQ(read_file(s.folder / "b.csv"), text);
       // Equal inode numbers prove that both names still share one file; renaming a new file over
       // a.csv would have parted them.
       EXPECT_EQ(status_of(s.path).st_ino, status_of(s.folder / "b.csv").st_ino);
     }},
    {"APipeIsWrittenAndStaysAPipe",
     [](Site& s) {
       s.path = s.folder / "pipe";
       ASSERT_EQ(::mkfifo(s.path.c_str(), 0600), 0);
       // Without O_NONBLOCK this open would wait for a writer. The reader must exist before the
       // export, or the export fails as in the next case.
       s.reader = ::open(s.path.c_str(), O_RDONLY | O_NONBLOCK);
       ASSERT_GE(s.reader, 0);
     },
     false, "",
     [](const Site& s, const std::string& text) {
       // One byte more than expected, so that a longer output is noticed.
       std::string got(text.size() + 1, '\0');
       const auto size = ::read(s.reader, got.data(), got.size());
       ::close(s.reader);
       EXPECT_EQ(got.substr(0, size < 0 ? 0 : static_cast<std::size_t>(size)), text);
       EXPECT_TRUE(S_ISFIFO(status_of(s.path).st_mode));
     }},
    {"APipeThatNobodyReadsFailsAtOnce",
     [](Site& s) {
       s.path = s.folder / "pipe";
       // Opening a pipe for writing without a reader blocks, unless it is opened non-blocking,
       // which gives error 6 at once.
       ASSERT_EQ(::mkfifo(s.path.c_str(), 0600), 0);
     },
     false, "Write error: No such device or address (os error 6)",
     [](const Site& s, const std::string&) { EXPECT_TRUE(S_ISFIFO(status_of(s.path).st_mode)); }},
    {"ADeviceStaysADevice",
     [](Site& s) {
       s.path = s.folder / "null";
       // Device 1, 3 is the null device on Linux. It discards what is written, so just its type
       // can be checked afterwards.
       ASSERT_EQ(::mknod(s.path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
     },
     false, "", [](const Site& s, const std::string&) { EXPECT_TRUE(S_ISCHR(status_of(s.path).st_mode)); }},
    {"ANameOf255Bytes", [](Site& s) { s.path = s.folder / (std::string(251, 'n') + ".csv"); }, false, "",
     [](const Site& s, const std::string& text) {
       // 251 bytes and the 4 of `.csv` make 255, the usual limit for a name on Linux, so a
       // temporary name made by lengthening this one would be refused.
       EXPECT_EQ(read_file(s.path), text);
       EXPECT_EQ(folder_entries(s.folder).size(), 1U);
     }},
    {"AWritableFileInAFolderThatTakesNoNewFile",
     [](Site& s) {
       s.path = s.folder / "out.csv";
       make_file(s.path, 0644, kNobody, kNogroup);
       // With no write bit on the folder, nobody can't create a file beside out.csv, yet may write
       // to out.csv itself.
       ASSERT_EQ(::chmod(s.folder.c_str(), 0555), 0);
     },
     true, "",
     [](const Site& s, const std::string& text) {
       EXPECT_EQ(read_file(s.path), text);
       EXPECT_EQ(status_of(s.path).st_uid, kNobody);
     }},
    {"AFileThatMayNotBeWrittenIsLeftAlone",
     [](Site& s) {
       s.path = s.folder / "out.csv";
       make_file(s.path, 0444, kNobody, kNogroup);
       // Here the folder would let nobody replace the file by a rename, but the file's own mode,
       // 0444, must still decide.
       ASSERT_EQ(::chmod(s.folder.c_str(), 0777), 0);
     },
     true, "Write error: Permission denied (os error 13)",
     [](const Site& s, const std::string&) {
       EXPECT_EQ(read_file(s.path), "previous export\n");
       EXPECT_EQ(folder_entries(s.folder), std::vector<std::string>{"out.csv"});
     }},
};

class ExportPath : public ::testing::TestWithParam<PathCase> {
 protected:
  Backend backend;
  // Open to others, for the cases that export as nobody.
  testing::TempDir root;
};

TEST_P(ExportPath, KeepsWhatStoodAtThePath) {
  const auto& c = GetParam();
  // Files of another user, device nodes and the change of rights.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  // The user nobody needs search permission on this folder to reach the site inside it.
  ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
  insert_value(backend, "s", 0, 1, 1.0, "V");
  const std::string exported = kHeader + "0,1970-01-01 00:00:00.000,1,3,17254,1.0000,V\n";
  Site site;
  site.folder = root.path() / "site";
  fs::create_directory(site.folder);
  c.before(site);

  if (c.as_nobody) {
    // The group goes first: once the effective user is nobody, the process may no longer switch to
    // that group.
    ASSERT_EQ(::setegid(kNogroup), 0);
    ASSERT_EQ(::seteuid(kNobody), 0);
  }
  const auto result =
      backend.call("export_log", {{"sessionId", "s"}, {"format", "csv"}, {"path", site.path.string()}});
  if (c.as_nobody) {
    // The reverse order: the real user is still root, so the effective user can be regained, and
    // with it the right to reset the group.
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
    ASSERT_EQ(::chmod(site.folder.c_str(), 0755), 0);
  }
  if (c.error.empty()) {
    EXPECT_TRUE(result.ok()) << result.error();
  } else {
    // error() is read just for a failed result; an unexpected success shows up as "no error".
    EXPECT_EQ(result.ok() ? std::string("no error") : result.error(), c.error);
  }
  c.after(site, exported);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportPath, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane
