#pragma once

// The fixture of the authentication command's tests (authenticate_cmd_*test.cc): AuthCmdFixture
// with one run of the command, and readings of the stores.

#include "game/models/login/commands/authenticate_cmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "game/models/login/commands/connect_to_store_cmd.h"
#include "game/models/login/commands/logoff_cmd.h"
#include "game/models/login/commands/set_device_token_cmd.h"
#include "game/models/login/facebook/commands/facebook_cmds.h"
#include "game/models/login/facebook/service/facebook_service.h"
#include "game/models/login/local_game_settings.h"
#include "game/models/network/network_cmd_factory.h"
#include "json/json_main.h"
#include "support/answering_auth_processor.h"
#include "support/auth_cmd_fixture.h"
#include "support/log_capture.h"
#include "support/loopback_auth_server.h"
#include "support/recording_event_queue.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_restart_service.h"
#include "support/recording_settings_storage.h"
#include "support/recording_user_id_services.h"
#include "support/scripted_facebook_sdk.h"
#include "support/timing_out_guard_service.h"
#include "support/transport_fixture.h"
#include "support/view_models/recording_crash_report.h"

namespace game::test {

using core::test::RecordingSettingsStorage;
using core::test::ScopedService;

constexpr const char* kMethod = "AuthenticateIncludeBundlesManifest";

template <class T>
std::string Stored(RecordingSettingsStorage& storage) {
  auto record = storage.Read<T>();
  return record ? json::ToJsonStr(*record) : std::string("none");
}

inline size_t SavesOf(const RecordingSettingsStorage& storage, std::string_view typeName) {
  size_t count = 0;
  for (const auto& save : storage.Saves()) count += save.TypeName.ends_with(typeName) ? 1 : 0;
  return count;
}

class AuthenticateCmdTest : public test::AuthCmdFixture {
 protected:
  // One run of the authentication command.
  Outcome RunAuthenticate() { return Run(std::make_shared<AuthenticateCmd>()); }
  // What the command's reply carried; null unless it succeeded.
  static const AuthenticateCmdOut* OutputOf(const AuthenticateCmd& cmd) {
    return cmd.Output() ? &cmd.Output()->Value.Value : nullptr;
  }
};

}  // namespace game::test
