/*
 * Checks how device facts are gathered on Android and on the desktop, and how the device service
 * takes them over. The Android providers join facts from the engine with a JSON reply fetched from
 * a scripted Java class, while the standalone ones work from the engine facts alone. Common and
 * system facts are returned directly, but advertising facts arrive through a callback, which on
 * Android waits for the platform's answer. The last tests put a recording manager behind the
 * device service to check the order of requests, failed providers and late callbacks.
 */
#include "plugins/device/device_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/console.h"
#include "platform/java/java_runtime.h"
#include "plugins/device/device_info_providers.h"
#include "plugins/device/linux_device_service.h"
#include "support/console_errors.h"
#include "support/log_capture.h"
#include "support/scripted_java_runtime.h"

namespace plugins {
namespace {

using logging::LoggingLevel;
using test_support::ConsoleErrors;
using test_support::RecordedJavaCall;
using test_support::ScriptedJavaRuntime;

// Returned by value, so a test can change its own copy. Values that could be mistaken for each
// other differ, such as height and width or the two memory sizes, so a swapped field shows up. The
// system family, the language and the advertising request are left unset for the tests that need
// them.
DeviceEngineFacts PhoneEngine() {
  DeviceEngineFacts engine;
  engine.applicationIdentifier = "com.velmora.game";
  engine.applicationVersion = "1.89";
  engine.persistentDataPath = "/storage/emulated/0/game";
  engine.deviceUniqueIdentifier = "unique-7";
  engine.currentCultureName = "en-US";
  engine.coresCount = 8;
  engine.cpuName = "ARM64";
  engine.gpuName = "Adreno 640";
  engine.gpuVendorName = "Qualcomm";
  engine.gpuMemory = 1024;
  engine.deviceMemory = 5632;
  engine.screenHeight = 2340;
  engine.screenWidth = 1080;
  return engine;
}

class DeviceInfoAndroidTest : public ::testing::Test {
 protected:
  // All three Java classes are registered up front, so each test just scripts the reply of fetch.
  DeviceInfoAndroidTest() : _installed(runtime) {
    runtime.RegisterClass(DeviceCommonInfoProviderAndroid::kClassName);
    runtime.RegisterClass(DeviceSystemInfoProviderAndroid::kClassName);
    runtime.RegisterClass(DeviceAdvertisementInfoProviderAndroid::kClassName);
  }

  ScriptedJavaRuntime runtime;

