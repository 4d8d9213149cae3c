/*
 * Builds the device description for the sign-in request and turns a successful reply into game
 * server credentials. DescribeDevice translates the plugin's device type into the server's
 * numbering through DeviceOsIdOf, and TestData prints a description as text, using ToString for
 * the type. Nothing is cached: each call builds its result anew from its inputs.
 */
#include "game/models/login/authenticate_dto.h"

#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_version.h"
#include "core/models/settings/setting_record_define.h"

// Stands outside the namespace and therefore names the record in full.
SETTING_RECORD_DEFINE(game::ManifestSettings);

namespace game {

std::string_view ToString(DeviceOsId id) {
  switch (id) {
    case DeviceOsId::None:
      return "None";
    case DeviceOsId::IOs:
      return "IOs";
    case DeviceOsId::Android:
      return "Android";
    case DeviceOsId::WinStandalone:
      return "WinStandalone";
    case DeviceOsId::WebGl:
      return "WebGl";
    case DeviceOsId::Web:
      return "Web";
    case DeviceOsId::OSXStandalone:
      return "OSXStandalone";
  }
  // Reached for a number outside the enumeration, such as 9; the empty name tells TestData to
  // print the number instead.
  return {};
}

DeviceOsId DeviceOsIdOf(plugins::DeviceType type) {
  switch (type) {
    case plugins::DeviceType::IOS:
      return DeviceOsId::IOs;
    case plugins::DeviceType::Android:
      return DeviceOsId::Android;
    case plugins::DeviceType::Windows:
      return DeviceOsId::WinStandalone;
    case plugins::DeviceType::Mac:
      return DeviceOsId::OSXStandalone;
    // Listed by name rather than under a default, so the compiler can warn when a new device type
    // is not handled here. WebGl and Web never come out of this mapping.
    case plugins::DeviceType::None:
    case plugins::DeviceType::Linux:
    case plugins::DeviceType::Other:
      break;
  }
  return DeviceOsId::None;
}

namespace {

void AppendLine(std::string& out, std::string_view name, const std::optional<std::string>& value) {
  out += name;
  // An absent value still gets its label and line end, so it looks the same as an empty text.
  if (value) out += *value;
  out += '\n';
}

}  // namespace

// Fields not set here keep the defaults of DeviceData: most texts stay absent, but BuildTag,
// BuildVersion and TexturesCompression are present and empty. Without build settings
// AppClientVersion stays absent too.
DeviceData DescribeDevice(const plugins::IDeviceService& device, const core::BuildSettings* build) {
  DeviceData data;
  data.DeviceType = DeviceOsIdOf(device.DeviceType());
  if (build) data.AppClientVersion = core::ClientVersion::ToString(build->ClientVersion);
  data.ApiLevel = device.ApiLevel();
  data.VersionCode = device.VersionCode();
  return data;
}

std::string DeviceData::TestData() const {
  std::string out = "DeviceType: ";
  std::string_view typeName = ToString(DeviceType);
  if (typeName.empty())
    out += std::to_string(static_cast<int32_t>(DeviceType));
  else
    out += typeName;
  out += '\n';
  AppendLine(out, "DeviceLocale: ", DeviceLocale);
  AppendLine(out, "OperatingSystem: ", OperatingSystem);
  AppendLine(out, "OsVersion: ", OsVersion);
  AppendLine(out, "Device: ", Device);
  AppendLine(out, "DeviceCodeName: ", DeviceCodeName);
  AppendLine(out, "ApplicationClientName: ", ApplicationClientName);
  AppendLine(out, "AppClientVersion: ", AppClientVersion);
  AppendLine(out, "ModelAndProduct: ", ModelAndProduct);
  AppendLine(out, "ApiLevel: ", ApiLevel);
  AppendLine(out, "IncrementalVersion: ", IncrementalVersion);
  AppendLine(out, "AndroidId: ", AndroidId);
  AppendLine(out, "VersionCode: ", VersionCode);
  AppendLine(out, "AdvertiserIdentifier: ", AdvertiserIdentifier);
  AppendLine(out, "VendorIdentifier: ", VendorIdentifier);
  return out;
}

// A field missing from the reply leaves the default of AuthServerCredentials in place rather than
// failing, so a caller that needs the key or seed has to check for it. The result carries both
// secrets and must not be logged.
std::shared_ptr<const AuthServerCredentials> AuthenticateExtResultSuccessDto::ReadSettings() const {
  auto credentials = std::make_shared<AuthServerCredentials>();
  credentials->FromAuthenticationReply = true;
  if (SocialData && SocialData->SocialId) credentials->UserSocialId = *SocialData->SocialId;
  if (GameAuthKey) credentials->AuthKey = *GameAuthKey;
  if (GameAuthSeed) credentials->AuthSeed = *GameAuthSeed;
  credentials->UseSecureConnection = UseSecureConnection;
  return credentials;
}

}  // namespace game
