#include "game/view_models/modules/admin/force_login_view_model.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/int_parse.h"
#include "core/models/settings/build_settings.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& ForceLoginLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ForceLoginViewModel");
  return log;
}

// A decimal 64-bit number with white space around it and one leading sign, as the platform
// parses it; none for anything else.
std::optional<int64_t> ParseInt64(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlank) - first + 1);
  if (text.starts_with('+')) text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void ServerSelectableViewModel::Set(const ServerParams& params) {
  ServerName.Set(params.Name);
  IsSelected.Set(params.Name == params.SelectedName);
  if (params.OnSelect) _onSelect = params.OnSelect;
}

void ServerSelectableViewModel::OnSelectClick() {
  if (_onSelect) _onSelect(ServerName.Value().value_or(""));
}

void ForceLoginViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  RebuildServers();
  _selectedServer = SelectedServerName();
  SocialId.Set("");
  AuthKey.Set("");
  ClusterId.Set("");
}

std::string ForceLoginViewModel::SelectedServerName() const {
  const std::vector<std::string> servers = _forceLoginSetter->Servers();
  const int32_t index = _forceLoginSetter->SelectedServerIndex();
  return index >= 0 && static_cast<std::size_t>(index) < servers.size() ? servers[index]
                                                                        : std::string();
}

void ForceLoginViewModel::RebuildServers() {
  const std::string selected = SelectedServerName();
  std::vector<ServerParams> rows;
  for (const std::string& name : _forceLoginSetter->Servers()) {
    rows.push_back({name, selected, [weak = WeakFrom(this)](const std::string& serverName) {
                      if (auto self = weak.lock()) self->SelectNewServer(serverName);
                    }});
  }
  core::CollectionSetterExtensions::Set(Servers, rows);
}

void ForceLoginViewModel::SelectNewServer(const std::string& serverName) {
  _forceLoginSetter->SetServer(serverName);
  RebuildServers();
}

void ForceLoginViewModel::DoLogin() {
  const std::string socialIdText = SocialId.Value().value_or("");
  const std::string authKey = AuthKey.Value().value_or("");
  if (socialIdText.empty() || authKey.empty()) return;
  int32_t clusterId = 0;
  const std::optional<int64_t> socialId = ParseInt64(socialIdText);
  if (base::TryParseInt32(ClusterId.Value().value_or(""), clusterId) != base::IntParseResult::Ok ||
      !socialId) {
    ForceLoginLog().Debug("Failed to force login: invalid clusterId");
    return;
  }
  if (*socialId != 0) {
    DeviceUser user;
    user.Credentials = PrimaryCredentials{*socialId, authKey};
    {
      auto guard = _loginModel->Edit();
      guard.Model()->Login().Auth().SetDeviceUser(clusterId, user);
    }
    if (SelectedServerName() != _selectedServer) {
      auto buildSettings = _clientSettings->Get<core::BuildSettings>();
      auto changed = buildSettings ? std::make_shared<core::BuildSettings>(*buildSettings)
                                   : std::make_shared<core::BuildSettings>();
      changed->AuthUrl = _forceLoginSetter->AuthUrl();
      _clientSettings->Replace<core::BuildSettings>(std::move(changed));
    }
  }
  _restartService->RequestRestart(RestartParameters::Default());
}

}  // namespace game