 private:
  // Declared after runtime, so the scripted runtime is taken out of use before it is destroyed.
  platform::java::ScopedJavaRuntime _installed;
};

TEST(DeviceInfoTest, LocaleNamesFollowTheCultureTheReplyNames) {
  struct Case {
    const char* locale;
    const char* currentCulture;
    const char* localeName;
    const char* fullLocaleName;
  };
  // Underscores first become hyphens, which gives the full name. If a culture of that name exists,
  // its language is the short name: pt_BR gives pt-BR and then pt. Otherwise the current culture's
  // name is used, and without one the hyphenated name itself.
  const Case cases[] = {
      {"pt_BR", "en-US", "pt", "pt-BR"},
      {"de", "en-US", "de", "de"},
      {"zh_Hant_TW", "en-US", "zh", "zh-Hant-TW"},
      {"es-419", "en-US", "es", "es-419"},
      {"xx_YY", "en-US", "en-US", "xx-YY"},  // no culture of that name: the current culture's
      {"xx_YY", "", "xx-YY", "xx-YY"},       // ... or the locale itself without one
      {"pt_", "", "pt-", "pt-"},
      {"pt_BR_Latn", "", "pt-BR-Latn", "pt-BR-Latn"},  // the script comes before the region
      {"", "fr-FR", "fr-FR", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceCommonInfoProviderAndroid::GetLocaleName(c.locale, c.currentCulture),
              c.localeName)
        << c.locale;
    // The full name needs no known culture: xx_YY still becomes xx-YY, and an empty locale stays
    // empty.
    EXPECT_EQ(DeviceCommonInfoProviderAndroid::GetFullLocaleName(c.locale), c.fullLocaleName)
        << c.locale;
  }
}

TEST_F(DeviceInfoAndroidTest, TheCommonFactsComeFromTheReplyAndTheEngine) {
  // The locale "pt_BR" is the one value here that is reworked, into pt and pt-BR; the others are
  // copied as text, even the numeric ones.
  runtime.Answer("fetch", std::string(R"({"fn":"Pixel 4","cn":"flame","l":"pt_BR","osv":"13",)"
                                      R"("bv":"8812","al":"33","mp":"Pixel 4 flame"})"));
  const DeviceCommonInfo info = DeviceCommonInfoProviderAndroid(PhoneEngine()).Fetch();

  // Whole records are compared, so a field that is filled without being named here fails the test
  // too.
  DeviceCommonInfo expected;
  expected.Type = DeviceType::Android;
  expected.FullName = "Pixel 4";
  expected.CodeName = "flame";
  expected.Locale = "pt";
  expected.FullLocale = "pt-BR";
  expected.OSVersion = "13";
  expected.BundleIdentifier = "com.velmora.game";
  expected.ClientVersion = "1.89";
  expected.IncrementalClientVersion = "8812";
  expected.DataFolder = "/storage/emulated/0/game";
  expected.ApiLevel = "33";
  expected.ModelAndProduct = "Pixel 4 flame";
  EXPECT_EQ(info, expected);
  // The common facts are asked for with the application context, while the system facts further
  // down need the activity.
  EXPECT_EQ(runtime.CallsOf("fetch"),
            (std::vector<RecordedJavaCall>{{DeviceCommonInfoProviderAndroid::kClassName,
                                            "fetch",
                                            {"Object:getApplicationContext"},
                                            "",
                                            true}}));
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

TEST_F(DeviceInfoAndroidTest, AnEmptyDataPathNamesTheApplicationsFolder) {
  runtime.Answer("fetch", std::string(R"({"l":"en_US"})"));
  DeviceEngineFacts engine = PhoneEngine();
  // Without a data path from the engine, the provider builds one from the application identifier.
  engine.persistentDataPath.clear();
  const DeviceCommonInfo info = DeviceCommonInfoProviderAndroid(engine).Fetch();
  EXPECT_EQ(info.DataFolder, "/data/data/com.velmora.game/files");
  EXPECT_EQ(info.FullName, "");  // a key the reply leaves out stays empty
}

TEST_F(DeviceInfoAndroidTest, TheSystemFactsTakeTheDensitiesAndMemoryFromTheActivitysReply) {
  // The memory figure is 3 GiB, which is more than a signed 32-bit integer can hold, so the field
  // must be read as 64 bits.
  runtime.Answer("fetch", std::string(R"({"xd":409.4,"yd":411.5,"am":3221225472})"));
  const DeviceSystemInfo info = DeviceSystemInfoProviderAndroid(PhoneEngine()).Fetch();

  // The fields are given by position: cores, processor, graphics name, vendor, graphics memory,
  // device memory, available memory, height, width and the two densities. Height comes before
  // width.
  DeviceSystemInfo expected{8,          "ARM64", "Adreno 640", "Qualcomm", 1024,  5632,
                            3221225472, 2340,    1080,         409.4f,     411.5f};
  EXPECT_EQ(info, expected);
  EXPECT_EQ(runtime.CallsOf("fetch"),
            (std::vector<RecordedJavaCall>{{DeviceSystemInfoProviderAndroid::kClassName,
                                            "fetch",
                                            {"Object:currentActivity"},
                                            "",
                                            true}}));
  EXPECT_EQ(runtime.LiveHandles(), 0);
}

TEST_F(DeviceInfoAndroidTest, ASystemReplyOfNoTextGivesMinusOnesAndOneError) {
  test_support::LogCapture logs;
  // No answer is scripted for fetch, so the provider gets no text. The three values from the reply
  // become -1, the engine's facts stay, and nothing is thrown.
  const DeviceSystemInfo info = DeviceSystemInfoProviderAndroid(PhoneEngine()).Fetch();
  EXPECT_EQ(info.AvailableMemoryInBytes, -1);
  EXPECT_EQ(info.Xdpi, -1.0f);
  EXPECT_EQ(info.Ydpi, -1.0f);
  EXPECT_EQ(info.CoresCount, 8);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "serializedInfo can not be null"));
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 1u);
}

