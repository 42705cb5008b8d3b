#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app.hpp"
#include "platform/command.hpp"
#include "platform/embedded_files.hpp"
#include "util/result.hpp"

namespace korvane::testing {

using platform::Json;
// A value that the page answered. The web process hands objects over without their key order, so they
// compare by content.
using PageValue = nlohmann::json;

// Generated from page/ by the build's embedding step.
platform::EmbeddedFiles test_page();

inline constexpr const char* kTestKey = "00112233445566778899aabbccddeeff";

// Initialises GTK once per process; false without a display.
bool have_display();

// Runs the default main context until `done` holds or the limit passes; returns `done()`.
bool spin_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(10));
void spin_for(std::chrono::milliseconds time);

// A shown window whose web view carries the command channel to `dispatcher`, in a web context that serves the
// test page on the app's origin. Lives on the main thread, which the test spins.
class PageHarness {
 public:
  struct Options {
    // Whether navigation away from the app's origin is refused, as in the program.
    bool keep_on_app_origin = true;
  };

  explicit PageHarness(platform::Dispatcher dispatcher);
  PageHarness(platform::Dispatcher dispatcher, Options options);
  ~PageHarness();
  PageHarness(const PageHarness&) = delete;
  PageHarness& operator=(const PageHarness&) = delete;

  // Loads a page and waits until it has finished loading.
  bool load(const std::string& uri);
  bool load_html(const std::string& html, const std::string& base_uri);

  // Runs `body` as the body of an async function in the page and waits for its value; an exception thrown in
  // the page, or a time-out, is the error.
  Result<PageValue> run(const std::string& body, std::chrono::milliseconds limit = std::chrono::seconds(20));

  // The address of every request that the web view has started, in order.
  const std::vector<std::string>& requested() const { return requested_; }

  platform::App& app() { return app_; }
  WebKitWebView* view() { return view_; }
  std::string uri() const;

 private:
  bool wait_for_load();

  platform::App app_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool loaded_ = false;
  std::vector<std::string> requested_;
};

}  // namespace korvane::testing
