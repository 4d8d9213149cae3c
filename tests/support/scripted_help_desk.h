#pragma once

// A help-desk wrapper over the scripted help-desk SDK, with an engine host of its own whose
// object "ZendeskPlugin" carries the receiver behaviour, so that the SDK's answers travel the
// engine-message road; the configuration's form ids are "12". For view-model and command tests
// whose support service hands out this wrapper. Test thread (the host's main thread).

#include <memory>
#include <string>

#include "json/json_main.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "plugins/helpdesk/zendesk_behaviour.h"
#include "plugins/helpdesk/zendesk_config.h"
#include "plugins/helpdesk/zendesk_wrapper.h"
#include "support/scripted_help_desk_sdk.h"

namespace test_support {

struct ScriptedHelpDesk {
  ScriptedHelpDesk() {
    auto object = host.CreateObject("ZendeskPlugin");
    host.AddObject(object);
    behaviour = object->AddComponent<plugins::ZendeskBehaviour>();
    behaviour->Initialize([sdk = sdk](const std::string& text) { sdk->OnResponse(text); });
    sdk->Initialize("ZendeskPlugin", "", "", "");
    wrapper = plugins::Zendesk::Create(
        sdk, json::FromJsonStr<plugins::ZendeskConfigData>(R"({"_formIds":"12"})").value());
  }

  platform::engine::Host host{platform::engine::HostOptions{}};
  std::shared_ptr<platform::helpdesk::test::ScriptedHelpDeskSdk> sdk =
      std::make_shared<platform::helpdesk::test::ScriptedHelpDeskSdk>();
  std::shared_ptr<plugins::ZendeskBehaviour> behaviour;
  std::shared_ptr<plugins::IZendeskWrapper> wrapper;
};

}  // namespace test_support
