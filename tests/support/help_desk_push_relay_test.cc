// The local help desk's reply pushes carried to a scripted push manager: a type-3 push naming
// the ticket, for the device it was made for only, and nothing once the manager is gone.

#include "support/help_desk_push_relay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/local_server/helpdesk_handlers.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "json/json_main.h"

namespace test_support {
namespace {

// The one field of the sign-in reply that the later calls need.
struct TokenRead {
  std::string accessToken;
  JSON_RECORD(TokenRead, JF(accessToken));
};

// Calls the help desk handlers directly, without a network: Call builds each request, `world`
// keeps the tickets, and what the manager delivers in game is collected in `pushes`.
class HelpDeskPushRelayTest : public ::testing::Test {
 protected:
  // The second callback counts pushes delivered as out of game, so a test can show that none went
  // that way. The callbacks capture `this`, so the manager must not deliver once the fixture is
  // gone.
  HelpDeskPushRelayTest() {
    manager->Initialize(
        [](const std::string&) {}, [this](const plugins::PushNotificationData&) { ++outOfGame; },
        [this](const plugins::PushNotificationData& data) { pushes.push_back(data); });
  }
  local_server::HelpDeskReply Call(const std::string& path, const std::string& body,
                                   const std::string& token = "") {
    local_server::HelpDeskRequest request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    // An empty token leaves the authorization unset, as the anonymous sign-in does.
    if (!token.empty()) request.authorization = "Bearer " + token;
    return handlers.Handle(request);
  }
  // A requester whose device `identifier` is registered, with one ticket waiting for the agent.
  void TicketFrom(const std::string& name, const std::string& identifier) {
    const auto signedIn =
        Call("api/access/anonymous",
             R"({"appId":"local-helpdesk-app","clientId":"local-helpdesk-client",)"
             R"("installId":"d-)" +
                 name + R"(","name":")" + name + R"(","email":"Anonymous"})");
    const std::string token = json::FromJsonStr<TokenRead>(signedIn.body).value().accessToken;
    // The device and the ticket are both filed under the token from the sign-in, which ties the
    // ticket to that device. A failed ASSERT here leaves only this helper; the calling test goes
    // on.
    ASSERT_EQ(Call("api/push_notification_devices",
                   R"({"identifier":")" + identifier + R"(","locale":"en-US"})", token)
                  .status,
              200);
    ASSERT_EQ(Call("api/requests",
                   R"({"tags":[],"attachments":[],"subject":"Lost","description":"My axe",)"
                   R"("email":")" +
                       name +
                       R"(","ticketFormId":1001,"metadata":{},)"
                       R"("customFields":{}})",
                   token)
                  .status,
              201);
  }
  // Every ticket is due the agent's answer from now on.
  void NoDelay() {
    world.Change([](local_server::World& w) { w.HelpDesk.ReplyDelayMs = 0; });
  }
  // Index 0 is the ticket of the test's first TicketFrom call.
  int64_t TicketId(size_t index) {
    return world.Read(
        [&](const local_server::World& w) { return w.HelpDesk.Tickets.at(index).Id; });
  }

  // Declared before `handlers`, which is built on it.
  local_server::WorldStore world{local_server::NewWorld()};
  local_server::HelpDeskHandlers handlers{world};
  std::shared_ptr<ScriptedPushNotificationManager> manager =
      std::make_shared<ScriptedPushNotificationManager>();
  std::vector<plugins::PushNotificationData> pushes;
  int outOfGame = 0;
};

TEST_F(HelpDeskPushRelayTest, AReplyArrivesInGameAsATicketPushForItsDeviceOnly) {
  handlers.SetPushSink(HelpDeskPushesTo(manager, "device-a"));
  TicketFrom("um5", "device-a");
  TicketFrom("um6", "device-b");
  NoDelay();
  // Both tickets are answered, one for each device, but the sink drops the push for device-b, so a
  // single push is left.
  ASSERT_EQ(handlers.Sweep(), 2);
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].TypeId, 3);
  // The id is a number in the world but travels as a JSON string, hence the inner quotes: ticket 7
  // would give {"ti":"7"}.
  EXPECT_EQ(pushes[0].SerializedObject, R"({"ti":")" + std::to_string(TicketId(0)) + R"("})");
  EXPECT_EQ(outOfGame, 0);
  EXPECT_EQ(handlers.Sweep(), 0);  // answered once
  EXPECT_EQ(pushes.size(), 1u);
}

TEST_F(HelpDeskPushRelayTest, NothingArrivesOnceTheManagerIsGone) {
  handlers.SetPushSink(HelpDeskPushesTo(manager, "device-a"));
  TicketFrom("um5", "device-a");
  // The sink was made while the manager lived and holds it weakly, so this reset makes its lock()
  // return null.
  manager.reset();
  NoDelay();
  // Sweep still counts the answer, because the ticket is answered whether or not a push arrives.
  EXPECT_EQ(handlers.Sweep(), 1);
  EXPECT_TRUE(pushes.empty());
}

}  // namespace
}  // namespace test_support
