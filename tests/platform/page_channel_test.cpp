#include "platform/page_channel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/app_origin.hpp"

namespace korvane::testing {
namespace {

using platform::Delivery;
using platform::Json;
using platform::PageChannel;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kPage = "korvane://localhost/index.html";
constexpr const char* kDocument = "5f1c0e7a9b2d4c6e8a0b1c2d3e4f5a6b";

// A channel over a small dispatcher: "echo" answers with its args at once, "later" keeps its reply for the
// test to answer; every other name is not handled.
class PageChannelTest : public ::testing::Test {
 protected:
  PageChannelTest() : PageChannelTest({{"plugin:event|listen", "main"}, {"plugin:event|unlisten", "main"}}) {}
  explicit PageChannelTest(std::vector<platform::PermissionGrant> grants) {
    channel_ = PageChannel::create(
        app_,
        [this](platform::App&, platform::Request& request) {
          dispatched_.push_back(request.command);
          if (request.command == "echo") {
            request.reply(request.args);
            return true;
          }
          if (request.command == "later") {
            held_ = std::move(request.reply);
            return true;
          }
          return false;
        },
        {kKey, "main", std::move(grants)}, [this] { ++wakes_; });
    open_document(kDocument);
  }

  // The page's script polls first in every new document.
  void open_document(const std::string& document) {
    document_ = document;
    auto delivery = post({{"key", kKey}, {"document", document}, {"kind", "poll"}});
    EXPECT_TRUE(delivery && *delivery == Delivery::poll) << (delivery ? "" : delivery.error());
  }

  Result<Delivery> post(const Json& message, const char* page = kPage) {
    return channel_->receive(message.dump(), page);
  }

  // Posts a call as the page's script does and returns its call number.
  std::uint64_t call(const std::string& kind, const std::string& name, Json args = Json::object()) {
    const std::uint64_t number = next_call_++;
    auto delivery = post({{"key", kKey},
                          {"document", document_},
                          {"kind", kind},
                          {"call", number},
                          {"name", name},
                          {"args", args}});
    EXPECT_TRUE(delivery && *delivery == Delivery::call) << (delivery ? "" : delivery.error());
    return number;
  }

  // What waits for the page, as the array it would receive.
  Json batch() {
    auto text = channel_->take_batch();
    return text.empty() ? Json::array() : Json::parse(text);
  }

  // The value that the next item of the batch answers call `number` with.
  static Json answer(std::uint64_t number, Json value) { return {{"c", number}, {"ok", std::move(value)}}; }
  static Json failure(std::uint64_t number, const std::string& text) {
    return {{"c", number}, {"err", text}};
  }
  static Json event(std::vector<std::uint64_t> subscriptions, Json payload) {
    return {{"e", std::move(subscriptions)}, {"p", std::move(payload)}};
  }

  std::uint64_t subscribe(const std::string& name) {
    const auto number = call("platform", "plugin:event|listen", {{"event", name}});
    Json items = batch();
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["c"], number);
    return items[0]["ok"].get<std::uint64_t>();
  }

