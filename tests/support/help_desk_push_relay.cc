/*
 * Makes the callback that turns a help desk push into a PushNotificationData, after checking that
 * the manager still exists and the device token matches.
 */
#include "support/help_desk_push_relay.h"

#include <utility>

#include "apps/local_server/helpdesk_handlers.h"
#include "json/json_main.h"

namespace test_support {
namespace {

constexpr int32_t kHelpDeskReplyPushType = 3;

struct HelpDeskReplyObject {
  std::string ti;
  JSON_RECORD(HelpDeskReplyObject, JF(ti));
};

}  // namespace

LoopbackHelpDeskServer::PushSink HelpDeskPushesTo(
    const std::shared_ptr<ScriptedPushNotificationManager>& manager, std::string deviceToken) {
  return [weak = std::weak_ptr(manager),
          deviceToken = std::move(deviceToken)](const local_server::HelpDeskPush& push) {
    // The locked pointer keeps the manager alive until the delivery returns.
    const auto held = weak.lock();
    if (!held || push.identifier != deviceToken) return;
    plugins::PushNotificationData data;
    data.TypeId = kHelpDeskReplyPushType;
    // A ticketId of "12" is sent as {"ti":"12"}.
    data.SerializedObject = json::ToJsonStr(HelpDeskReplyObject{push.ticketId});
    held->DeliverPushWhileInGame(data);
  };
}

}  // namespace test_support
