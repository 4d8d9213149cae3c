#include "plugins/device/linux_device_service.h"

#include <sys/utsname.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files.h"
#include "support/temp_folder.h"

namespace plugins {
namespace {

namespace fs = std::filesystem;

TEST(LinuxDeviceServiceTest, TheLocaleIsTheFirstSetVariableWithItsLanguageAndRegion) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::optional<std::string> locale;
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de-DE"},  {"", "fr_FR", "de_DE.UTF-8", "fr-FR"},
      {"en_US.UTF-8", "fr_FR", "de_DE", "en-US"},  {nullptr, nullptr, "sr_RS@latin", "sr-RS"},
      {nullptr, nullptr, "fil_PH", "fil-PH"},      {nullptr, nullptr, "es", "es"},
      {"C", nullptr, "de_DE.UTF-8", std::nullopt},  // the first one set decides
      {nullptr, nullptr, "POSIX", std::nullopt},   {nullptr, nullptr, "C.UTF-8", std::nullopt},
      {nullptr, nullptr, nullptr, std::nullopt},   {nullptr, nullptr, "de_D E", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleFromEnvironment(c.lcAll, c.lcMessages, c.lang), c.locale)
        << (c.lang ? c.lang : "(unset)");
  }
}

TEST(LinuxDeviceServiceTest, TheSystemsFactsNameTheMachineButNeverTheHost) {
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  const LinuxDeviceFacts facts = LinuxDeviceFacts::Read();
  EXPECT_EQ(facts.operatingSystem, std::string("Linux ") + names.release + " " + names.machine);
  EXPECT_EQ(facts.device, std::string("Linux ") + names.machine);
  EXPECT_EQ(facts.osVersion, names.release);
  EXPECT_EQ(facts.device.find(names.nodename), std::string::npos);
  EXPECT_GT(facts.coresCount, 0);
  EXPECT_GT(facts.deviceMemory, 0);
}

TEST(LinuxDeviceServiceTest, TheCpuNameIsTheFirstModelNameOfTheCpuInfo) {
  struct Case {
    const char* cpuInfo;
    const char* name;
  };
  const Case cases[] = {
      {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 85\n"
       "model name\t: Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz  \n\n"
       "processor\t: 1\nmodel name\t: Other\n",
       "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz"},
      {"processor : 0\nmodel name : AMD EPYC", "AMD EPYC"},            // no line break at the end
      {"processor\t: 0\nBogoMIPS\t: 50.00\nCPU part\t: 0xd0c\n", ""},  // ARM: none
      {"model name", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CpuNameFromCpuInfo(c.cpuInfo), c.name) << c.cpuInfo;
}

TEST(LinuxDeviceServiceTest, EachDeviceTypeHasItsServerPlatform) {
  const std::pair<DeviceType, PlatformId> cases[] = {
      {DeviceType::None, PlatformId::Unknown},    {DeviceType::IOS, PlatformId::iOS},
      {DeviceType::Android, PlatformId::Android}, {DeviceType::Windows, PlatformId::Desktop},
      {DeviceType::Mac, PlatformId::Unknown},     {DeviceType::Linux, PlatformId::Unknown},
      {DeviceType::Other, PlatformId::Desktop},
  };
  for (const auto& [type, platform] : cases) {
    EXPECT_EQ(PlatformIdOf(type), platform) << static_cast<int>(type);
  }
}

TEST(LinuxDeviceServiceTest, ReportsTheDesktopsFactsAndNothingOfAPhone) {
  test_support::TempFolder folder;
  LinuxDeviceFacts facts;
  facts.operatingSystem = "Linux 6.1.0 x86_64";
  facts.device = "Linux x86_64";
  facts.modelAndProduct = "LENOVO 20XW";
  facts.coresCount = 8;
  facts.cpuName = "AMD Ryzen 7";
  facts.deviceMemory = 16000;
  facts.locale = "de-DE";
  DeviceService service(facts, "1.89", folder.Path());
  EXPECT_EQ(service.OperatingSystem(), "Linux 6.1.0 x86_64");
  EXPECT_EQ(service.Device(), "Linux x86_64");
  EXPECT_EQ(service.DeviceType(), DeviceType::None);  // a development host, without a store
  EXPECT_EQ(service.ModelAndProduct(), "LENOVO 20XW");
  EXPECT_EQ(service.CpuName(), "AMD Ryzen 7");
  EXPECT_EQ(service.IncrementalVersion(), "");
  EXPECT_EQ(service.AndroidId(), "");
  EXPECT_EQ(service.CoresCount(), 8);
  EXPECT_EQ(service.DeviceMemory(), 16000);
  EXPECT_EQ(service.DeviceLocale(), "de-DE");
  EXPECT_EQ(service.VersionCode(), "1.89");
  EXPECT_EQ(service.DeviceDataFolder(), folder.Path().string());
  EXPECT_EQ(service.GetPlatformIdFromDeviceOs(), PlatformId::Unknown);
  EXPECT_EQ(service.ApiLevel(), "");
  EXPECT_EQ(service.AdvertiserIdentifier(), "");
  EXPECT_EQ(service.VendorIdentifier(), "");
  EXPECT_EQ(service.ScreenPixelsX(), 0);
  EXPECT_EQ(service.AttStatus(), std::nullopt);
}

TEST(LinuxDeviceServiceTest, TheUniqueIdIsMadeOnceAndKeptOwnerOnly) {
  test_support::TempFolder folder;
  const DeviceService first({}, "1.89", folder.Path());
  const std::string id = first.DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(DeviceService({}, "1.89", folder.Path()).DeviceUniqueIdentifier(), id);
  const fs::path file = folder / std::string(DeviceService::kUniqueIdFileName);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // What the file holds is an id only in the form the service writes, whole.
  for (const std::string& kept : {std::string("not an id\n"), std::string("null"), id.substr(0, 20),
                                  id.substr(0, 35), id + "\n", std::string()}) {
    base::WriteFileReplacing(file, base::BytesOf(kept));
    const std::string replaced = DeviceService({}, "1.89", folder.Path()).DeviceUniqueIdentifier();
    EXPECT_EQ(replaced.size(), 36u) << kept;
    EXPECT_NE(replaced, kept) << kept;
    EXPECT_EQ(DeviceService({}, "1.89", folder.Path()).DeviceUniqueIdentifier(), replaced);
  }
  EXPECT_EQ(
      DeviceService({}, "1.89", folder.Path() / "missing" / "deeper").DeviceUniqueIdentifier(),
      "");  // a folder that refuses leaves it empty
  EXPECT_EQ(DeviceService({}, "1.89", {}).DeviceUniqueIdentifier(), "");
}

}  // namespace
}  // namespace plugins
