// The billing server's calls reach it over the stand-in's own port, statuses and bodies as its
// handlers answer them.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "apps/local_server/http_server.h"
#include "apps/local_server/world.h"

namespace local_server {
namespace {

class BillingRoutesTest : public ::testing::Test {
 protected:
  // The tests ask for the port only after this, when the server is listening.
  void SetUp() override { server.Start(); }

  httplib::Result PostBilling(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_connection_timeout(5);  // real I/O: a bounded wait
    client.set_read_timeout(5);
    return client.Post(path.c_str(), body, "application/json");
  }

  // Declared before the server that is built on it, so it is also destroyed after the server.
  WorldStore world{NewWorld()};
  HttpServer server{world};
};

TEST_F(BillingRoutesTest, TheStoresCallsAreServedOnTheGameServersPort) {
  // The start request names this guest, so the account has to exist before the call.
  const Account guest = world.Change([](World& w) { return w.AddGuest(); });
  const auto started = PostBilling(
      "/billing/google/start", R"({"pd":{"p":1,"a":0.99,"c":"USD","m":13},"gd":{"i":")" +
                                   guest.SocialId() + R"("},"ak":"test-app","si":1,"cd":"{}"})");
  ASSERT_TRUE(started);
  EXPECT_EQ(started->status, 200);
  EXPECT_TRUE(started->body.starts_with(R"({"txId":")")) << started->body;

  // The other store's route refuses an unreadable body in the same way as Google's.
  const auto refused = PostBilling("/billing/apple/process", "not json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_TRUE(refused->body.starts_with("e{")) << refused->body;

  // An unknown store still gets an HTTP answer: ASSERT_TRUE checks that the exchange worked, the
  // status that no route matched.
  const auto unknown = PostBilling("/billing/other/start", "{}");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
}

}  // namespace
}  // namespace local_server
