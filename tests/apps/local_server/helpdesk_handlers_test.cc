// The stand-in's help desk: tokens only for the registered app and bound to one install, each
// identity seeing only its own tickets, the ticket and comment rules, the agent's reply after the
// delay with its push, the test knobs, and the HTTP road with the server's own sweep.

#include "apps/local_server/helpdesk_handlers.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/http_server.h"
#include "apps/local_server/world.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "json/json_main.h"

namespace local_server {
namespace {

struct TokenRead {
  std::string accessToken;
  JSON_RECORD(TokenRead, JF(accessToken));
};
struct TicketRead {
  int64_t id = 0;
  std::string status;
  std::string subject;
  std::optional<std::string> createdAt;
  int32_t commentCount = 0;
  JSON_RECORD(TicketRead, JF(id), JF(status), JF(subject), JF(createdAt), JF(commentCount));
};
struct TicketsRead {
  std::vector<TicketRead> requests;
  JSON_RECORD(TicketsRead, JF(requests));
};
struct TicketOneRead {
  TicketRead request;
  JSON_RECORD(TicketOneRead, JF(request));
};
struct CommentRead {
  int64_t id = 0;
  std::string body;
  int64_t authorId = 0;
  JSON_RECORD(CommentRead, JF(id), JF(body), JF(authorId));
};
struct UserRead {
  int64_t id = 0;
  bool agent = false;
  JSON_RECORD(UserRead, JF(id), JF(agent));
};
struct CommentsRead {
  std::vector<CommentRead> comments;
  std::vector<UserRead> users;
  JSON_RECORD(CommentsRead, JF(comments), JF(users));
};

template <class T>
T ReadAs(const HelpDeskReply& reply) {
  auto read = json::FromJsonStr<T>(reply.body);
  EXPECT_TRUE(read) << reply.body;
  return read.value_or(T{});
}

constexpr const char* kNewTicket =
    R"({"tags":["id5_s1"],"attachments":[],"subject":"Lost items","description":"My axe is gone",)"
    R"("email":"um5","ticketFormId":1001,"metadata":{"userId":"5"},)"
    R"("customFields":{"2001":"payments"}})";

class HelpDeskHandlersTest : public ::testing::Test {
 protected:
  static constexpr int64_t kStartMs = 1'800'000'000'000;
  static constexpr int64_t kStartTicks =
      base::DateTime::UnixEpochTicks + kStartMs * base::TicksPerMillisecond;

  HelpDeskReply Call(std::string method, std::string path, std::string body = "",
                     std::optional<std::string> token = std::nullopt,
                     std::vector<std::pair<std::string, std::string>> params = {}) {
    HelpDeskRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.body = std::move(body);
    request.params = std::move(params);
    if (token) request.authorization = "Bearer " + *token;
    return handlers.Handle(request);
  }
  std::string SignIn(const std::string& name, const std::string& installId) {
    const auto reply = Call("POST", "api/access/anonymous",
                            R"({"appId":"local-helpdesk-app","clientId":"local-helpdesk-client",)"
                            R"("installId":")" +
                                installId + R"(","name":")" + name + R"(","email":"Anonymous"})");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return ReadAs<TokenRead>(reply).accessToken;
  }
  int64_t NewTicket(const std::string& token) {
    const auto reply = Call("POST", "api/requests", kNewTicket, token);
    EXPECT_EQ(reply.status, 201) << reply.body;
    return ReadAs<TicketOneRead>(reply).request.id;
  }
  std::string Path(int64_t id, const char* tail = "") {
    return "api/requests/" + std::to_string(id) + tail;
  }

  base::ScopedClockOverride clock{base::Ticks{0}, kStartTicks};
  WorldStore world{NewWorld()};
  HelpDeskHandlers handlers{world};
};

