/*
 * Checks how a quality level is chosen, stored and applied. The first launch derives the level
 * from the device's memory and stores it; later launches read it back from the settings storage.
 * Applying a level stores it, looks up its configuration and passes the values on to the engine's
 * application and shader state before listeners are told. The fixture supplies a fake device, a
 * recording storage and a temporary configuration folder, and since the engine state is global, it
 * is reset after each test.
 */
#include "game/views/common/quality/quality_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/views/common/quality/quality_settings_config.h"
#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/shader.h"
#include "platform/engine/text_asset.h"
#include "support/fake_device_service.h"
#include "support/log_capture.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"
#include "support/shipped_resources.h"
#include "support/temp_folder.h"

namespace game {
namespace {

using core::test::RecordingSettingsStorage;
using core::test::ScopedService;
using logging::LoggingLevel;

// Has no entry for the High level, which one test relies on. The engine index, frame rate and sync
// count differ between the two levels, so a check can tell which configuration was applied.
constexpr const char* kQualityConfigs = R"({
  "LowQualityConfig": {"EngineQualityIndex": 0, "TargetFps": 25, "VsyncCount": 0,
                       "ShaderKeywords": [{"Keyword": "SOFT", "Enable": false}]},
  "NormalQualityConfig": {"EngineQualityIndex": 3, "TargetFps": 45, "VsyncCount": 1,
                          "ShaderKeywords": [{"Keyword": "SOFT", "Enable": true},
                                             {"Keyword": "FOG", "Enable": true},
                                             {"Keyword": "FOG", "Enable": false}]}
})";

class QualityServiceTest : public ::testing::Test {
 protected:
  QualityServiceTest() { platform::engine::TextAsset::SetFolder(folder.Path()); }
  // This body runs before the members are destroyed, so the service still finds its device and
  // settings slots while it shuts down. A test that never called Started has nothing to shut down
  // here.
  ~QualityServiceTest() override {
    if (started) service->Uninitialize().Wait();
    local->Save(std::shared_ptr<const QualitySettingStorage>());
    QualitySettingsConfig::ResetInstance();
    platform::engine::TextAsset::SetFolder({});
    platform::engine::Resources::Clear();
    platform::engine::Application::ResetForTesting();
    platform::engine::Shader::ResetForTesting();
  }

  void WriteConfigs(const std::string& text) {
    std::filesystem::create_directories(folder.Path() / "Config");
    std::ofstream(folder.Path() / "Config/QualitySettingsConfig.json", std::ios::binary) << text;
  }

  // A started service on a device of `megabytes`.
  std::shared_ptr<QualityService> Started(int32_t megabytes) {
    // The memory is set before the service starts, so it is in place whenever the level is first
    // decided.
    device->facts.deviceMemory = megabytes;
    service->Initialize().Wait();
    started = true;
    return service;
  }

  test_support::TempFolder folder;
  test_support::LogCapture logs;
  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<RecordingSettingsStorage> store = std::make_shared<RecordingSettingsStorage>();
  std::shared_ptr<DynamicLocalSettingsService> local =
      std::make_shared<DynamicLocalSettingsService>(store);
  // Members are built in order and destroyed in reverse: both slots are filled before `service` is
  // constructed below and emptied only after the fixture has let go of it.
  ScopedService<plugins::IDeviceService> deviceSlot{device};
  ScopedService<IDynamicLocalSettingsService> localSlot{local};
  std::shared_ptr<QualityService> service = std::make_shared<QualityService>();
  bool started = false;
};

