// The admin form's commands, analytics and failures sent by hand.

#include <exception>
#include <memory>
#include <string>

#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "core/models/network/engine_web_exception.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "game/models/commands/user_hang_cmd.h"
#include "game/models/gameplay/auto_refresh/confirm_activity_cmd.h"
#include "game/models/gameplay/modules/game_settings/commands/set_locale_cmd.h"
#include "game/models/login/authenticate_dto.h"
#include "game/view_models/modules/admin/admin_form_view_model.h"
#include "logging/log.h"

namespace game {

void AdminFormViewModel::OnSwitchToEnglish() { std::make_shared<SetLocaleCmd>("en-US")->Execute(); }

void AdminFormViewModel::OnSwitchToRussian() { std::make_shared<SetLocaleCmd>("ru-RU")->Execute(); }

// Nothing is thrown here: the exception is wrapped directly and handed to the error service with
// the default policy. ErrorCode is read at the press, so the value it holds then goes out with the
// failure.
void AdminFormViewModel::OnTestInGameError() {
  Close();
  _errorService->Handle(core::ErrorSource::Game("Test"),
                        std::make_exception_ptr(core::LogicException(
                            ErrorCode.Value(), std::string(kTestErrorMessage))),
                        core::ErrorHandlePolicy::Default);
}

// Feeds the statistics the sequence error, ok, error, error without making a request. The ok in
// the middle splits the errors into a run of one and a run of two.
void AdminFormViewModel::TestBadConnection() {
  Close();
  _errorStatistics->OnError(nullptr);
  _errorStatistics->OnOk();
  _errorStatistics->OnError(nullptr);
  _errorStatistics->OnError(nullptr);
}

void AdminFormViewModel::OnConfirmActivity() { std::make_shared<ConfirmActivityCmd>()->Execute(); }

void AdminFormViewModel::OnRefreshDailyUpdates() { _dailyUpdates->ForceRefresh(); }

void AdminFormViewModel::Hang() { std::make_shared<UserHangCmd>()->Execute(); }

void AdminFormViewModel::TestFirebase() {
  _firebaseService->LogEvent("testEvent", {{"level", "1"}, {"test", "1"}});
}

// The web exception is built and reported without being thrown, so this exercises only the error
// tracking, not the network code.
void AdminFormViewModel::TestFirebaseValidation() {
  _firebaseService->TrackHttpError(
      kTestHttpErrorTag,
      std::make_exception_ptr(core::EngineWebException("UnknownError", true, true, 302, false)));
}

void AdminFormViewModel::TestDeviceInfo() {
  // This local keeps the settings alive while DescribeDevice works with the raw pointer; without
  // settings it is passed null.
  const std::shared_ptr<const core::BuildSettings> build =
      _clientSettings->Get<core::BuildSettings>();
  const DeviceData data = DescribeDevice(*_deviceService, build.get());
  Log().Info("DEVICE INFO: \n\n + " + data.TestData());
}

void AdminFormViewModel::EnableDisableBottleneckChannel() {
  // The channel factory is an optional dependency, so it is tested before use, and the local
  // pointer holds it through the toggle.
  const std::shared_ptr<BottleneckChannelFactory> bottleneck = _bottleneck.Get();
  if (!bottleneck) {
    Log().Warn("Bottleneck channel not found");
    return;
  }
  bottleneck->SetEnabled(!bottleneck->Enabled());
  // Reads the state back after the switch, so the line logs what the channel reports and not what
  // was asked for.
  Log().Warn(bottleneck->Enabled() ? "Bottleneck channel was enabled"
                                   : "Bottleneck channel was disabled");
}

}  // namespace game
