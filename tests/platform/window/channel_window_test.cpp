#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "page_harness.hpp"
#include "platform/app_origin.hpp"
#include "platform/command_args.hpp"
#include "platform/runtime.hpp"

namespace korvane::testing {
namespace {

const std::string kIndex = platform::app_url("index.html");

// "echo" answers {value} after delayMs on a task, "emit" emits count events {seq} of its event from a task
// and then answers, "greet" takes its name as the program's commands take arguments.
class ChannelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
  }

  platform::Dispatcher dispatcher() {
    return [this](platform::App& app, platform::Request& request) {
      ++reached_;
      if (request.command == "echo") {
        platform::spawn([request = std::move(request)] {
          std::this_thread::sleep_for(std::chrono::milliseconds(request.args.value("delayMs", 0)));
          request.reply(request.args.value("value", Json()));
        });
        return true;
      }
      if (request.command == "emit") {
        platform::spawn([&app, request = std::move(request)] {
          const std::string event = request.args.value("event", "tick");
          const int count = request.args.value("count", 0);
          for (int seq = 0; seq < count; ++seq)
            app.emit(event, {{"seq", seq}});
          request.reply(Json(count));
        });
        return true;
      }
      if (request.command == "greet") {
        request.reply(platform::call_with(
            request.command, request.args, app,
            [](const std::string& name) { return Result<std::string>("Hello, " + name + "!"); },
            platform::Arg<std::string>{"name"}));
        return true;
      }
      return false;
    };
  }

  std::atomic<int> reached_{0};
};

PageValue run_ok(PageHarness& page, const std::string& body) {
  auto result = page.run(body);
  EXPECT_TRUE(result) << result.error();
  return result ? *result : PageValue();
}

TEST_F(ChannelWindowTest, EventsReachEveryHandlerOfTheirNameInEmissionOrderBeforeTheCommandAnswers) {
  PageHarness page(dispatcher());
  ASSERT_TRUE(page.load(kIndex));
  PageValue seen = run_ok(page, R"js(
    const ipc = window.__KORVANE_IPC__;
    const first = [], second = [], other = [];
    await ipc.listen('tick', (p) => first.push(p.seq));
    await ipc.listen('tick', (p) => second.push(p.seq));
    await ipc.listen('tock', (p) => other.push(p.seq));
    const answered = await ipc.invoke('emit', { event: 'tick', count: 5000 });
    const atAnswer = first.length;
    const inOrder = (list) => list.every((seq, i) => seq === i);
    return { answered, atAnswer, first: first.length, second: second.length, other: other.length,
             inOrder: inOrder(first) && inOrder(second) };
  )js");
  EXPECT_EQ(seen, PageValue({{"answered", 5000},
                             {"atAnswer", 5000},
                             {"first", 5000},
                             {"second", 5000},
                             {"other", 0},
                             {"inOrder", true}}));
}

TEST_F(ChannelWindowTest, NoEventReachesAHandlerAfterItsUnsubscribeEvenBeforeTheBackendDroppedIt) {
  PageHarness page(dispatcher());
  ASSERT_TRUE(page.load(kIndex));
  PageValue seen = run_ok(page, R"js(
    const ipc = window.__KORVANE_IPC__;
    const ticks = [], tocks = [], done = [];
    const tick = await ipc.listen('tick', (p) => ticks.push(p.seq));
    const tock = await ipc.listen('tock', (p) => tocks.push(p.seq));
    await ipc.listen('done', (p) => done.push(p.seq));
    await ipc.invoke('emit', { event: 'tick', count: 3 });
    await ipc.invoke('emit', { event: 'tock', count: 1 });
    await ipc.unlisten(tick);
    const removal = ipc.unlisten(tock);
    const emitted = ipc.invoke('emit', { event: 'tock', count: 3 });
    await ipc.invoke('emit', { event: 'tick', count: 3 });
    await Promise.all([removal, emitted]);
    await ipc.invoke('emit', { event: 'done', count: 1 });
    return { ticks, tocks, done, removed: (await removal) === undefined };
  )js");
  EXPECT_EQ(seen, PageValue({{"ticks", {0, 1, 2}}, {"tocks", {0}}, {"done", {0}}, {"removed", true}}));
}

