#pragma once

// The local help desk's pushes as the phone's push platform carries them: each agent reply sent
// to `deviceToken` reaches `manager` as a push of type 3 naming its ticket ("ti"), delivered
// while in game on the thread that let the agent answer (a request's, or the test's Sweep).
// Replies to other devices are not this device's. The manager is held weakly: a push after it
// went is dropped.
//
//   auto push = std::make_shared<ScriptedPushNotificationManager>();
//   LoopbackHelpDeskServer helpDesk(server, world, HelpDeskPushesTo(push, "device-token"));

#include <memory>
#include <string>

#include "support/loopback_help_desk_server.h"
#include "support/scripted_push_notification_manager.h"

namespace test_support {

LoopbackHelpDeskServer::PushSink HelpDeskPushesTo(
    const std::shared_ptr<ScriptedPushNotificationManager>& manager, std::string deviceToken);

}  // namespace test_support
