/*
 * Collects the client description for sign-in and computes its hash. The constructor takes the
 * accounts and version from the caller and copies the remaining facts once from the device
 * service, so later device changes do not show up in an existing object. CalcHash covers every
 * member, including those this client leaves at their defaults.
 */
#include "game/models/login/client_info.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/language.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::ClientInfo);

namespace game {

// Uses the same two members as the equality operator, so equal accounts hash alike.
int32_t UserInfo::CalcHash() const { return core::Hash::Of(ClusterId).With(UserSocialId); }

ClientInfo::ClientInfo(const plugins::IDeviceService* deviceService,
                       std::vector<UserInfo> userInfos, std::string clientVersion)
    : UserInfos(std::move(userInfos)), ClientVersion(std::move(clientVersion)) {
  // Set before the early return, so that even without a device service the field holds the
  // normalized form of an empty locale.
  DeviceLocaleNormalized = LanguageExtensions::ToNormalizedLocale("");
  if (!deviceService) return;
  const plugins::IDeviceService& device = *deviceService;
  PlatformId = device.GetPlatformIdFromDeviceOs();
  PlatformVersion = device.OSVersion();
  DeviceName = device.Device();
  DeviceCodeName = device.DeviceCodeName();
  DeviceAdvertisingId = device.AdvertiserIdentifier();
  DeviceLocale = device.DeviceLocale();
  // Must follow the line that fills DeviceLocale. An absent locale is normalized as empty text,
  // while DeviceLocale itself stays absent.
  DeviceLocaleNormalized = LanguageExtensions::ToNormalizedLocale(DeviceLocale.value_or(""));
  CoresCount = device.CoresCount();
  CpuName = device.CpuName();
  GpuName = device.GpuName();
  GpuMemory = device.GpuMemory();
  DeviceMemory = device.DeviceMemory();
  DeviceUniqueIdentifier = device.DeviceUniqueIdentifier();
  OsName = device.OperatingSystem();
  ScreenPixelsX = device.ScreenPixelsX();
  ScreenPixelsY = device.ScreenPixelsY();
  DPIX = device.DPIX();
  DPIY = device.DPIY();
  UserAgent = device.UserAgent();
  InstallerPackageName = device.InstallerPackageName();
  VendorIdentifier = device.VendorIdentifier();
  AttStatus = device.AttStatus();
}

// Follows the order in which the members are declared. A new member has to be added here as well
// as to the JSON list, otherwise it could change without changing the hash; the order should stay
// as it is, since the value is part of the model hash.
int32_t ClientInfo::CalcHash() const {
  return core::Hash::Of(PlatformId)
      .With(PlatformVersion)
      .With(ClientType)
      .With(DeviceName)
      .With(DeviceCodeName)
      .With(DeviceAdvertisingId)
      .With(DeviceLocale)
      .With(DeviceLocaleNormalized)
      .With(IpAddress)
      .With(CoresCount)
      .With(CpuName)
      .With(GpuName)
      .With(GpuMemory)
      .With(DeviceMemory)
      .With(AnimationEnabled)
      .With(HdEnabled)
      .With(Fps)
      .With(UserInfos)
      .With(DeviceUniqueIdentifier)
      .With(OsName)
      .With(ClientVersion)
      .With(ClientRevision)
      .With(IntroSceneGroup)
      .With(InputUrl)
      .With(NotificationTurnedOn)
      .With(ApplicationClientName)
      .With(Obsolete)
      .With(ScreenPixelsX)
      .With(ScreenPixelsY)
      .With(DPIX)
      .With(DPIY)
      .With(UserAgent)
      .With(InstallerPackageName)
      .With(VendorIdentifier)
      .With(AttStatus);
}

}  // namespace game
