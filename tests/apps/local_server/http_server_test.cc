/*
 * Drives a real HttpServer over loopback sockets and checks its replies, its effect on the world
 * it serves, and its stopping and starting. The fixture pairs one WorldStore with a server already
 * started on it, so a test can change the world directly and see the effect in the next reply, or
 * send a request and read the world afterwards. Requests whose reply the server holds go out on a
 * second thread; the test waits for the server's held counter, then stops the server to release
 * the reply, and joins the thread before its last checks. Waits on real I/O carry time limits, so
 * a lost reply fails a test instead of blocking it.
 */
#include "apps/local_server/http_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/models/protocol/error_codes.h"
#include "support/md5_hex.h"

namespace local_server {
namespace {

// A game request posted on a thread of its own, whose reply the server holds: its status and body
// are set once the reply comes.
std::thread PostAside(int32_t port, httplib::Headers headers, std::optional<int>& status,
                      std::string& body) {
  // The port and headers belong to the thread, but status and body are the caller's own variables
  // taken by reference, so both must outlive the thread. Joining it orders its writes before the
  // caller's final reads.
  return std::thread([port, headers = std::move(headers), &status, &body] {
    httplib::Client client("127.0.0.1", port);
    // The reply stays held while the test goes through its other steps, hence a longer limit than
    // the five seconds of the fixture's Post.
    client.set_read_timeout(30);  // real I/O: a bounded wait
    // A failed or timed-out request tests false and leaves status empty, which compares unequal to
    // 200 in the callers' checks.
    if (auto answered = client.Post("/segment.ashx", headers, "{}", "application/json")) {
      status = answered->status;
      body = answered->body;
    }
  });
}

// Real I/O: a request reaches the server on its own threads, within a bounded wait.
void WaitUntil(const std::function<bool()>& reached) {
  // The function returns the same way whether the condition came true or the time ran out, so
  // callers check the condition again after it. The steady clock keeps the limit unaffected by
  // changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!reached() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

class HttpServerTest : public ::testing::Test {
 protected:
  // Each test begins with a running server; one that needs it stopped has to call Stop itself.
  void SetUp() override { server.Start(); }

  httplib::Result Post(const std::string& path, const httplib::Headers& headers,
                       const std::string& body) {
    // The client is made anew for each call and reads the port at that moment, so Post keeps
    // working after a Stop and Start that may change the port.
    httplib::Client client("127.0.0.1", server.Port());
    client.set_connection_timeout(5);  // real I/O: a bounded wait
    client.set_read_timeout(5);
    return client.Post(path.c_str(), headers, body, "application/json");
  }

  // The server is constructed from the world, so the world has to be declared first. Members are
  // destroyed in reverse order, which also takes the server down before the world.
  WorldStore world{NewWorld()};
  HttpServer server{world};
};

TEST_F(HttpServerTest, ServesTheAuthenticationMethodsOnLoopbackAtAPortOfItsOwn) {
  // Port gives 0 for a stopped server, so a positive value shows that the start took effect before
  // the URLs are built from it.
  ASSERT_GT(server.Port(), 0);
  EXPECT_EQ(server.AuthUrl(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/auth");

  auto result = Post("/auth", {{"client-ver", "1023"}, {"server-method", "Logoff"}}, "{}");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(result->body.substr(0, 1), "{");
}

TEST_F(HttpServerTest, ServesTheConnectivityChecksTextFileOnLoopback) {
  EXPECT_EQ(server.ConnectivityCheckUrl(),
            "http://127.0.0.1:" + std::to_string(server.Port()) + "/connecttest.txt");
  httplib::Client client("127.0.0.1", server.Port());
  client.set_connection_timeout(5);  // real I/O: a bounded wait
  client.set_read_timeout(5);
  auto result = client.Get("/connecttest.txt");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  // The text is compared with the server's own constant, so changing that constant needs no change
  // here.
  EXPECT_EQ(result->body, HttpServer::kConnectivityCheckText);
}

TEST_F(HttpServerTest, AGuestAuthenticationThroughHttpAddsTheAccountToTheWorld) {
  auto result = Post(
      "/auth", {{"client-ver", "1023"}, {"server-method", "AuthenticateIncludeBundlesManifest"}},
      R"({"a":1,"c":"1023","s":{"u":{}},"o":{}})");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  // The request was handled on a server thread, so the account is counted through the store's
  // Read. A count of one shows that this one request made one account.
  EXPECT_EQ(world.Read([](const World& w) { return w.Accounts.size(); }), 1u);
}

TEST_F(HttpServerTest, MethodFaultsAndOtherPathsAreAnsweredAsSuch) {
  auto noVersion = Post("/auth", {{"server-method", "Logoff"}}, "{}");
  ASSERT_TRUE(noVersion);
  // A fault of a method travels inside an ordinary 200 reply, with the code and text in the body.
  // An unknown path and an oversized body, below, are refused by HTTP status instead.
  EXPECT_EQ(noVersion->status, 200);
  EXPECT_EQ(noVersion->body, FaultReply(0, "client-ver is required"));

  auto elsewhere = Post("/other", {{"client-ver", "1023"}, {"server-method", "Logoff"}}, "{}");
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->status, 404);

  // One byte above the limit is the smallest body that must be refused. Path and headers are those
  // of a good request, so size is what earns the 413.
  auto tooLarge = Post("/auth", {{"client-ver", "1023"}, {"server-method", "Logoff"}},
                       std::string(HttpServer::kMaxBodyBytes + 1, ' '));
  ASSERT_TRUE(tooLarge);
  EXPECT_EQ(tooLarge->status, 413);
}

TEST_F(HttpServerTest, GameRequestsAreCheckedAndAnsweredWithTheSharedPreSeeds) {
  EXPECT_EQ(server.SegmentAddress(), "127.0.0.1:" + std::to_string(server.Port()));
  // Starting the server also wrote its address into the world's cluster, which is how it reaches
  // the clients' connection data.
  EXPECT_EQ(world.Snapshot().Cluster.SegmentAddresses,
            (std::vector<std::string>{server.SegmentAddress()}));
  const Account account = world.Change([](World& w) { return w.AddGuest(); });
  const std::string request(game::SignatureSeedSettings::kDefaultRequestPreSeed);
  const std::string response(game::SignatureSeedSettings::kDefaultResponsePreSeed);
  // Both directions sign with the same tail: method name, social id and auth key. The request's
  // code is the MD5 of request pre-seed, body and tail; the reply appends "!" and the MD5 of
  // response pre-seed, reply JSON and tail.
  const std::string seed = "UserAgreement.Accept" + account.SocialId() + account.GameAuthKey;
  const std::string body = R"({"a":[1]})";
  httplib::Headers headers{{"server-method", "UserAgreement.Accept"},
                           {"signin-userId", account.SocialId()},
                           {"signin-authKey", account.GameAuthKey}};

  // The shared headers are copied for each request, so the good and the forged one differ in their
  // sign-code alone.
  auto signedRequest = headers;
  signedRequest.emplace("sign-code", game::test::Md5Hex(request + body + seed));
  auto answered = Post("/segment.ashx", signedRequest, body);
  ASSERT_TRUE(answered);
  const std::string json = R"({"t":"tok-1"})";
  EXPECT_EQ(answered->body, json + "!" + game::test::Md5Hex(response + json + seed));

  auto forged = headers;
  // One extra character at the end of the signed text gives a different digest, while the code
  // keeps the form of a real one.
  forged.emplace("sign-code", game::test::Md5Hex(request + body + seed + "x"));
  auto refused = Post("/segment.ashx", forged, body);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->body, FaultReply(-200, "Invalid sign-code"));
}

TEST_F(HttpServerTest, ALongPollIsHeldUntilTheStop) {
  // Both servers would serve the same world, and a start moves the world's cluster when its port
  // is taken, so the fixture's server gives way first.
  server.Stop();
  // The hour is far beyond the 30 seconds that PostAside waits, so a reply within the test has to
  // come from Stop and not from the poll running out.
  HttpServer holding{world, {"req", "resp"}, std::chrono::hours(1)};
  holding.Start();
  const Account account = world.Change([](World& w) {
    w.AgreementRequired = false;
    Account guest = w.AddGuest();
    // The session is set on the world's own account, found again by id. The returned guest is a
    // separate copy without it, so the header below repeats the literal.
    w.Find(guest.Id)->Session = "sess-9";
    return guest;
  });
  const std::string seed = "AutoRefresh" + account.SocialId() + account.GameAuthKey;
  // The signed text starts with "req", this server's own pre-seed, followed by "{}", the body that
  // PostAside sends.
  const httplib::Headers headers{{"server-method", "AutoRefresh"},
                                 {"signin-userId", account.SocialId()},
                                 {"signin-authKey", account.GameAuthKey},
                                 {"signin-session", "sess-9"},
                                 {"sign-code", game::test::Md5Hex("req{}" + seed)}};
  std::optional<int> status;
  std::string body;
  std::thread poll = PostAside(holding.Port(), headers, status, body);
  // The counter shows that the request has reached the hold; a stop before that would not test the
  // release of a held poll.
  WaitUntil([&] { return holding.LongPollsHeld() > 0; });
  EXPECT_EQ(holding.LongPollsHeld(), 1);
  holding.Stop();  // the poll thread ends either way
  poll.join();
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body.substr(0, 5), R"({"t":)");
  EXPECT_EQ(holding.LongPollsHeld(), 0);
}

TEST_F(HttpServerTest, AHangIsHeldForTheWorldsTimeWhileTheWorldAndOtherRequestsGoOn) {
  const Account account = world.Change([](World& w) {
    w.AgreementRequired = false;
    // One hour in milliseconds, longer than any client here waits, so the held reply can come back
    // in time only through Stop.
    w.HangMilliseconds = 3'600'000;
    Account guest = w.AddGuest();
    w.Find(guest.Id)->Session = "sess-9";
    return guest;
  });
  const std::string preSeed(game::SignatureSeedSettings::kDefaultRequestPreSeed);
  // The session is sent as a header but is not part of the signed text. A request with the wrong
  // session therefore still carries a valid sign-code and gets as far as the session check.
  const auto hangHeaders = [&](const std::string& session) {
    const std::string seed = "User.Hang" + account.SocialId() + account.GameAuthKey;
    return httplib::Headers{{"server-method", "User.Hang"},
                            {"signin-userId", account.SocialId()},
                            {"signin-authKey", account.GameAuthKey},
                            {"signin-session", session},
                            {"sign-code", game::test::Md5Hex(preSeed + "{}" + seed)}};
  };
  std::optional<int> status;
  std::string body;
  std::thread hang = PostAside(server.Port(), hangHeaders("sess-9"), status, body);
  WaitUntil([&] { return server.HangsHeld() > 0; });
  ASSERT_EQ(server.HangsHeld(), 1);

  // The world's lock is free meanwhile: a change goes through, and a hang of no time is answered.
  world.Change([](World& w) { w.HangMilliseconds = 0; });
  auto quick = Post("/segment.ashx", hangHeaders("sess-9"), "{}");
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->status, 200);
  // An empty JSON object, then the "!" that comes before the signature.
  EXPECT_EQ(quick->body.substr(0, 3), "{}!");
  // A refused request holds nothing, whatever the world's hang.
  world.Change([](World& w) { w.HangMilliseconds = 3'600'000; });
  auto stale = Post("/segment.ashx", hangHeaders("sess-1"), "{}");
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->body, FaultReply(static_cast<int32_t>(game::ErrorCodes::InvalidSessionId),
                                    "Invalid session id"));
  // The first hang outlasted the world's time being set to zero and back, and the refused request
  // added nothing to the count.
  EXPECT_EQ(server.HangsHeld(), 1) << "the first hang is still held";
  EXPECT_FALSE(status);

