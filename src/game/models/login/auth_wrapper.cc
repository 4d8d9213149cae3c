#include "game/models/login/auth_wrapper.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "base/format.h"
#include "base/guid.h"
#include "core/models/threads/main_thread_extensions.h"
#include "game/models/login/auth_actions.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& AuthWrapperLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AuthWrapper");
  return log;
}

// Whether a block of the state has a user.
bool HoldsAccount(const DeviceAuthState& state) {
  for (const auto& [id, block] : state.ClusterIdToBlock) {
    if (block.GetUserByPriority()) return true;
  }
  return false;
}

// A copy of the stored record, so that nothing edits the settings service's cached object.
template <class T>
std::optional<T> CopyOf(const std::shared_ptr<const T>& record) {
  if (!record) return std::nullopt;
  return *record;
}

}  // namespace

AuthWrapper::AuthWrapper(std::shared_ptr<core::IDynamicSettingsService> localSettings,
                         std::shared_ptr<core::IDynamicSettingsService> cloudSettings)
    : _localSettings(std::move(localSettings)), _cloudSettings(std::move(cloudSettings)) {
  core::CheckCurrent(*_mainThread.Get());
  LoadClientData();
  _state = LoadOrRecoverState();
}

DeviceAuthState& AuthWrapper::GetOrCreateState() {
  if (!_state) _state.emplace();
  return *_state;
}

void AuthWrapper::ResetDeviceAuthState() { _state.emplace(); }

void AuthWrapper::SetDeviceUser(int32_t clusterId, const DeviceUser& user) {
  core::CheckCurrent(*_mainThread.Get());
  DeviceAuthState& state = GetOrCreateState();
  state.CurrentClusterId = clusterId;
  auto it = state.ClusterIdToBlock.find(clusterId);
  ClusterBlock& block = it != state.ClusterIdToBlock.end()
                            ? it->second
                            : state.ClusterIdToBlock.Set(clusterId, ClusterBlock());
  if (user.IsGuest()) {
    block.Guest = user;
  } else {
    block.NonGuest = user;
  }
  SaveState();
}

void AuthWrapper::SaveState() {
  core::CheckCurrent(*_mainThread.Get());
  if (!_state) {
    AuthWrapperLog().Warn("Auth state not saved, it's null");
    return;
  }
  if (_placeholderBlock && _state->CurrentClusterId != kUnknownClusterId) {
    // The server named the account's cluster: the block taken back from the recent logins goes,
    // unless the server filled it with connection data of its own.
    auto placeholder = _state->ClusterIdToBlock.find(kUnknownClusterId);
    if (placeholder != _state->ClusterIdToBlock.end() && !placeholder->second.Cluster) {
      _state->ClusterIdToBlock.Remove(kUnknownClusterId);
    }
    _placeholderBlock = false;
  }
  Store(std::make_shared<const DeviceAuthState>(*_state));
}

void AuthWrapper::RestoreState() {
  core::CheckCurrent(*_mainThread.Get());
  _state = LoadOrRecoverState();
}

void AuthWrapper::AddSuccessfulLogin() {
  core::CheckCurrent(*_mainThread.Get());
  const DeviceUser* current = GetCurrent();
  if (!current) {
    AuthWrapperLog().Error("Can't add successful login, current user is null!");
    return;
  }
  DeviceUser user = *current;
  std::vector<DeviceUser>& logins = _clientData.LastSuccessfulLogins;
  if (user.Credentials) {
    std::erase_if(logins, [&user](const DeviceUser& entry) {
      return entry.Credentials && entry.Credentials->AuthKey == user.Credentials->AuthKey;
    });
  }
  logins.insert(logins.begin(), std::move(user));
  if (logins.size() > game::ClientData::kMaxLastSuccessfulLogins) {
    logins.resize(game::ClientData::kMaxLastSuccessfulLogins);
  }
  SaveClientData();
}

std::string AuthWrapper::CreateSocialId(int64_t id) { return base::Format("um{0}", id); }

std::optional<int64_t> AuthWrapper::TryGetSocialId(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  std::string_view digits = text.substr(2);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t id = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, id);
  if (digits.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return id;
}

std::shared_ptr<IAuthAction> AuthWrapper::Process(const DeviceAuthAction& action,
                                                  const std::shared_ptr<AuthActionsChain>& chain) {
  return CreateAuthAction(action, chain);
}

std::shared_ptr<IAuthAction> AuthWrapper::RestoreState(
    const std::shared_ptr<AuthActionsChain>& chain) {
  return std::make_shared<RestoreStateAction>(chain);
}

