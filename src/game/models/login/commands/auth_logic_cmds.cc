#include "game/models/login/commands/auth_logic_cmds.h"

#include <string_view>

#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/network_cmd_factory.h"

namespace game {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "http://host[:port][/...]" with a loopback host.
bool IsLoopbackHttp(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (!StartsWith(url, kScheme)) return false;
  std::string_view rest = url.substr(kScheme.size());
  return GameServerUrl::IsLoopbackAddress(rest.substr(0, rest.find('/')));
}

}  // namespace

core::Dep<INetworkCmdFactory> PullNetworkCmdFactory() {
  return core::PullRequired<INetworkCmdFactory>();
}

const INetworkCmdFactory& NetworkCmdFactoryOf(const core::Dep<INetworkCmdFactory>& factory) {
  return *factory;
}

std::string CheckedAuthUrl(const std::string& url) {
  if (url.empty()) throw base::ArgumentNullException("url");
  if (!StartsWith(url, "https://") && !IsLoopbackHttp(url)) {
    throw base::ArgumentException("Authentication address must be https", "url");
  }
  return url;
}

AuthRequestDto<> MakeAuthEnvelope(
    ILoginModel& model, const core::BuildSettings* build, const IFacebookService* facebook,
    const std::optional<std::vector<DeviceAuthActionResult>>& results) {
  AuthRequestDto<> envelope;
  if (build) {
    envelope.AppId = build->AppId;
    envelope.ClientVersion = std::to_string(build->ClientVersion);
    if (!build->ServerGroup.empty()) envelope.ServerGroup = build->ServerGroup;
  }
  envelope.DeviceAuthState = model.Login().Auth().GetOrCreateState();
  if (facebook) envelope.CurrentLoggedFbUser = facebook->CreateCredentials();
  envelope.ActionResults = results;
  return envelope;
}

std::shared_ptr<IAuthActionsProcessor> AuthProcessorOf(ILoginModel& model) {
  AuthWrapper& auth = model.Login().Auth();
  return std::static_pointer_cast<AuthWrapper>(auth.shared_from_this());
}

logging::ILog& AuthLogicCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AuthExtLogicCmd");
  return log;
}

}  // namespace game