TEST_F(DeviceInfoAndroidTest, AFailedAdvertisingRequestStillCallsBackOnceWithTheAnsweredId) {
  runtime.Answer("fetch",
                 std::string(R"({"ua":"Mozilla/5.0","an":"a1b2","ip":"com.android.vending"})"));
  std::function<void(AdvertisingIdAnswer)> pending;
  DeviceEngineFacts engine = PhoneEngine();
  // Keeps the answer function instead of calling it, so the test decides when the platform
  // replies, from which thread and with what.
  engine.requestAdvertisingIdentifier = [&](std::function<void(AdvertisingIdAnswer)> answer) {
    pending = std::move(answer);
  };
  std::vector<DeviceAdvertisementInfo> delivered;
  // The provider is a temporary that is gone when this statement ends, before pending is called.
  // The stored callback must therefore hold what it needs and not refer back to the provider.
  DeviceAdvertisementInfoProviderAndroid(engine).Fetch(
      [&](const DeviceAdvertisementInfo& info) { delivered.push_back(info); });
  ASSERT_TRUE(pending);
  EXPECT_TRUE(delivered.empty());  // the record waits for the platform's answer
  // The Java part is finished before the wait begins, so no handle is kept for an answer that may
  // come much later.
  EXPECT_EQ(runtime.LiveHandles(), 0);

  ConsoleErrors console;
  // The answer comes from another thread, and the callback runs there. The join makes it finish
  // before delivered is read.
  std::thread platform([&] { pending({"", false, "SERVICE_NOT_AVAILABLE"}); });
  platform.join();

  ASSERT_EQ(delivered.size(), 1u);
  // The failed request leaves the advertising identifier empty, but the facts that were already
  // known are still delivered. The platform's error text goes to the console.
  DeviceAdvertisementInfo expected;
  expected.DeviceUniqueIdentifier = "unique-7";
  expected.UserAgent = "Mozilla/5.0";
  expected.AndroidId = "a1b2";
  expected.InstallerPackageName = "com.android.vending";
  EXPECT_EQ(delivered[0], expected);
  EXPECT_EQ(console.Errors(),
            std::vector<std::string>{
                std::string(DeviceAdvertisementInfoProviderAndroid::kAdvertisingIdFailed) +
                "SERVICE_NOT_AVAILABLE"});
  EXPECT_EQ(runtime.CallsOf("fetch").at(0).target,
            DeviceAdvertisementInfoProviderAndroid::kClassName);

  // A second request, now answered with success. Fetch stores a new function in pending, replacing
  // the one already used.
  delivered.clear();
  DeviceAdvertisementInfoProviderAndroid(engine).Fetch(
      [&](const DeviceAdvertisementInfo& info) { delivered.push_back(info); });
  pending({"38400000-8cf0-11bd-b23e-10b96e40000d", true, ""});
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].AdvertiserIdentifier, "38400000-8cf0-11bd-b23e-10b96e40000d");
  // The tracking status stays unset even when the identifier was granted; the Android answer
  // carries no such status.
  EXPECT_EQ(delivered[0].TrackingAuthorizationStatus, std::nullopt);
}

TEST_F(DeviceInfoAndroidTest, AJavaFailureOrAMalformedReplyReachesTheCallerAfterTheRelease) {
  const DeviceEngineFacts engine = PhoneEngine();
  // The same three calls run against both runtimes below. They build their providers anew each
  // time, so nothing is carried over from one failure to the next.
  const std::function<void()> fetches[] = {
      [&] { DeviceCommonInfoProviderAndroid(engine).Fetch(); },
      [&] { DeviceSystemInfoProviderAndroid(engine).Fetch(); },
      [&] { DeviceAdvertisementInfoProviderAndroid(engine).Fetch([](const auto&) {}); },
  };
  runtime.Fail("fetch", "java.lang.SecurityException", "no permission");
  for (const auto& fetch : fetches) {
    EXPECT_THROW(fetch(), platform::java::JavaException);
    // The exception has left the provider by now, so the handles must have been released while it
    // passed through.
    EXPECT_EQ(runtime.LiveHandles(), 0);
  }

  // A fresh runtime, because the fixture's fetch is already scripted to fail.
  ScriptedJavaRuntime malformed;
  malformed.RegisterClass(DeviceCommonInfoProviderAndroid::kClassName);
  malformed.RegisterClass(DeviceSystemInfoProviderAndroid::kClassName);
  malformed.RegisterClass(DeviceAdvertisementInfoProviderAndroid::kClassName);
  // The text ends right after the colon, so the parser meets the end where a value should be.
  malformed.Answer("fetch", std::string(R"({"l":)"));
  // Takes the place of the fixture's runtime until the test ends. It is declared after malformed,
  // so it is removed first.
  const platform::java::ScopedJavaRuntime installed(malformed);
  for (const auto& fetch : fetches) {
    EXPECT_ANY_THROW(fetch());
    EXPECT_EQ(malformed.LiveHandles(), 0);
  }
}