// One launch: a settings service over `store` and a quality service started on a device of
// `megabytes`; the level the quality service decides or reads.
QualityLevel LaunchQuality(const std::shared_ptr<RecordingSettingsStorage>& store,
                           test_support::FakeDeviceService& device, int32_t megabytes) {
  // A new settings service for each launch holds nothing from the launch before, so only what
  // reached `store` can carry over.
  auto local = std::make_shared<DynamicLocalSettingsService>(store);
  ScopedService<IDynamicLocalSettingsService> localSlot{local};
  device.facts.deviceMemory = megabytes;
  auto quality = std::make_shared<QualityService>();
  quality->Initialize().Wait();
  // Asking for the record is what makes the service read the stored level or, on a first launch,
  // decide one.
  const QualityLevel level = quality->GetQualilitySettings()->QualitySetting;
  EXPECT_EQ(quality->CurrentQualityLevel(), level);
  // The quality service stops first, while the settings service it uses is still running.
  quality->Uninitialize().Wait();
  local->Uninitialize().Wait();
  return level;
}

TEST_F(QualityServiceTest, TheFirstLaunchPicksNormalFrom2048MegabytesAndLowBelowAndKeepsIt) {
  struct Case {
    int32_t megabytes;
    QualityLevel level;
  };
  // 2048 and 2047 sit on either side of the limit. Zero memory counts as low, and a very large
  // amount still gives Normal, not High.
  for (const Case c : {Case{2048, QualityLevel::Normal}, Case{2047, QualityLevel::Low},
                       Case{64000, QualityLevel::Normal}, Case{0, QualityLevel::Low}}) {
    // Each case gets an empty storage; with a shared one, the second case would find the first
    // one's level and decide nothing.
    auto launches = std::make_shared<RecordingSettingsStorage>();
    EXPECT_EQ(LaunchQuality(launches, *device, c.megabytes), c.level) << c.megabytes;
    // The level is stored as its number, in a record with this single field.
    EXPECT_EQ(json::ToJsonStr(*launches->Read<QualitySettingStorage>()),
              "{\"QualitySetting\":" + std::to_string(static_cast<int>(c.level)) + "}");
    // A later launch, now with other memory, keeps the stored level.
    EXPECT_EQ(LaunchQuality(launches, *device, c.megabytes < 2048 ? 4096 : 1024), c.level);
  }
}

TEST_F(QualityServiceTest, ApplyLogsStoresSetsTheEngineAndRaisesOnce) {
  WriteConfigs(kQualityConfigs);
  auto quality = Started(1024);
  // 1024 megabytes lie below the limit, so the record starts at Low and applying Normal is a real
  // change.
  ASSERT_EQ(quality->GetQualilitySettings()->QualitySetting, QualityLevel::Low);
  int raised = 0;
  quality->OnQuilitySettingsChange().Subscribe([&raised] { ++raised; });

  quality->Apply(QualityLevel::Normal);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Apply quility settings for Normal-level device"));
  EXPECT_EQ(store->Read<QualitySettingStorage>()->QualitySetting, QualityLevel::Normal);
  EXPECT_EQ(quality->CurrentQualityLevel(), QualityLevel::Normal);
  EXPECT_EQ(platform::engine::Application::QualityLevel(), 3);
  EXPECT_EQ(platform::engine::Application::TargetFrameRate(), 45);
  EXPECT_EQ(platform::engine::Application::VSyncCount(), 1);
  // Keywords switch in their order: the later FOG entry wins.
  EXPECT_EQ(platform::engine::Shader::EnabledGlobalKeywords(), std::vector<std::string>{"SOFT"});
  EXPECT_EQ(raised, 1);

  quality->Apply(QualityLevel::Low);
  EXPECT_EQ(platform::engine::Application::TargetFrameRate(), 25);
  // The Low configuration switches the keyword off explicitly, which undoes what Normal switched
  // on.
  EXPECT_FALSE(platform::engine::Shader::IsKeywordEnabled("SOFT"));
  EXPECT_EQ(raised, 2);
}