std::shared_ptr<IAuthAction> AuthWrapper::SaveState(
    const std::shared_ptr<AuthActionsChain>& chain) {
  return std::make_shared<SaveStateAction>(chain);
}

void AuthWrapper::ReleaseManaged() {
  _state.reset();
  _clientData = game::ClientData();
  _localSettings.reset();
  _cloudSettings.reset();
  AuthWrapperReadonly::ReleaseManaged();
}

std::optional<DeviceAuthState> AuthWrapper::LoadState() const {
  std::optional<DeviceAuthState> local;
  if (_localSettings) local = CopyOf(_localSettings->Get<DeviceAuthState>());
  if (local && HoldsAccount(*local)) return local;
  std::optional<DeviceAuthState> cloud;
  if (_cloudSettings) cloud = CopyOf(_cloudSettings->Get<DeviceAuthState>());
  if (cloud && HoldsAccount(*cloud)) {
    // A local state the client wrote without an account, or one set aside, loses to an account
    // the cloud copy still holds; a local state that is simply not there takes it silently.
    if (local) {
      AuthWrapperLog().Warn(
          "The local device auth state holds no account: the cloud copy's account is taken");
    } else if (auto place = LocalSetAsidePlace()) {
      AuthWrapperLog().WarnFormat(
          "The local device auth state was unreadable and is kept as {0}: the cloud copy's "
          "account is taken",
          *place);
    }
    return cloud;
  }
  return local ? std::move(local) : std::move(cloud);
}

std::optional<std::string> AuthWrapper::LocalSetAsidePlace() const {
  if (!_localSettings) return std::nullopt;
  return _localSettings->SetAsidePlace<DeviceAuthState>();
}

std::optional<DeviceAuthState> AuthWrapper::LoadOrRecoverState() {
  _placeholderBlock = false;
  if (auto state = LoadState()) return state;
  const auto& logins = _clientData.LastSuccessfulLogins;
  auto last = std::find_if(logins.begin(), logins.end(), [](const DeviceUser& user) {
    return user.Credentials && user.Credentials->AuthKey && !user.Credentials->AuthKey->empty();
  });
  if (last != logins.end()) {
    DeviceAuthState state;
    ClusterBlock block;
    (last->IsGuest() ? block.Guest : block.NonGuest) = *last;
    state.ClusterIdToBlock.Set(kUnknownClusterId, std::move(block));
    state.CurrentClusterId = kUnknownClusterId;
    _placeholderBlock = true;
    AuthWrapperLog().WarnFormat(
        "No device auth state could be read ({0}): account {1} of the recent logins is taken back, "
        "its cluster comes from the server",
        WhyNoState(), last->Credentials->Id);
    return state;
  }
  const bool lostClientData =
      _localSettings && _localSettings->SetAsidePlace<game::ClientData>().has_value();
  const bool lostState = LocalSetAsidePlace().has_value();
  if (lostState || lostClientData || !logins.empty()) {
    AuthWrapperLog().WarnFormat(
        "No device auth state could be read ({0}) and the recent logins hold no account to take "
        "back{1}: the authentication server makes a new guest account",
        WhyNoState(),
        std::string(lostClientData ? " (their record was unreadable and is kept aside)" : ""));
  }
  return std::nullopt;
}

std::string AuthWrapper::WhyNoState() const {
  if (auto place = LocalSetAsidePlace()) {
    return "its record was unreadable and is kept as " + *place;
  }
  if (_cloudSettings) {
    if (auto place = _cloudSettings->SetAsidePlace<DeviceAuthState>()) {
      return "its cloud record was unreadable and is kept as " + *place;
    }
  }
  return "none is stored";
}

void AuthWrapper::LoadClientData() {
  std::optional<game::ClientData> data;
  if (auto local = _localSettings) data = CopyOf(local->Get<game::ClientData>());
  bool fromCloud = false;
  if (!data) {
    if (auto cloud = _cloudSettings) data = CopyOf(cloud->Get<game::ClientData>());
    fromCloud = data.has_value();
  }
  _clientData = data ? std::move(*data) : game::ClientData();
  // A cloud copy was made on another installation: it never keeps that installation's id.
  if (fromCloud || !_clientData.ClientGuid || _clientData.ClientGuid->empty()) {
    _clientData.ClientGuid = base::Guid::NewGuid().ToString();
  }
}

void AuthWrapper::SaveClientData() { Store(std::make_shared<const game::ClientData>(_clientData)); }

template <class T>
void AuthWrapper::Store(std::shared_ptr<const T> record) {
  if (auto local = _localSettings) local->Save(record);
  if (auto cloud = _cloudSettings) cloud->Save(std::move(record));
}

}  // namespace game
