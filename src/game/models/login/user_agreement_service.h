#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "json/record.h"

namespace game {

// The agreement kinds.
enum class UserAgreement : int32_t {
  ProcessingPersonalDataEu = 1,
};

// The user agreement the player accepted, as the game server issued it for one social id. Holds
// a token: no log printer.
struct UserAgreementInfo {
  static constexpr std::string_view kSettingName =
      "Game.Models.Login.Modules.UserAgreement.UserAgreementInfo";

  std::string UserSocialId;
  std::string Token;

  JSON_RECORD(UserAgreementInfo, JF(UserSocialId, "i"), JF(Token, "t"));
};

// Declared for the server's records; the client neither makes nor reads one.
struct UserAgreementToken {
  std::string Token;
  std::optional<int32_t> ClusterId;
  std::string UserId;

  JSON_RECORD(UserAgreementToken, JF(Token, "Token"), JF(ClusterId, "ClusterId"),
              JF(UserId, "UserId"));
};

// Keeps the accepted user agreement. Any thread: SetInfo stores the info at once and saves the
// local copy on the main thread.
//
// Game requests and replies pull this interface (required). The login subsystem's
// UserAgreementService is registered under its own type; its registration row must add this
// interface as well, or no game request can be made:
//   app.Register(std::make_shared<UserAgreementService>()).AsInterface<IUserAgreementService>();
class IUserAgreementService {
 public:
  virtual ~IUserAgreementService() = default;

  virtual std::optional<UserAgreementInfo> GetInfo() const = 0;
  // None clears the info and its stored copy.
  virtual void SetInfo(std::optional<UserAgreementInfo> info) = 0;
};

// The info lives in memory from OnInitialize (the stored record, or none) and is saved to the
// local settings store on the main thread (tag "UserAgreement.SetInfo"); the store keeps it
// owner-only. Without a local store it lives in memory only. Any thread.
class UserAgreementService final : public core::Service, public IUserAgreementService {
 public:
  UserAgreementService() = default;

  std::optional<UserAgreementInfo> GetInfo() const override;
  void SetInfo(std::optional<UserAgreementInfo> info) override;

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;

 private:
  core::Dep<IDynamicLocalSettingsService> _localSettings;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;

  mutable std::mutex _mutex;  // guards _info
  std::optional<UserAgreementInfo> _info;
};

}  // namespace game