TEST_F(ChannelWindowTest, ConcurrentCallsSettleEachPromiseWithItsOwnResult) {
  PageHarness page(dispatcher());
  ASSERT_TRUE(page.load(kIndex));
  PageValue seen = run_ok(page, R"js(
    const ipc = window.__KORVANE_IPC__;
    const settled = [];
    const calls = [];
    for (let i = 0; i < 12; i++) {
      calls.push(ipc.invoke('echo', { value: { i }, delayMs: (12 - i) * 20 }).then((v) => { settled.push(i); return v.i; }));
    }
    calls.push(ipc.invoke('greet', {}).catch((e) => e));
    calls.push(ipc.invoke('greet', { name: 'Ada' }));
    return { values: await Promise.all(calls), settled };
  )js");
  PageValue expected = PageValue::array();
  for (int i = 0; i < 12; ++i)
    expected.push_back(i);
  expected.push_back("invalid args `name` for command `greet`: command greet missing required key name");
  expected.push_back("Hello, Ada!");
  EXPECT_EQ(seen["values"], expected);
  auto settled = seen["settled"].get<std::vector<int>>();
  EXPECT_EQ(settled.size(), 12u);
  EXPECT_FALSE(std::is_sorted(settled.begin(), settled.end())) << seen["settled"];
}

TEST_F(ChannelWindowTest, FailuresRejectWithTheirTextAndPlatformOperationsBeyondTheGrantsAreRefused) {
  PageHarness page(dispatcher());
  ASSERT_TRUE(page.load(kIndex));
  PageValue seen = run_ok(page, R"js(
    const ipc = window.__KORVANE_IPC__;
    const outcome = (promise) => promise.then((v) => ['resolved', v], (e) => [typeof e, e]);
    return await Promise.all([
      outcome(ipc.invoke('nope', {})),
      outcome(ipc.invoke('greet', { name: 7 })),
      outcome(ipc.invoke('plugin:window|set_title', { title: 'x' })),
      outcome(ipc.invoke('plugin:event|emit', { event: 'tick' })),
      outcome(ipc.listen('tick', () => {}).then((id) => typeof id)),
    ]);
  )js");
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], PageValue({"string", "command nope not found"}));
  EXPECT_EQ(seen[1][0], "string");
  EXPECT_EQ(seen[1][1].get<std::string>().rfind("invalid args `name` for command `greet`: ", 0), 0u)
      << seen[1];
  EXPECT_EQ(seen[2],
            PageValue({"string", "platform operation plugin:window|set_title not allowed on window main"}));
  EXPECT_EQ(seen[3],
            PageValue({"string", "platform operation plugin:event|emit not allowed on window main"}));
  EXPECT_EQ(seen[4], PageValue({"resolved", "number"}));
}

TEST_F(ChannelWindowTest, AMessageWithoutThisRunsKeyIsRefusedAndReachesNoCommand) {
  PageHarness page(dispatcher());
  ASSERT_TRUE(page.load(kIndex));
  PageValue seen = run_ok(page, R"js(
    const port = window.webkit.messageHandlers.korvane;
    const outcomes = [];
    for (const message of [{ kind: 'command', call: 1, name: 'echo', args: { value: 1 } },
                           { key: 'ffeeddccbbaa99887766554433221100', kind: 'command', call: 2, name: 'echo', args: {} },
                           { key: 'ffeeddccbbaa99887766554433221100', kind: 'poll' }]) {
      try {
        outcomes.push(['accepted', await port.postMessage(JSON.stringify(message))]);
      } catch (e) {
        outcomes.push(['refused', e.message]);
      }
    }
    return outcomes;
  )js");
  const PageValue refused = {"refused", "channel call refused: the message does not carry this run's key"};
  EXPECT_EQ(seen, PageValue::array({refused, refused, refused}));
  EXPECT_EQ(reached_, 0);
}