  platform::App app_;
  std::shared_ptr<PageChannel> channel_;
  std::vector<std::string> dispatched_;
  std::optional<platform::Reply> held_;
  std::atomic<int> wakes_{0};
  std::uint64_t next_call_ = 1;
  std::string document_;
};

TEST(AppOrigin, OnlyTheAppsSchemeAndHostWithoutPortOrUserAreTheAppsOrigin) {
  const std::pair<const char*, bool> cases[] = {
      {"korvane://localhost/index.html", true},
      {"korvane://localhost/", true},
      {"korvane://localhost/assets/a.js?x=1#top", true},
      {"korvane://localhost:8080/index.html", false},
      {"korvane://user@localhost/index.html", false},
      {"korvane://evil/index.html", false},
      {"korvane://localhost.evil/index.html", false},
      {"http://localhost/index.html", false},
      {"https://127.0.0.1/index.html", false},
      {"file:///index.html", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& [uri, same] : cases)
    EXPECT_EQ(platform::is_app_origin(uri), same) << uri;
  EXPECT_TRUE(platform::is_app_origin(platform::app_url("index.html")));
}

TEST_F(PageChannelTest, MessagesWithoutTheKeyFromOtherOriginsOrMalformedAreRefusedUntouched) {
  const Json echo = {{"kind", "command"}, {"call", 1}, {"name", "echo"}, {"args", Json::object()}};
  auto with = [&](const Json& patch) {
    Json message = echo;
    message["key"] = kKey;
    message["document"] = kDocument;
    message.merge_patch(patch);
    return message.dump();
  };
  struct Case {
    std::string message;
    const char* page;
    const char* refusal;
  };
  const Case cases[] = {
      {with({{"key", nullptr}}), kPage, "does not carry this run's key"},
      {with({{"key", "0123456789abcdef0123456789abcdee"}}), kPage, "does not carry this run's key"},
      {with({{"key", 42}}), kPage, "does not carry this run's key"},
      {with(Json::object()), "http://127.0.0.1:9/index.html",
       "the page http://127.0.0.1:9/index.html is not on the app's origin"},
      {with(Json::object()), "korvane://evil/index.html", "is not on the app's origin"},
      {with(Json::object()), "", "is not on the app's origin"},
      {with({{"document", "0f1c0e7a9b2d4c6e8a0b1c2d3e4f5a6b"}}), kPage,
       "comes from a page that has been replaced"},
      {with({{"document", nullptr}}), kPage, "malformed channel message: no document"},
      {with({{"document", ""}}), kPage, "malformed channel message: no document"},
      {"not json", kPage, "malformed channel message"},
      {Json::array({kKey}).dump(), kPage, "malformed channel message"},
      {with({{"kind", "eval"}}), kPage, "malformed channel message: unknown kind eval"},
      {with({{"kind", nullptr}}), kPage, "malformed channel message: no kind"},
      {with({{"call", -1}}), kPage, "needs a call number and a name"},
      {with({{"call", nullptr}}), kPage, "needs a call number and a name"},
      {with({{"name", nullptr}}), kPage, "needs a call number and a name"},
  };
  for (const auto& [message, page, refusal] : cases) {
    auto delivery = channel_->receive(message, page);
    ASSERT_FALSE(delivery) << message;
    EXPECT_NE(delivery.error().find(refusal), std::string::npos) << message << " -> " << delivery.error();
  }
  EXPECT_TRUE(dispatched_.empty());
  EXPECT_EQ(batch(), Json::array());
  EXPECT_EQ(wakes_, 0);
}

TEST_F(PageChannelTest, CommandsAreAnsweredThroughTheOutboxUnderTheirCallNumbers) {
  const auto first = call("command", "echo", {{"value", 1}});
  const auto second = call("command", "nope");
  const auto third = call("command", "echo", {{"text", "Ada"}});
  EXPECT_EQ(batch(), Json::array({answer(first, {{"value", 1}}), failure(second, "command nope not found"),
                                  answer(third, {{"text", "Ada"}})}));
  EXPECT_EQ(dispatched_, (std::vector<std::string>{"echo", "nope", "echo"}));
}

TEST_F(PageChannelTest, AnswersMayComeLaterAndFromAnotherThread) {
  const auto slow = call("command", "later");
  const auto fast = call("command", "echo", {{"value", 2}});
  ASSERT_TRUE(held_);
  std::thread([reply = std::move(*held_)] { reply(Err(std::string("device silent"))); }).join();
  EXPECT_EQ(batch(), Json::array({answer(fast, {{"value", 2}}), failure(slow, "device silent")}));
}

TEST_F(PageChannelTest, TheCommandKindNeverReachesPlatformOperationsNorTheOtherWayRound) {
  const auto as_command = call("command", "plugin:event|listen", {{"event", "tick"}});
  const auto as_operation = call("platform", "echo");
  EXPECT_EQ(batch(),
            Json::array({failure(as_command, "command plugin:event|listen not found"),
                         failure(as_operation, "platform operation echo not allowed on window main")}));
}

class GrantedChannelTest : public PageChannelTest {
 protected:
  GrantedChannelTest()
      : PageChannelTest({{"plugin:app|version", "main"},
                         {"plugin:event|listen", "main"},
                         {"plugin:window|set_title", "settings"}}) {}
};

TEST_F(GrantedChannelTest, APlatformOperationNeedsAGrantForThisWindowAndAnOperationThePlatformOffers) {
  const auto other_window = call("platform", "plugin:window|set_title", {{"title", "x"}});
  const auto not_offered = call("platform", "plugin:app|version");
  const auto not_granted = call("platform", "plugin:event|unlisten", {{"id", 1}});
  const auto no_event = call("platform", "plugin:event|listen");
  const auto granted = call("platform", "plugin:event|listen", {{"event", "tick"}});
  Json items = batch();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0],
            failure(other_window, "platform operation plugin:window|set_title not allowed on window main"));
  EXPECT_EQ(items[1],
            failure(not_offered, "platform operation plugin:app|version not allowed on window main"));
  EXPECT_EQ(items[2],
            failure(not_granted, "platform operation plugin:event|unlisten not allowed on window main"));
  EXPECT_EQ(items[3]["c"], no_event);
  EXPECT_NE(items[3]["err"].get<std::string>().find("`event`"), std::string::npos) << items[3];
  EXPECT_EQ(items[4]["c"], granted);
  EXPECT_TRUE(items[4]["ok"].is_number_unsigned()) << items[4];
  EXPECT_TRUE(dispatched_.empty());
}