TEST(DeviceInfoTest, TheStandaloneCommonFactsNameTheSystemFamilyAndLanguage) {
  struct Case {
    const char* family;
    const char* language;
    DeviceType type;
    const char* locale;
  };
  // The family picks the device type, with Other for an unknown one. The language is an English
  // name that must be turned into a code, German into de; an unknown or empty name gives the
  // invariant culture's iv.
  const Case cases[] = {
      {"Linux", "German", DeviceType::Linux, "de"},
      {"Windows", "Portuguese", DeviceType::Windows, "pt"},
      {"MacOSX", "English", DeviceType::Mac, "en"},
      {"FreeBSD", "Klingon", DeviceType::Other, "iv"},  // no culture of that name: the invariant
      {"Linux", "", DeviceType::Linux, "iv"},
  };
  for (const Case& c : cases) {
    DeviceEngineFacts engine = PhoneEngine();
    engine.operatingSystemFamily = c.family;
    engine.operatingSystemVersion = "6.1.0";
    engine.systemLanguage = c.language;
    const DeviceCommonInfo info = DeviceCommonInfoProviderStandalone(engine).Fetch();
    // The full locale equals the short one, since a language name says nothing about a region.
    // Names left out here, such as the model, must stay at their defaults.
    DeviceCommonInfo expected;
    expected.Type = c.type;
    expected.Locale = c.locale;
    expected.FullLocale = c.locale;
    expected.OSVersion = "6.1.0";
    expected.BundleIdentifier = "com.velmora.game";
    expected.ClientVersion = "1.89";
    expected.DataFolder = "/storage/emulated/0/game";
    EXPECT_EQ(info, expected) << c.family << " " << c.language;
  }
}

TEST(DeviceInfoTest, TheStandaloneSystemFactsCheckTheDrivePathAndKeepTheEnginesFacts) {
  struct Case {
    const char* path;
    const char* error;  // none: nothing logged
  };
  // An empty path and a path without a root each log their own error, and an absolute path logs
  // none.
  const Case cases[] = {
      {"", "Path can not be null or empty"},
      {"relative/data", "Path Root can not be null or empty"},
      {"/home/player/.local/share/game", nullptr},
  };
  for (const Case& c : cases) {
    test_support::LogCapture logs;
    DeviceEngineFacts engine = PhoneEngine();
    engine.persistentDataPath = c.path;
    const DeviceSystemInfo info = DeviceSystemInfoProviderStandalone(engine).Fetch();
    // The same record is expected for all three paths, so a bad path costs a log line but no
    // facts. Available memory is -1 here, while the densities are 0 and not the -1 of a missing
    // Android reply.
    EXPECT_EQ(info, (DeviceSystemInfo{8, "ARM64", "Adreno 640", "Qualcomm", 1024, 5632, -1, 2340,
                                      1080, 0, 0}))
        << c.path;
    EXPECT_EQ(logs.Count(LoggingLevel::Error), c.error != nullptr ? 1u : 0u) << c.path;
    if (c.error != nullptr) {
      EXPECT_TRUE(logs.Contains(LoggingLevel::Error, c.error)) << c.path;
    }
  }
}