  server.Stop();  // ends the hold; the hang thread ends either way
  hang.join();
  EXPECT_EQ(status, 200);
  // Method, account, body and pre-seed are the same in both requests, so the signatures agree as
  // well and the whole bodies can be compared.
  EXPECT_EQ(body, quick->body) << "the same empty good reply, once held";
  EXPECT_EQ(server.HangsHeld(), 0);
}

TEST_F(HttpServerTest, AStartTakesTheWorldsPortAgainOrMovesTheClusterWhenItIsTaken) {
  const int32_t port = server.Port();
  const std::string hash = world.Snapshot().ClusterHash;
  server.Stop();
  server.Start();
  EXPECT_EQ(server.Port(), port);
  EXPECT_EQ(world.Snapshot().ClusterHash, hash);  // the devices' connection data still holds

  // The copy starts with the first server's address in its cluster, but it is a store of its own,
  // so the second server's move leaves the first world as it was.
  WorldStore copy{world.Snapshot()};
  HttpServer second{copy};
  second.Start();  // the port is served by the first
  EXPECT_NE(second.Port(), port);
  EXPECT_EQ(copy.Snapshot().Cluster.SegmentAddresses,
            (std::vector<std::string>{second.SegmentAddress()}));
  // The hash follows the cluster's address: it stayed the same when the port was kept and differs
  // now that the port has moved.
  EXPECT_NE(copy.Snapshot().ClusterHash, hash);
}

