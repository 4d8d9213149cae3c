#pragma once

// The records of the authentication exchange: the device description the client sends and the
// result the server answers with.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/models/login/auth_data.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/explicit_login_data.h"
#include "json/record.h"
#include "plugins/device/device_service.h"

namespace core {
struct BuildSettings;
}  // namespace core

namespace game {

// The device type as the authentication server numbers it.
enum class DeviceOsId : int32_t {
  None = 0,
  IOs = 1,
  Android = 2,
  WinStandalone = 3,
  WebGl = 4,
  Web = 5,
  OSXStandalone = 6,
};

std::string_view ToString(DeviceOsId id);

// The server's number of a device type: phones, Windows and Mac as themselves, every other
// device (Linux included) None.
DeviceOsId DeviceOsIdOf(plugins::DeviceType type);

// The device description, built anew for each request.
struct DeviceData {
  DeviceOsId DeviceType = DeviceOsId::None;
  std::optional<std::string> DeviceLocale;
  std::optional<std::string> OperatingSystem;
  std::optional<std::string> OsVersion;
  std::optional<std::string> Device;
  std::optional<std::string> DeviceCodeName;
  std::optional<std::string> PushNotificationsToken;
  std::optional<std::string> ApplicationClientName;
  std::optional<std::string> BuildTag = std::string();
  std::optional<std::string> BuildVersion = std::string();
  std::optional<std::string> AppClientVersion;
  bool UseNewManifest = true;
  std::optional<std::string> ModelAndProduct;
  std::optional<std::string> ApiLevel;
  std::optional<std::string> IncrementalVersion;
  std::optional<std::string> TexturesCompression = std::string();
  std::optional<std::string> AndroidId;
  std::optional<std::string> VersionCode;
  std::optional<std::string> AdvertiserIdentifier;
  std::optional<std::string> VendorIdentifier;

  // One "Name: value" line per field, for the developers' device view.
  std::string TestData() const;

  JSON_RECORD(DeviceData, JF(DeviceType, "ot"), JF(DeviceLocale, "l"), JF(OperatingSystem, "os"),
              JF(OsVersion, "ov"), JF(Device, "d"), JF(DeviceCodeName, "dn"),
              JF(PushNotificationsToken, "t"), JF(ApplicationClientName, "bn"), JF(BuildTag, "bt"),
              JF(BuildVersion, "bv"), JF(AppClientVersion, "cv"), JF(UseNewManifest, "nm"),
              JF(ModelAndProduct, "mp"), JF(ApiLevel, "al"), JF(IncrementalVersion, "iv"),
              JF(TexturesCompression, "tc"), JF(AndroidId, "an"), JF(VersionCode, "vc"),
              JF(AdvertiserIdentifier, "ai"), JF(VendorIdentifier, "vi"));
};

// The device description the sign-in sends: the device's type, API level and version code, and
// with build settings their client version as text.
DeviceData DescribeDevice(const plugins::IDeviceService& device, const core::BuildSettings* build);

// The account's social data as the authentication server knows it.
struct UserSocialData {
  std::optional<std::string> SocialId;  // "um" and the account id
  std::optional<std::string> ProfileUrl;
  std::optional<std::string> FullName;
  std::optional<std::string> PhotoUrl;
  std::optional<std::string> Sex;
  std::optional<std::string> Locale;
  std::optional<std::string> CustomData;
  std::optional<std::string> HashedId;
  bool IsApproved = false;
  std::optional<std::string> FacebookEmail;
  int32_t PaymentTestGroup = 0;
  std::optional<std::string> FacebookId;
  int64_t VelmoraGlobalId = 0;
  std::optional<std::string> SocialEmail;
  bool IncognitoMode = false;
  bool IsNppAvailable = false;
  std::vector<std::string> FbPermissions;
  std::optional<std::string> AuthTransparentData;
  std::optional<std::string> ViberId;