TEST_F(HelpDeskHandlersTest, TokensOnlyForTheRegisteredAppAndTheBoundInstall) {
  const auto body = [](const char* app, const char* client, const char* install) {
    return std::string(R"({"appId":")") + app + R"(","clientId":")" + client +
           R"(","installId":")" + install + R"(","name":"um5","email":"Anonymous"})";
  };
  EXPECT_EQ(
      Call("POST", "api/access/anonymous", body("other", "local-helpdesk-client", "d1")).status,
      401);
  EXPECT_EQ(Call("POST", "api/access/anonymous", body("local-helpdesk-app", "other", "d1")).status,
            401);
  const std::string first = SignIn("um5", "d1");
  const std::string second = SignIn("um5", "d1");
  EXPECT_NE(first, second);
  EXPECT_EQ(Call("POST", "api/access/anonymous",
                 body("local-helpdesk-app", "local-helpdesk-client", "d2"))
                .status,
            403);
  EXPECT_EQ(Call("GET", "api/requests").status, 401);
  EXPECT_EQ(Call("GET", "api/requests", "", "forged").status, 401);
  EXPECT_EQ(Call("GET", "api/requests", "", first).status, 200);
}

TEST_F(HelpDeskHandlersTest, ANewTicketIsKeptWithItsFieldsAndSeenOnlyByItsOwner) {
  const std::string token = SignIn("um5", "d1");
  const int64_t id = NewTicket(token);
  const auto list = ReadAs<TicketsRead>(Call("GET", "api/requests", "", token));
  ASSERT_EQ(list.requests.size(), 1u);
  EXPECT_EQ(list.requests[0].status, "new");
  EXPECT_EQ(list.requests[0].subject, "Lost items");
  EXPECT_EQ(list.requests[0].commentCount, 1);
  EXPECT_EQ(list.requests[0].createdAt,
            std::to_string(base::DateTime::UtcNow().ToUnixTimeMilliseconds()));
  const auto kept = world.Read([](const World& w) { return w.HelpDesk.Tickets.at(0); });
  EXPECT_EQ(kept.Tags, std::vector<std::string>{"id5_s1"});
  EXPECT_EQ(kept.CustomFields["2001"], "payments");
  EXPECT_EQ(kept.Metadata["userId"], "5");
  EXPECT_EQ(kept.FormId, 1001);

  const std::string other = SignIn("um6", "d2");
  EXPECT_TRUE(ReadAs<TicketsRead>(Call("GET", "api/requests", "", other)).requests.empty());
  EXPECT_EQ(Call("GET", Path(id), "", other).status, 404);
  EXPECT_EQ(Call("GET", Path(id, "/comments"), "", other).status, 404);
  EXPECT_EQ(Call("POST", Path(id, "/comments"), R"({"body":"hi","attachments":[]})", other).status,
            404);
  EXPECT_EQ(Call("GET", "api/requests/abc", "", token).status, 404);
}

TEST_F(HelpDeskHandlersTest, RefusedTicketsAndCommentsAreNotKept) {
  const std::string token = SignIn("um5", "d1");
  struct Case {
    const char* what;
    std::string body;
    int32_t status;
  };
  const std::string base = kNewTicket;
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string body = base;
    body.replace(body.find(from), from.size(), to);
    return body;
  };
  const std::vector<Case> cases = {
      {"no subject", with(R"("subject":"Lost items")", R"("subject":"")"), 422},
      {"no description", with(R"("description":"My axe is gone")", R"("description":"")"), 422},
      {"unknown form", with(R"("ticketFormId":1001)", R"("ticketFormId":7)"), 422},
      {"unknown field", with(R"("2001":"payments")", R"("2999":"payments")"), 422},
      {"value not an option", with(R"("2001":"payments")", R"("2001":"refund")"), 422},
      {"unknown attachment", with(R"("attachments":[])", R"("attachments":["t1"])"), 422},
      {"not JSON", "{", 400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call("POST", "api/requests", c.body, token).status, c.status) << c.what;
  }
  EXPECT_TRUE(world.Read([](const World& w) { return w.HelpDesk.Tickets.empty(); }));

  const int64_t id = NewTicket(token);
  EXPECT_EQ(Call("POST", Path(id, "/comments"), R"({"body":"","attachments":[]})", token).status,
            422);
  world.Change([](World& w) { w.HelpDesk.Tickets.at(0).Status = "closed"; });
  EXPECT_EQ(
      Call("POST", Path(id, "/comments"), R"({"body":"more","attachments":[]})", token).status,
      422);
  EXPECT_EQ(world.Read([](const World& w) { return w.HelpDesk.Tickets.at(0).Comments.size(); }),
            1u);
}