TEST_F(ChannelWindowTest, APageOnAnotherOriginGetsNoChannelObjectAndItsCallsAreRefusedEvenWithTheKey) {
  PageHarness page(dispatcher(), {.keep_on_app_origin = false});
  ASSERT_TRUE(page.load_html("<p>elsewhere</p>", "http://127.0.0.1:9/elsewhere.html"));
  PageValue seen = run_ok(page, std::string(R"js(
    const port = window.webkit.messageHandlers.korvane;
    const injected = typeof window.__KORVANE_IPC__;
    try {
      return [injected, 'accepted', await port.postMessage(JSON.stringify(
          { key: ')js") + kTestKey +
                                    R"js(', kind: 'command', call: 1, name: 'echo', args: {} }))];
    } catch (e) {
      return [injected, 'refused', e.message];
    }
  )js");
  EXPECT_EQ(
      seen,
      PageValue(
          {"undefined", "refused",
           "channel call refused: the page http://127.0.0.1:9/elsewhere.html is not on the app's origin"}));
  EXPECT_EQ(reached_, 0);
}

TEST_F(ChannelWindowTest, NavigationAwayFromTheAppsOriginIsRefusedInEveryFrame) {
  PageHarness page(dispatcher());
  ASSERT_TRUE(page.load(kIndex));
  PageValue opened = run_ok(page, R"js(
    const frame = document.createElement('iframe');
    frame.src = 'http://127.0.0.1:9/framed.html';
    document.body.append(frame);
    const popup = window.open('http://127.0.0.1:9/popup.html');
    setTimeout(() => { location.href = 'http://127.0.0.1:9/away.html'; }, 0);
    return popup === null;
  )js");
  EXPECT_EQ(opened, true);
  spin_for(std::chrono::milliseconds(800));
  EXPECT_EQ(page.uri(), kIndex);
  for (const auto& uri : page.requested())
    EXPECT_TRUE(platform::is_app_origin(uri)) << uri;
  EXPECT_EQ(run_ok(page, "return [location.href, window.__KORVANE_IPC__ !== undefined];"),
            PageValue({kIndex, true}));
}

std::string page_file(const std::string& name) {
  std::ifstream in(std::string(TEST_PAGE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ChannelWindowTest, ThePageAndEverythingItLoadsComeFromTheEmbeddedFilesOnTheAppsOrigin) {
  PageHarness page(dispatcher());
  ASSERT_TRUE(page.load(kIndex));
  ASSERT_TRUE(spin_until([&] { return run_ok(page, "return window.pageReady === true;") == true; }));
  EXPECT_EQ(page.requested(),
            (std::vector<std::string>{kIndex, platform::app_url("page.css"), platform::app_url("page.js")}));
  PageValue seen = run_ok(page, R"js(
    const css = await fetch('/page.css');
    const missing = await fetch('/no/such/file.js');
    const status = document.getElementById('status');
    return [status.textContent, getComputedStyle(status).color, await css.text(), await missing.text(), missing.status];
  )js");
  EXPECT_EQ(seen, PageValue({"klaar — één", "rgb(59, 130, 246)", page_file("page.css"),
                             page_file("index.html"), 200}));
}

TEST_F(ChannelWindowTest, AReloadedPageGetsNoAnswerMeantForTheOldDocument) {
  PageHarness page(dispatcher());
  ASSERT_TRUE(page.load(kIndex));
  run_ok(page,
         "window.__KORVANE_IPC__.invoke('echo', { value: 'for the old page', delayMs: 300 }); return true;");
  ASSERT_TRUE(page.load(kIndex));
  PageValue seen = run_ok(page, R"js(
    const ipc = window.__KORVANE_IPC__;
    return await ipc.invoke('echo', { value: 'for the new page', delayMs: 800 });
  )js");
  EXPECT_EQ(seen, "for the new page");
}

}  // namespace
}  // namespace korvane::testing
