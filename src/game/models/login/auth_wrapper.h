#pragma once

// The device's authentication state with its writes: the state and the client data are this
// wrapper's own copies, loaded from the local store (else the cloud store) at creation and saved
// to both as copies, so an edit never reaches a stored record before it is saved and a restore
// really drops it. It is also the action processor of the authentication action chain.
//
// Every store operation runs on the main thread; every caller holds the login model's edit guard.
//
// A local state without an account (written empty, or unreadable and set aside) gives way to the
// cloud copy when that holds one. A stored text holding none of the state's keys is unreadable.
// A device without a readable state (none stored, or its record unreadable and set aside) whose
// recent logins still hold an account with its key takes that account back: the state gets it as
// the user of a placeholder block, kUnknownClusterId, made current, and the authentication server
// names the account's real cluster (its chain replaces the block and switches the cluster); the
// placeholder is dropped when that state is saved. Without such an account the server makes a new
// guest account, which a warning says when an earlier state or login was lost. Nothing is stored
// until a chain saves.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/services.h"
#include "core/models/settings/dynamic_settings_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/login/auth_actions_chain.h"
#include "game/models/login/auth_wrapper_readonly.h"

namespace game {

class AuthWrapper : public AuthWrapperReadonly, public IAuthActionsProcessor {
 public:
  static constexpr std::string_view SocialIdFormat = "um{0}";
  // The cluster of a state taken back from the recent logins until the server names the real one.
  static constexpr int32_t kUnknownClusterId = 0;

  // Loads the records from the device's local store and the cloud store (main thread only).
  // Without a store its reads find nothing and its saves are skipped.
  AuthWrapper(std::shared_ptr<core::IDynamicSettingsService> localSettings = nullptr,
              std::shared_ptr<core::IDynamicSettingsService> cloudSettings = nullptr);

  // The client data itself, not a copy.
  game::ClientData& GetClientData() noexcept { return _clientData; }
  // The state, created empty when there is none (not saved).
  DeviceAuthState& GetOrCreateState();
  // An empty state in place of the current one (not saved).
  void ResetDeviceAuthState();
  // Makes the user the guest or non-guest of the cluster's block, the cluster current, and saves.
  void SetDeviceUser(int32_t clusterId, const DeviceUser& user);
  // The state to the local store, then the cloud store; a warning without a state.
  void SaveState();
  // The state as the stores hold it, dropping unsaved changes.
  void RestoreState();
  // The current user at the front of the recent logins (at most 10), saved to both stores.
  void AddSuccessfulLogin();
  void SetIsAuthenticated(bool value) noexcept { _isAuthenticated = value; }

  static std::string CreateSocialId(int64_t id);
  // The id after the two-character prefix (not compared); none for a short text or one that is
  // not a whole signed 64-bit decimal number.
  static std::optional<int64_t> TryGetSocialId(std::string_view text);

  std::shared_ptr<IAuthAction> Process(const DeviceAuthAction& action,
                                       const std::shared_ptr<AuthActionsChain>& chain) override;
  std::shared_ptr<IAuthAction> RestoreState(
      const std::shared_ptr<AuthActionsChain>& chain) override;
  std::shared_ptr<IAuthAction> SaveState(const std::shared_ptr<AuthActionsChain>& chain) override;

 protected:
  void ReleaseManaged() override;

 private:
  std::optional<DeviceAuthState> LoadState() const;
  // The stored state, else one taken back from the recent logins (see above).
  std::optional<DeviceAuthState> LoadOrRecoverState();
  // Where the local store set its unreadable state aside; none when it did not.
  std::optional<std::string> LocalSetAsidePlace() const;
  // Why no state could be read, for the warnings.
  std::string WhyNoState() const;
  void LoadClientData();
  void SaveClientData();
  template <class T>
  void Store(std::shared_ptr<const T> record);

  core::Dep<core::IMainThread> _mainThread{ServiceHandle(), /*required=*/true};
  std::shared_ptr<core::IDynamicSettingsService> _localSettings;
  std::shared_ptr<core::IDynamicSettingsService> _cloudSettings;
  bool _placeholderBlock = false;  // the state holds the block of kUnknownClusterId
};

}  // namespace game