// Connections opened and left idle, each closed when the object goes.
class IdleConnections {
 public:
  IdleConnections() = default;
  // A copy would hold the same descriptors, and each would then be closed twice.
  IdleConnections(const IdleConnections&) = delete;
  IdleConnections& operator=(const IdleConnections&) = delete;
  ~IdleConnections() {
    for (int fd : _fds) ::close(fd);
  }

  // Whether the connection to 127.0.0.1:`port` was made.
  bool Open(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The descriptor is recorded before connecting, so the destructor closes it even when the
    // connection fails.
    _fds.push_back(fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }

 private:
  std::vector<int> _fds;
};

// An idle connection holds a worker for a bounded time only: a request behind a burst of them is
// answered.
TEST_F(HttpServerTest, ARequestBehindABurstOfIdleConnectionsIsAnswered) {
  // Declared before the client, the connections stay open until the test ends, so the request is
  // answered while they are still there.
  IdleConnections idle;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(idle.Open(server.Port())) << i;
  // The request may have to wait until workers give up idle connections, so it uses a client of
  // its own with 15 seconds instead of the fixture's five.
  httplib::Client client("127.0.0.1", server.Port());
  client.set_connection_timeout(15);  // real I/O: a bounded wait
  client.set_read_timeout(15);
  auto result = client.Post("/auth", {{"client-ver", "1023"}, {"server-method", "Logoff"}}, "{}",
                            "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "{}");
}

TEST_F(HttpServerTest, StopsOnceAndStartsAgain) {
  // SetUp has already started the server, and a second start without a stop is refused.
  EXPECT_THROW(server.Start(), base::InvalidOperationException);
  server.Stop();
  // A repeated Stop has no further effect, so callers need not track whether the server is
  // running.
  server.Stop();
  EXPECT_EQ(server.Port(), 0);

  server.Start();
  auto result = Post("/auth", {{"client-ver", "1023"}, {"server-method", "Logoff"}}, "{}");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
}

}  // namespace
}  // namespace local_server
