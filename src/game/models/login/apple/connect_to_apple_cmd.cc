/*
 * Builds the request that links an account to an Apple ID and logs how the command ended. The
 * constructor sets the server method, OnStart() fills the input from the stored values, and OnOk()
 * or OnError() takes the outcome.
 */
#include "game/models/login/apple/connect_to_apple_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/network/network_cmd_forms.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(AuthExtCmdFamily, ::game::ConnectToAppleCmdIn, ::game::ConnectToAppleCmdOut);

namespace game {
namespace {

logging::ILog& AppleLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ConnectToAppleCmd");
  return log;
}

}  // namespace

ConnectToAppleCmd::ConnectToAppleCmd(std::optional<std::string> idToken,
                                     std::optional<int64_t> knownUserId)
    : _idToken(std::move(idToken)), _knownUserId(knownUserId) {
  SetServerMethod(kServerMethod);
}

ConnectToAppleCmd::~ConnectToAppleCmd() = default;

ConnectToAppleCmdIn ConnectToAppleCmd::OnStart(ILoginModel& /*model*/) {
  ConnectToAppleCmdIn input;
  input.IdToken = _idToken;
  // Presence decides, not the value: a known id of 0 still gives a record with KnownUserId 0.
  if (_knownUserId) input.ReconnectData = AppleAccountReconnectDto{*_knownUserId};
  return input;
}

void ConnectToAppleCmd::OnOk(ILoginModel& /*model*/, const ConnectToAppleCmdIn& /*input*/,
                             const ConnectToAppleCmdOut& /*output*/) {
  // A reply with Error set arrives here too, so this log line does not prove that the link was
  // made.
  AppleLog().Info("ConnectToAppleCmd OnOk");
}

void ConnectToAppleCmd::OnError(ILoginModel& model, const std::exception_ptr& e) {
  AppleLog().Info("ConnectToAppleCmd OnError " + base::ExceptionMessage(e));
  // This override replaces the base's handler, so the usual error report depends on this call.
  AuthExtLogicCmd::OnError(model, e);
}

}  // namespace game
