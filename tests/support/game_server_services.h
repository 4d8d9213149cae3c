/*
 * Wires the services by declaration order: each one is created by a member initialiser and the
 * slot declared after it registers it, then the constructor initialises the seed provider. A test
 * fills the server settings through SignIn and Authenticate, and may call StartFailover for the
 * one service that is not there from the start. On destruction the failover and the seed provider
 * are uninitialised first, then both settings caches are cleared, and the slots and services go
 * last, in reverse order of declaration.
 */
#pragma once

// The services a game request and its reply take from the registry, put into their slots for a
// test's scope: client settings with build settings and fixed test pre-seeds, server settings
// the test fills, a recording user agreement service, and on demand the game-server failover.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/network/game_server_failover.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/signature_seed_provider.h"
#include "support/recording_user_agreement_service.h"
#include "support/scoped_service.h"

namespace game::test {

class GameServerServices {
 public:
  // Public, so a test's server side can use the same values that MakeClientSettings gives the
  // client.
  static constexpr const char* kRequestPreSeed = "0123456789abcdef0123456789abcdef";
  static constexpr const char* kResponsePreSeed = "fedcba9876543210fedcba9876543210";
  static constexpr int32_t kClientVersion = 10203;

  GameServerServices() { _seedProvider->Initialize(); }
  // The slots still exist while this body runs, since members are destroyed after it. `_failover`
  // is null unless StartFailover was called.
  ~GameServerServices() {
    if (_failover) _failover->Uninitialize();
    _seedProvider->Uninitialize();
    _serverSettings->Clear();
    _clientSettings->Clear();
  }
  GameServerServices(const GameServerServices&) = delete;
  GameServerServices& operator=(const GameServerServices&) = delete;

  const std::shared_ptr<ServerSettingsService>& ServerSettings() const { return _serverSettings; }
  RecordingUserAgreementService& UserAgreement() { return *_userAgreement; }

  // The credentials are taken by value and moved into a new record, so later changes to the
  // caller's own copy do not reach the settings.
  void SignIn(SignInCredentials credentials) {
    _serverSettings->Put(std::make_shared<SignInCredentials>(std::move(credentials)));
  }
  void Authenticate(AuthServerCredentials credentials) {
    _serverSettings->Put(std::make_shared<AuthServerCredentials>(std::move(credentials)));
  }
  // Starts and registers a game-server failover whose settings give these attempt timeouts and
  // retry pauses (milliseconds).
  std::shared_ptr<GameServerHttpFailover> StartFailover(std::shared_ptr<IAutoRefresh> autoRefresh,
                                                        std::vector<int32_t> timeouts,
                                                        std::vector<int32_t> retryTimeouts) {
    auto settings = std::make_shared<NetworkFailoverSettings>();
    settings->Timeouts = std::move(timeouts);
    settings->RetryTimeouts = std::move(retryTimeouts);
    // The settings are stored before the failover is made and initialised, and the slot is filled
    // last, so the registry does not offer a failover that has not been initialised.
    _serverSettings->Put(settings);
    _failover = std::make_shared<GameServerHttpFailover>(std::move(autoRefresh), _serverSettings);
    _failover->Initialize();
    _failoverSlot.emplace(_failover);
    return _failover;
  }

 private:
  // Static because it runs as a member initialiser, while the object is still being built: it
  // relies on the class constants alone.
  static std::shared_ptr<core::ClientSettingsService> MakeClientSettings() {
    auto build = std::make_shared<core::BuildSettings>();
    build->ClientType = core::ClientType::Mobile;
    build->ClientVersion = kClientVersion;
    auto seeds = std::make_shared<SignatureSeedSettings>();
    seeds->RequestPreSeed = kRequestPreSeed;
    seeds->ResponsePreSeed = kResponsePreSeed;
    auto connection = std::make_shared<GameServerConnectionSettings>();
    connection->AllowInsecureGameServers = true;  // the loopback server speaks plain http
    return core::ClientSettingsService::Create(std::shared_ptr<const core::BuildSettings>(build),
                                               seeds, connection);
  }

  // Keep each service declared above its slot: the slot is built from it and is destroyed before
  // it.
  std::shared_ptr<core::ClientSettingsService> _clientSettings = MakeClientSettings();
  std::shared_ptr<ServerSettingsService> _serverSettings = ServerSettingsService::Create();
  std::shared_ptr<RecordingUserAgreementService> _userAgreement =
      std::make_shared<RecordingUserAgreementService>();
  core::test::ScopedService<core::ClientSettingsService> _clientSettingsSlot{_clientSettings};
  core::test::ScopedService<ServerSettingsService> _serverSettingsSlot{_serverSettings};
  core::test::ScopedService<IUserAgreementService> _userAgreementSlot{_userAgreement};
  std::shared_ptr<SignatureSeedProvider> _seedProvider = std::make_shared<SignatureSeedProvider>();
  core::test::ScopedService<ISignatureSeedProvider> _seedProviderSlot{_seedProvider};
  std::shared_ptr<GameServerHttpFailover> _failover;
  // Empty until StartFailover emplaces it, so a test without that call gets no failover from this
  // class.
  std::optional<core::test::ScopedService<GameServerHttpFailover>> _failoverSlot;
};

}  // namespace game::test