TEST_F(QualityServiceTest, ALevelWithoutAConfigurationIsStoredLoggedAndChangesNothingElse) {
  WriteConfigs(kQualityConfigs);  // no High configuration
  auto quality = Started(4096);
  // Makes the record exist first, so that creating it cannot be confused with the effects of Apply
  // below.
  quality->GetQualilitySettings();
  // 30 is neither Low's 25 nor Normal's 45, so applying either configuration by mistake would show
  // in the frame rate.
  platform::engine::Application::SetTargetFrameRate(30);
  int raised = 0;
  quality->OnQuilitySettingsChange().Subscribe([&raised] { ++raised; });

  quality->Apply(QualityLevel::High);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "No quality settings for level High."));
  // The choice is kept even though nothing could be applied: the level is stored, while the engine
  // stays as it was and no event is raised.
  EXPECT_EQ(store->Read<QualitySettingStorage>()->QualitySetting, QualityLevel::High);
  EXPECT_EQ(quality->CurrentQualityLevel(), QualityLevel::High);
  EXPECT_EQ(platform::engine::Application::TargetFrameRate(), 30);
  EXPECT_EQ(raised, 0);
}

TEST_F(QualityServiceTest, ApplyBeforeTheRecordWasReadReadsOrMakesItFirst) {
  WriteConfigs(kQualityConfigs);
  auto quality = Started(4096);
  // Nothing has asked for the record yet. With 4096 megabytes the decision alone would give
  // Normal, so finding Low afterwards shows that the requested level replaced the decided one.
  quality->Apply(QualityLevel::Low);
  EXPECT_EQ(store->Read<QualitySettingStorage>()->QualitySetting, QualityLevel::Low);
  EXPECT_EQ(quality->GetQualilitySettings()->QualitySetting, QualityLevel::Low);
}

TEST(QualitySettingsConfigTest, HighAndLowHaveTheirOwnAndEveryOtherLevelTakesNormal) {
  QualitySettingsConfigData data;
  data.LowQualityConfig.emplace().EngineQualityIndex = 10;
  // Three different indexes make it visible which configuration a lookup returned; the unknown
  // level 7 must yield Normal's 11.
  data.NormalQualityConfig.emplace().EngineQualityIndex = 11;
  data.HighQualityConfig.emplace().EngineQualityIndex = 12;
  EXPECT_EQ(data.GetConfigForQualityLevel(QualityLevel::Low)->EngineQualityIndex, 10);
  EXPECT_EQ(data.GetConfigForQualityLevel(QualityLevel::Normal)->EngineQualityIndex, 11);
  EXPECT_EQ(data.GetConfigForQualityLevel(QualityLevel::High)->EngineQualityIndex, 12);
  EXPECT_EQ(data.GetConfigForQualityLevel(static_cast<QualityLevel>(7))->EngineQualityIndex, 11);
  data.NormalQualityConfig.reset();
  // Without a Normal configuration the result is null, although Low and High are still set;
  // neither of them steps in.
  EXPECT_EQ(data.GetConfigForQualityLevel(QualityLevel::Normal), nullptr);
  // A value outside the enumeration prints as its number.
  EXPECT_EQ(ToString(static_cast<QualityLevel>(7)), "7");
}

// There is no fixture here, so the test itself restores the configuration instance and the asset
// folder at the end.
TEST(QualitySettingsConfigTest, TheShippedConfigurationHasEveryLevel) {
  platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
  const auto configs = QualitySettingsConfig::Instance();
  ASSERT_TRUE(configs);
  for (QualityLevel level : {QualityLevel::Low, QualityLevel::Normal, QualityLevel::High}) {
    const QualityConfig* config = configs->GetConfigForQualityLevel(level);
    ASSERT_NE(config, nullptr) << ToString(level);
    // In the shipped file the engine's quality index equals the level's own number.
    EXPECT_EQ(config->EngineQualityIndex, static_cast<int>(level));
    EXPECT_GT(config->TargetFps, 0);
  }
  QualitySettingsConfig::ResetInstance();
  platform::engine::TextAsset::SetFolder({});
}

}  // namespace
}  // namespace game
