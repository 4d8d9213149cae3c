#pragma once

// The client description sent at sign-in, which the server also keeps in the player's common
// data ("ci") and which is part of the model hash.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/settings/build_settings.h"
#include "json/record.h"
#include "plugins/device/device_service.h"

namespace game {

using plugins::AttStatus;
using plugins::PlatformId;

enum class LocalSettingState : int32_t {
  Disabled = 0,
  Enabled = 1,
  TurnOff = 2,
  TurnOn = 3,
};

// One account of this device on one game cluster.
struct UserInfo {
  int32_t ClusterId = 0;
  std::string UserSocialId;

  int32_t CalcHash() const;

  friend bool operator==(const UserInfo&, const UserInfo&) noexcept = default;

  JSON_RECORD(UserInfo, JF(ClusterId, "c"), JF(UserSocialId, "u"));
};

// The members without a source on this client (ClientType, IpAddress, AnimationEnabled,
// HdEnabled, Fps, IntroSceneGroup, InputUrl, NotificationTurnedOn, ApplicationClientName,
// Obsolete) keep their defaults, so the values are written as 0 or false and the texts left
// out; ClientRevision is always 0.
struct ClientInfo final {
  game::PlatformId PlatformId = game::PlatformId::Unknown;
  std::string PlatformVersion;
  core::ClientType ClientType = core::ClientType::Unknown;
  std::string DeviceName;
  std::string DeviceCodeName;
  std::string DeviceAdvertisingId;
  std::optional<std::string> DeviceLocale;
  std::string DeviceLocaleNormalized;
  std::optional<std::string> IpAddress;
  int32_t CoresCount = 0;
  std::string CpuName;
  std::string GpuName;
  int32_t GpuMemory = 0;
  int32_t DeviceMemory = 0;
  LocalSettingState AnimationEnabled = LocalSettingState::Disabled;
  LocalSettingState HdEnabled = LocalSettingState::Disabled;
  int32_t Fps = 0;
  std::vector<UserInfo> UserInfos;
  std::string DeviceUniqueIdentifier;
  std::string OsName;
  std::string ClientVersion;
  int64_t ClientRevision = 0;
  int32_t IntroSceneGroup = 0;
  std::optional<std::string> InputUrl;
  bool NotificationTurnedOn = false;
  std::optional<std::string> ApplicationClientName;
  bool Obsolete = false;
  int32_t ScreenPixelsX = 0;
  int32_t ScreenPixelsY = 0;
  float DPIX = 0;
  float DPIY = 0;
  std::string UserAgent;
  std::string InstallerPackageName;
  std::string VendorIdentifier;
  std::optional<game::AttStatus> AttStatus;

  ClientInfo() = default;
  // The device's facts (none: every fact at its default), the accounts and the client version
  // as decimal text.
  ClientInfo(const plugins::IDeviceService* deviceService, std::vector<UserInfo> userInfos,
             std::string clientVersion);

  // Not the wire order: ClientType follows PlatformVersion and IpAddress follows
  // DeviceLocaleNormalized.
  int32_t CalcHash() const;

  friend bool operator==(const ClientInfo&, const ClientInfo&) noexcept = default;

  JSON_RECORD_DECL(ClientInfo, JF(PlatformId, "i"), JF(PlatformVersion, "v"), JF(ClientType, "ct"),
                   JF(DeviceName, "n"), JF(DeviceCodeName, "cn"), JF(DeviceAdvertisingId, "a"),
                   JF(DeviceLocale, "l"), JF(DeviceLocaleNormalized, "nl"), JF(IpAddress, "p"),
                   JF(CoresCount, "cc"), JF(CpuName, "pn"), JF(GpuName, "gn"), JF(GpuMemory, "gm"),
                   JF(DeviceMemory, "dm"), JF(AnimationEnabled, "ab"), JF(HdEnabled, "hde"),
                   JF(Fps, "fps"), JF(UserInfos, "ui"), JF(DeviceUniqueIdentifier, "dui"),
                   JF(OsName, "os"), JF(ClientVersion, "c"), JF(ClientRevision, "r"),
                   JF(IntroSceneGroup, "wsg"), JF(InputUrl, "url"), JF(NotificationTurnedOn, "nt"),
                   JF(ApplicationClientName, "b"), JF(Obsolete, "o"), JF(ScreenPixelsX, "x"),
                   JF(ScreenPixelsY, "y"), JF(DPIX, "dx"), JF(DPIY, "dy"), JF(UserAgent, "ua"),
                   JF(InstallerPackageName, "pa"), JF(VendorIdentifier, "fv"),
                   JF(AttStatus, "att"));
};

}  // namespace game