TEST(DeviceInfoTest, TheStandaloneAdvertisingFactsComeAtOnceWithTheUniqueIdOnly) {
  const DeviceAdvertisementInfoProviderStandalone provider(PhoneEngine());
  std::vector<DeviceAdvertisementInfo> delivered;
  // The callback runs before Fetch returns, so delivered can be read without waiting.
  provider.Fetch([&](const DeviceAdvertisementInfo& info) { delivered.push_back(info); });
  DeviceAdvertisementInfo expected;
  expected.DeviceUniqueIdentifier = "unique-7";
  EXPECT_EQ(delivered, std::vector<DeviceAdvertisementInfo>{expected});
  // A missing callback is accepted and nothing is delivered.
  EXPECT_NO_THROW(provider.Fetch(nullptr));
}

// A manager whose providers note the order they are asked in and keep the advertising callback.
struct RecordingDeviceInfoManager final : IDeviceInfoManager {
  struct Common final : IDeviceCommonInfoProvider {
    explicit Common(RecordingDeviceInfoManager& owner) : owner(owner) {}
    DeviceCommonInfo Fetch() const override {
      owner.asked.push_back("common");
      // The request is noted before the throw, so a failing provider still shows up in asked.
      if (owner.commonFails) throw base::FormatException("The reply ends inside a value.");
      return owner.common;
    }
    // Refers back to the manager that holds this provider, so a test can change the facts after
    // construction and the next Fetch sees them. A copied manager would have providers that still
    // point at the original.
    RecordingDeviceInfoManager& owner;
  };
  struct System final : IDeviceSystemInfoProvider {
    explicit System(RecordingDeviceInfoManager& owner) : owner(owner) {}
    DeviceSystemInfo Fetch() const override {
      owner.asked.push_back("system");
      return owner.system;
    }
    RecordingDeviceInfoManager& owner;
  };
  struct Advertisement final : IDeviceAdvertisementInfoProvider {
    explicit Advertisement(RecordingDeviceInfoManager& owner) : owner(owner) {}
    void Fetch(Callback callback) const override {
      owner.asked.push_back("advertisement");
      // Kept and not called, so a test can answer later, several times, or after the service is
      // gone.
      owner.advertisementCallback = std::move(callback);
    }
    RecordingDeviceInfoManager& owner;
  };

  const IDeviceCommonInfoProvider& Common() const override { return commonProvider; }
  const IDeviceAdvertisementInfoProvider& Advertisement() const override {
    return advertisementProvider;
  }
  const IDeviceSystemInfoProvider& System() const override { return systemProvider; }

  DeviceCommonInfo common;
  DeviceSystemInfo system;
  bool commonFails = false;
  std::vector<std::string> asked;
  IDeviceAdvertisementInfoProvider::Callback advertisementCallback;
  // The word struct is needed because the member function Common hides the type of the same name.
  // Passing *this during construction works here because the provider just binds a reference and
  // reads nothing yet.
  struct Common commonProvider {
    *this
  };
  struct System systemProvider {
    *this
  };
  struct Advertisement advertisementProvider {
    *this
  };
};

