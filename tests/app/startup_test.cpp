#include <gtest/gtest.h>
#include <sys/wait.h>

#include <glib.h>

#include <fstream>
#include <string>

#include "temp_dir.hpp"

namespace korvane {
namespace {

struct ProgramRun {
  int exit_status = -1;
  std::string standard_error;
};

// Starts the real program (under a virtual display, since it opens its window first) with its data folder
// below `data_home`, and waits for it to end.
ProgramRun run_program(const std::filesystem::path& data_home) {
  gchar** environment = g_get_environ();
  environment = g_environ_setenv(environment, "XDG_DATA_HOME", data_home.c_str(), TRUE);
  std::string program = KORVANE_PROGRAM;
  const gchar* argv[] = {"timeout", "60", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", program.c_str(), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint wait_status = 0;
  GError* error = nullptr;
  ProgramRun run;
  if (g_spawn_sync(nullptr, const_cast<gchar**>(argv), environment, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                   &err, &wait_status, &error)) {
    run.exit_status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.standard_error = err ? err : "";
  } else {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  }
  g_free(out);
  g_free(err);
  g_strfreev(environment);
  return run;
}

TEST(Startup, AFileThatIsNoDatabaseStopsTheProgramWithStatus101) {
  testing::TempDir home;
  auto folder = home.path() / "nl.korvane.diagnostics";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "diagnostics.db") << std::string(4096, 'x');

  auto run = run_program(home.path());

  EXPECT_EQ(run.exit_status, 101);
  EXPECT_NE(run.standard_error.find("Failed to initialize database"), std::string::npos) << run.standard_error;
  EXPECT_NE(run.standard_error.find("Failed to create tables: file is not a database"), std::string::npos)
      << run.standard_error;
}

}  // namespace
}  // namespace korvane
