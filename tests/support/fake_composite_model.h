#pragma once

// The composite model as the game commands see it: the gameplay stand-ins of
// fake_gameplay_model.h with the login part (the device's clusters) and the support and local
// settings parts, and a guard service over one such model. Their bodies are in
// fake_composite_model.cc.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/login_model.h"
#include "support/call_log.h"
#include "support/fake_gameplay_model.h"

namespace game::test {

class FakeAuthWrapper final : public AuthWrapperReadonly {
 public:
  ~FakeAuthWrapper() override;
  std::optional<int32_t> GetCurrentClusterId() const override { return currentClusterId; }
  std::shared_ptr<const GameCluster> GetCluster(int32_t id) const override;

  // The device state the base's reads (GetCurrent, GetClusterBlock, ...) see.
  void SetState(std::optional<DeviceAuthState> state);

  std::optional<int32_t> currentClusterId;
  std::map<int32_t, GameCluster> clusters;
};

class FakeLoginWrapper final : public LoginWrapperReadonly {
 public:
  ~FakeLoginWrapper() override;
  const AuthWrapperReadonly& Auth() const override { return auth; }

  FakeAuthWrapper auth;
};

class FakeCompositeModel final : public core::ICompositeModel,
                                 public FakeGameplayModel,
                                 public ILoginModelReadonly {
 public:
  explicit FakeCompositeModel(CallLog& log);
  ~FakeCompositeModel() override;

  const LoginWrapperReadonly& Login() const override { return login; }
  const SupportWrapperReadonly& Support() const override { return support; }
  const LocalGameSettingsWrapperReadonly& LocalGameSettings() const override {
    return localGameSettings;
  }

  int32_t CalcHash() const override { return gold; }
  void Initialize() override {}
  void Pause() override {}
  void Resume() override {}
  void Uninitialize() override {}

  FakeLoginWrapper login;
  SupportWrapper support{*this};
  LocalGameSettingsWrapper localGameSettings;
};

// Guards of one FakeCompositeModel, made at construction (no lifecycle needed).
class FakeCompositeModelService final
    : public core::GuardService<FakeCompositeModel, IGameplayModel, IGameplayModelReadonly,
                                ILoginModelReadonly> {
 public:
  explicit FakeCompositeModelService(CallLog& log);
  ~FakeCompositeModelService() override;

  // The service as each view's guard service.
  core::IGuardService<IGameplayModel>& Gameplay() { return *this; }
  core::IGuardService<IGameplayModelReadonly>& GameplayReadonly() { return *this; }
  core::IGuardService<ILoginModelReadonly>& Login() { return *this; }
};

}  // namespace game::test