TEST_F(HelpDeskHandlersTest, ClosedTicketsComeOnlyByTheStatusQuery) {
  const std::string token = SignIn("um5", "d1");
  NewTicket(token);
  const int64_t closed = NewTicket(token);
  world.Change([](World& w) { w.HelpDesk.Tickets.at(1).Status = "closed"; });
  const auto open = ReadAs<TicketsRead>(Call("GET", "api/requests", "", token));
  ASSERT_EQ(open.requests.size(), 1u);
  EXPECT_NE(open.requests[0].id, closed);
  const auto onlyClosed =
      ReadAs<TicketsRead>(Call("GET", "api/requests", "", token, {{"status", "closed"}}));
  ASSERT_EQ(onlyClosed.requests.size(), 1u);
  EXPECT_EQ(onlyClosed.requests[0].id, closed);
}

TEST_F(HelpDeskHandlersTest, TheAgentAnswersAfterTheDelayOnceAndARequesterCommentReopens) {
  std::vector<HelpDeskPush> pushes;
  handlers.SetPushSink([&](const HelpDeskPush& push) { pushes.push_back(push); });
  const std::string token = SignIn("um5", "d1");
  EXPECT_EQ(Call("POST", "api/push_notification_devices",
                 R"({"identifier":"device-1","locale":"en-US"})", token)
                .status,
            200);
  const int64_t id = NewTicket(token);

  clock.Advance(std::chrono::milliseconds(2999));
  EXPECT_EQ(handlers.Sweep(), 0);
  clock.Advance(std::chrono::milliseconds(1));
  const auto comments = ReadAs<CommentsRead>(Call("GET", Path(id, "/comments"), "", token));
  ASSERT_EQ(comments.comments.size(), 2u);
  EXPECT_EQ(comments.comments[1].body, kHelpDeskAgentReply);
  const int64_t agent = comments.comments[1].authorId;
  const auto isAgent = [&](int64_t user) {
    for (const auto& u : comments.users) {
      if (u.id == user) return u.agent;
    }
    return false;
  };
  EXPECT_TRUE(isAgent(agent));
  EXPECT_FALSE(isAgent(comments.comments[0].authorId));
  EXPECT_EQ(ReadAs<TicketOneRead>(Call("GET", Path(id), "", token)).request.status, "pending");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].identifier, "device-1");
  EXPECT_EQ(pushes[0].ticketId, std::to_string(id));

  clock.Advance(std::chrono::minutes(1));
  EXPECT_EQ(handlers.Sweep(), 0);  // its last comment is the agent's
  EXPECT_EQ(
      Call("POST", Path(id, "/comments"), R"({"body":"Thanks","attachments":[]})", token).status,
      201);
  EXPECT_EQ(ReadAs<TicketOneRead>(Call("GET", Path(id), "", token)).request.status, "open");
  clock.Advance(std::chrono::milliseconds(3000));
  EXPECT_EQ(handlers.Sweep(), 1);
  EXPECT_EQ(pushes.size(), 2u);
}

TEST_F(HelpDeskHandlersTest, KnobsAnswerConflictsAndAMalformedRecordOnce) {
  const std::string token = SignIn("um5", "d1");
  const int64_t id = NewTicket(token);
  world.Change([](World& w) { w.HelpDesk.ConflictsDue = 2; });
  EXPECT_EQ(Call("GET", "api/requests", "", token).status, 409);
  EXPECT_EQ(Call("GET", "api/ticket_forms", "", token, {{"ids", "1001"}}).status, 409);
  EXPECT_EQ(Call("GET", "api/requests", "", token).status, 200);

  world.Change([](World& w) { w.HelpDesk.MalformedNext = true; });
  EXPECT_FALSE(ReadAs<TicketOneRead>(Call("GET", Path(id), "", token)).request.createdAt);
  EXPECT_TRUE(ReadAs<TicketOneRead>(Call("GET", Path(id), "", token)).request.createdAt);
}