  JSON_RECORD(UserSocialData, JF(SocialId, "i"), JF(ProfileUrl, "s"), JF(FullName, "n"),
              JF(PhotoUrl, "u"), JF(Sex, "x"), JF(Locale, "l"), JF(CustomData, "d"),
              JF(HashedId, "h"), JF(IsApproved, "a"), JF(FacebookEmail, "fem"),
              JF(PaymentTestGroup, "tg"), JF(FacebookId, "f"), JF(VelmoraGlobalId, "gi"),
              JF(SocialEmail, "se"), JF(IncognitoMode, "im"), JF(IsNppAvailable, "np"),
              JF(FbPermissions, "p"), JF(AuthTransparentData, "atd"), JF(ViberId, "v"));
};

struct EngineManifestDeviceInfo {
  std::optional<std::string> Suffix;

  JSON_RECORD(EngineManifestDeviceInfo, JF(Suffix, "s"));
};

// The bundle manifest of the reply. ManifestSerialized may be absent: the loading flow then
// loads its cached manifest from CdnUrl.
struct EngineManifestDtoV2 {
  std::optional<EngineManifestDeviceInfo> DeviceSpecificInfo;
  std::optional<std::string> ManifestSerialized;
  std::optional<std::string> ManifestHash;
  std::optional<std::string> CdnUrl;  // base address of the bundle store

  JSON_RECORD(EngineManifestDtoV2, JF(DeviceSpecificInfo, "d"), JF(ManifestSerialized, "m"),
              JF(ManifestHash, "h"), JF(CdnUrl, "u"));
};

// The stored remainder of the last manifest: where the bundles are.
struct ManifestSettings {
  static constexpr std::string_view kSettingName =
      "Game.Models.Login.Modules.Auth.Commands.Dto.ManifestSettings";

  std::optional<std::string> CdnUrl;

  JSON_RECORD_DECL(ManifestSettings, JF(CdnUrl, "c"));
};

// A successful login. GameAuthKey and GameAuthSeed are secrets: never logged.
struct AuthenticateExtResultSuccessDto {
  std::optional<UserSocialData> SocialData;
  std::optional<game::EngineManifestDtoV2> EngineManifestDtoV2;
  std::optional<std::string> GameAuthKey;
  std::optional<std::string> GameAuthSeed;
  bool UseSecureConnection = false;

  // What the server settings keep of it: the game servers' sign-in credentials.
  std::shared_ptr<const AuthServerCredentials> ReadSettings() const;

  JSON_RECORD(AuthenticateExtResultSuccessDto, JF(SocialData, "sd"), JF(EngineManifestDtoV2, "nm"),
              JF(GameAuthKey, "a"), JF(GameAuthSeed, "s"), JF(UseSecureConnection, "sc"));
};

// The server answers with a hint instead of a login.
struct AuthenticateExtResultHintDto {
  std::optional<std::string> Email;

  JSON_RECORD(AuthenticateExtResultHintDto, JF(Email, "e"));
};

// The value of the authentication request: who the device is and which login it asks for.
struct AuthenticateCmdIn {
  std::optional<game::ExplicitLoginData> ExplicitLoginData;  // absent: the device's own state
  std::optional<game::ClientData> ClientData;
  std::optional<game::DeviceData> DeviceData;
  std::optional<std::string> KnownManifestHash;

  JSON_RECORD(AuthenticateCmdIn, JF(ExplicitLoginData, "ld"), JF(ClientData, "d"),
              JF(DeviceData, "dd"), JF(KnownManifestHash, "kh"));
};

// The value of the reply: a login or a hint; a reply may carry neither.
struct AuthenticateCmdOut {
  std::optional<AuthenticateExtResultSuccessDto> Success;
  std::optional<AuthenticateExtResultHintDto> Hint;

  JSON_RECORD(AuthenticateCmdOut, JF(Success, "s"), JF(Hint, "h"));
};

}  // namespace game