TEST(DeviceInfoTest, TheDeviceServiceTakesItsFactsThroughTheManagerInOrder) {
  RecordingDeviceInfoManager manager;
  manager.common.ClientVersion = "1.89";
  manager.common.OSVersion = "6.1.0";
  manager.common.DataFolder = "/home/player/game";
  manager.common.Type = DeviceType::Linux;
  manager.common.Locale = "de";
  // By position, height 1080 comes before width 1920, so ScreenPixelsX below must give 1920.
  manager.system = {8, "AMD Ryzen 7", "", "", 0, 16000, -1, 1080, 1920, 0, 0};
  LinuxDeviceFacts facts;
  facts.operatingSystem = "Linux 6.1.0 x86_64";
  facts.device = "Linux x86_64";
  facts.locale = "de-DE";
  DeviceService service(facts, manager);

  // The constructor has already asked all three providers, without a call from the test.
  EXPECT_EQ(manager.asked, (std::vector<std::string>{"system", "common", "advertisement"}));
  EXPECT_EQ(service.VersionCode(), "1.89");
  EXPECT_EQ(service.OSVersion(), "6.1.0");
  EXPECT_EQ(service.DeviceDataFolder(), "/home/player/game");
  EXPECT_EQ(service.CpuName(), "AMD Ryzen 7");
  EXPECT_EQ(service.DeviceMemory(), 16000);
  EXPECT_EQ(service.ScreenPixelsX(), 1920);
  EXPECT_EQ(service.ScreenPixelsY(), 1080);
  // The desktop keeps its own: no store's device type, the full locale, the machine's names.
  EXPECT_EQ(service.DeviceType(), DeviceType::None);
  EXPECT_EQ(service.DeviceLocale(), "de-DE");
  EXPECT_EQ(service.OperatingSystem(), "Linux 6.1.0 x86_64");
  EXPECT_EQ(service.DeviceUniqueIdentifier(), "");  // until the advertising facts arrive

  struct Case {
    std::optional<int32_t> status;
    std::optional<AttStatus> att;
  };
  // A missing status and the value -1 both give no tracking status, while 2 and 3 map to Denied
  // and Authorized.
  const Case cases[] = {{std::nullopt, std::nullopt},
                        {-1, std::nullopt},
                        {2, AttStatus::Denied},
                        {3, AttStatus::Authorized}};
  for (const Case& c : cases) {
    DeviceAdvertisementInfo info;
    info.DeviceUniqueIdentifier = "unique-7";
    info.AndroidId = "a1b2";
    info.TrackingAuthorizationStatus = c.status;
    // The same callback is used for each case, from a thread that is not the test's. The join
    // makes the new facts visible before the service is read.
    std::thread platform([&] { manager.advertisementCallback(info); });
    platform.join();
    EXPECT_EQ(service.DeviceUniqueIdentifier(), "unique-7");
    EXPECT_EQ(service.AndroidId(), "a1b2");
    // The -100 appears just in the failure text, where it keeps a missing status apart from the
    // real -1.
    EXPECT_EQ(service.AttStatus(), c.att) << c.status.value_or(-100);
  }
}

TEST(DeviceInfoTest, TheDeviceServiceIsMadeWhateverAProviderReplies) {
  test_support::LogCapture logs;
  RecordingDeviceInfoManager manager;
  // The common provider throws, and the service must catch it: the version stays empty, one error
  // is logged, and the system facts still arrive.
  manager.commonFails = true;
  manager.system.CoresCount = 4;
  // Declared outside the block so that the callback outlives the service it was made for.
  IDeviceAdvertisementInfoProvider::Callback late;
  {
    DeviceService service(LinuxDeviceFacts{}, manager);
    EXPECT_EQ(service.VersionCode(), "");
    EXPECT_EQ(service.CoresCount(), 4);
    EXPECT_EQ(logs.Count(LoggingLevel::Error), 1u);
    late = manager.advertisementCallback;
  }
  EXPECT_NO_THROW(late(DeviceAdvertisementInfo{}));  // after the service is gone: dropped
}

TEST(DeviceInfoTest, TheLinuxDeviceServiceFeedsTheStandaloneProvidersFromTheSystem) {
  LinuxDeviceFacts facts;
  facts.osVersion = "6.1.0";
  facts.locale = "pt-BR";
  facts.coresCount = 8;
  facts.cpuName = "AMD Ryzen 7";
  facts.deviceMemory = 16000;
  // The facts set no system family, and the locale is a code, whereas the standalone provider
  // reads a family name and an English language name. The conversion must supply both, so that
  // pt-BR ends up as pt and the type as Linux.
  const DeviceEngineFacts engine =
      DeviceService::EngineFactsOf(facts, "1.89", "/home/player/game", "unique-7");
  const DeviceCommonInfo common = DeviceCommonInfoProviderStandalone(engine).Fetch();
  EXPECT_EQ(common.Type, DeviceType::Linux);
  EXPECT_EQ(common.Locale, "pt");
  EXPECT_EQ(common.OSVersion, "6.1.0");
  EXPECT_EQ(common.DataFolder, "/home/player/game");
  const DeviceSystemInfo system = DeviceSystemInfoProviderStandalone(engine).Fetch();
  EXPECT_EQ(system.CoresCount, 8);
  EXPECT_EQ(system.CpuName, "AMD Ryzen 7");
  EXPECT_EQ(system.DeviceMemory, 16000);
  EXPECT_EQ(engine.deviceUniqueIdentifier, "unique-7");
}

}  // namespace
}  // namespace plugins