TEST_F(PageChannelTest, EventsReachTheSubscriptionsOfTheirNameInOrderUntilUnsubscribed) {
  const auto a = subscribe("tick");
  const auto b = subscribe("tick");
  const auto c = subscribe("other");
  channel_->publish("tick", 1);
  channel_->publish("other", 2);
  channel_->publish("tick", 3);
  channel_->publish("unheard", 4);
  EXPECT_EQ(batch(), Json::array({event({a, b}, 1), event({c}, 2), event({a, b}, 3)}));

  const auto removal = call("platform", "plugin:event|unlisten", {{"id", a}});
  channel_->publish("tick", 5);
  const auto again = call("platform", "plugin:event|unlisten", {{"id", a}});
  call("platform", "plugin:event|unlisten", {{"id", b}});
  channel_->publish("tick", 6);
  Json items = batch();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], answer(removal, nullptr));
  EXPECT_EQ(items[1], event({b}, 5));
  EXPECT_EQ(items[2], answer(again, nullptr));
}

TEST_F(PageChannelTest, WakesOnceForEverythingThatWaitsUntilItIsTaken) {
  subscribe("tick");
  const int after_subscribing = wakes_;
  batch();
  channel_->publish("tick", 1);
  channel_->publish("tick", 2);
  call("command", "echo");
  EXPECT_EQ(wakes_, after_subscribing + 1);
  EXPECT_EQ(batch().size(), 3u);
  channel_->publish("tick", 3);
  EXPECT_EQ(wakes_, after_subscribing + 2);
  channel_->publish("nobody listens", 4);
  batch();
  channel_->publish("nobody listens", 5);
  EXPECT_EQ(wakes_, after_subscribing + 2);
}

TEST_F(PageChannelTest, APollFromANewDocumentDropsTheOldOnesSubscriptionsAnswersAndLaterCallsAndPolls) {
  const auto old_subscription = subscribe("tick");
  call("command", "later");
  channel_->publish("tick", 1);
  open_document("7e2d1f0a9b3c4d5e6f708192a3b4c5d6");
  EXPECT_EQ(batch(), Json::array());

  (*held_)(Json("for the old page"));
  channel_->publish("tick", 2);
  EXPECT_EQ(batch(), Json::array());
  auto stale =
      post({{"key", kKey}, {"document", kDocument}, {"kind", "command"}, {"call", 1}, {"name", "echo"}});
  ASSERT_FALSE(stale);
  EXPECT_EQ(stale.error(), "channel call refused: the message comes from a page that has been replaced");
  // The old page may poll once more after its last answer, from a web process on its way out.
  auto late_poll = post({{"key", kKey}, {"document", kDocument}, {"kind", "poll"}});
  ASSERT_FALSE(late_poll);
  EXPECT_EQ(late_poll.error(), "channel call refused: the message comes from a page that has been replaced");

  const auto renewed = subscribe("tick");
  EXPECT_NE(renewed, old_subscription);
  const auto first = call("command", "echo", {{"value", "new"}});
  channel_->publish("tick", 3);
  EXPECT_EQ(batch(), Json::array({answer(first, {{"value", "new"}}), event({renewed}, 3)}));
  open_document("7e2d1f0a9b3c4d5e6f708192a3b4c5d6");
  channel_->publish("tick", 4);
  EXPECT_EQ(batch(), Json::array({event({renewed}, 4)}));
}

TEST_F(PageChannelTest, EventsFromAWorkerKeepTheirOrderAcrossBatches) {
  const auto subscription = subscribe("seq");
  constexpr int kCount = 20000;
  std::thread worker([this] {
    for (int i = 0; i < kCount; ++i)
      channel_->publish("seq", {{"n", i}});
  });
  int expected = 0;
  int batches = 0;
  while (expected < kCount) {
    Json items = batch();
    if (!items.empty()) ++batches;
    for (const auto& item : items) {
      ASSERT_EQ(item["e"], Json::array({subscription}));
      ASSERT_EQ(item["p"]["n"], expected);
      ++expected;
    }
  }
  worker.join();
  EXPECT_GE(batches, 1);
}

TEST_F(PageChannelTest, TextThatIsNotUtf8StillReachesThePageAsJson) {
  const auto subscription = subscribe("log_data_point");
  const auto held = call("command", "later");
  channel_->publish("log_data_point", {{"label", std::string("temp \xff\xfe")}});
  (*held_)(Json(std::string("\xc3")));
  Json items = batch();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["e"], Json::array({subscription}));
  EXPECT_EQ(items[1]["c"], held);
}

}  // namespace
}  // namespace korvane::testing