TEST_F(HelpDeskHandlersTest, FormsAreListedByTheirIds) {
  const std::string token = SignIn("um5", "d1");
  const auto reply = Call("GET", "api/ticket_forms", "", token, {{"ids", "7,1001"}});
  EXPECT_EQ(reply.status, 200);
  EXPECT_NE(reply.body.find(R"("id":1001)"), std::string::npos) << reply.body;
  EXPECT_NE(reply.body.find(R"("type":"tagger")"), std::string::npos) << reply.body;
  EXPECT_NE(reply.body.find(R"("value":"game_problem","isDefault":true)"), std::string::npos)
      << reply.body;
  EXPECT_EQ(reply.body.find(R"("id":7)"), std::string::npos) << reply.body;
}

TEST(HelpDeskHttpTest, ServedUnderItsPrefixWithTheServersOwnSweep) {
  WorldStore world{NewWorld()};
  world.Change([](World& w) { w.HelpDesk.ReplyDelayMs = 0; });
  HttpServer server(world);
  // The agent's answer reaches a push device as a push: the test waits on that.
  std::promise<void> pushed;
  server.ServeHelpDesk([&pushed, once = std::make_shared<std::once_flag>()](const HelpDeskPush&) {
    std::call_once(*once, [&pushed] { pushed.set_value(); });
  });
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  client.set_connection_timeout(std::chrono::seconds(5));
  client.set_read_timeout(std::chrono::seconds(5));
  auto token = client.Post(
      "/helpdesk/api/access/anonymous",
      R"({"appId":"local-helpdesk-app","clientId":"local-helpdesk-client","installId":"d1",)"
      R"("name":"um5","email":"Anonymous"})",
      "application/json");
  ASSERT_TRUE(token);
  ASSERT_EQ(token->status, 200);
  const auto read = json::FromJsonStr<TokenRead>(token->body);
  ASSERT_TRUE(read);
  const httplib::Headers auth{{"Authorization", "Bearer " + read->accessToken},
                              {std::string(HelpDeskHandlers::kLocaleHeader), "de-DE"}};
  auto device = client.Post("/helpdesk/api/push_notification_devices", auth,
                            R"({"identifier":"push-1","locale":"de-DE"})", "application/json");
  ASSERT_TRUE(device);
  ASSERT_EQ(device->status, 200);
  auto created = client.Post("/helpdesk/api/requests", auth, kNewTicket, "application/json");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 201);
  // No request follows the ticket before the answer, so only the server's own timer can let the
  // agent answer: the one bounded wait on real I/O.
  ASSERT_EQ(pushed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(world.Read([](const World& w) { return w.HelpDesk.Tickets.at(0).Status; }), "pending");
  auto closed = client.Get("/helpdesk/api/requests?status=closed", auth);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->body, R"({"requests":[]})");
  EXPECT_EQ(world.Read([](const World& w) { return w.HelpDesk.Identities.at(0).Locale; }), "de-DE");
  server.Stop();
  EXPECT_EQ(server.HelpDeskUrl(), "http://127.0.0.1:0/helpdesk");
}

TEST(HelpDeskWorldTest, ASectionKeptAndReadBack) {
  World world = NewWorld();
  world.HelpDesk.Tickets.push_back({});
  world.HelpDesk.Tickets[0].Id = 120;
  world.HelpDesk.Tickets[0].CustomFields.TryAdd("2001", "other_question");
  const auto read = json::FromJsonStr<World>(json::ToJsonStr(world));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->HelpDesk.Tickets.size(), 1u);
  EXPECT_EQ(read->HelpDesk.Tickets[0].CustomFields["2001"], "other_question");
  ASSERT_EQ(read->HelpDesk.Forms.size(), 1u);
  EXPECT_EQ(read->HelpDesk.Forms[0].Fields.at(0).Options.size(), 3u);
}

}  // namespace
}  // namespace local_server
