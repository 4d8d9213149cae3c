#include "game/models/login/commands/accept_user_agreement_cmd.h"

#include "core/models/network/logic_exception.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::AcceptUserAgreementCmdIn,
                      ::game::AcceptUserAgreementCmdOut);

namespace game {

AcceptUserAgreementCmd::AcceptUserAgreementCmd(std::vector<int32_t> userAgreements)
    : _userAgreements(std::move(userAgreements)) {
  SetServerMethod(kServerMethod);
}

AcceptUserAgreementCmdIn AcceptUserAgreementCmd::OnStart() {
  return AcceptUserAgreementCmdIn{_userAgreements};
}

AcceptUserAgreementCmd::OkStatus AcceptUserAgreementCmd::OnOk(
    const AcceptUserAgreementCmdOut& output) {
  std::shared_ptr<const AuthServerCredentials> credentials = Settings->Get<AuthServerCredentials>();
  if (!credentials) {
    throw core::LogicException(0, "User agreement accepted without authentication credentials");
  }
  _userAgreementService->SetInfo(UserAgreementInfo{credentials->UserSocialId, output.Token});
  return OkStatus::Default;
}

void AcceptUserAgreementCmd::OnError(const std::exception_ptr& e) {
  HandleError(core::ErrorSource::Auth(GetTag()), e);
}

}  // namespace game
