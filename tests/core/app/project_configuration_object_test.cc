#include "core/app/project_configuration_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "json/record.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"

namespace core::config_test {

using platform::engine::ConsoleMessageType;

class Configs final : public ProjectConfigurationObject<Configs>, public IProjectRuntimeConfig {
 public:
  std::string Value = "default";
};

class SceneEnvironmentConfig final : public ProjectConfigurationObject<SceneEnvironmentConfig>,
                                     public IProjectEditorConfig {};

class PlainConfig final : public ProjectConfigurationObject<PlainConfig> {};

class PathConfig final : public ProjectConfigurationObject<PathConfig>,
                         public IProjectRuntimeConfig {
 public:
  static constexpr ProjectConfigurationPath kConfigurationPath{"Quality/", "Data/"};
};

// Fails to construct while `failing` is set.
class FlakyConfig final : public ProjectConfigurationObject<FlakyConfig>,
                          public IProjectRuntimeConfig {
 public:
  static inline bool failing = true;
  FlakyConfig() {
    if (failing) throw base::InvalidOperationException("not yet");
  }
};

struct JsonConfigData {
  std::string Value = "default";
  int32_t Count = 0;

  JSON_RECORD(JsonConfigData, JF(Value), JF(Count));
};

// Read from the text asset at its path when there is no typed asset.
class JsonConfig final : public ProjectConfigurationObject<JsonConfig>,
                         public IProjectRuntimeConfig,
                         public JsonConfigData {
 public:
  using JsonData = JsonConfigData;
};

struct ConsoleLine {
  ConsoleMessageType type;
  std::string text;
};

class ProjectConfigurationObjectTest : public ::testing::Test {
 protected:
  ProjectConfigurationObjectTest()
      : _handler(platform::engine::Console::MessageLogged.Subscribe(
            [this](ConsoleMessageType type, const std::string& text) {
              lines.push_back({type, text});
            })) {}
  ~ProjectConfigurationObjectTest() override {
    platform::engine::Console::MessageLogged.Unsubscribe(_handler);
    Configs::ResetInstance();
    FlakyConfig::ResetInstance();
    JsonConfig::ResetInstance();
    platform::engine::Resources::Clear();
  }

  std::vector<ConsoleLine> lines;

 private:
  base::HandlerId _handler;
};

TEST_F(ProjectConfigurationObjectTest, AMissingRuntimeAssetGivesOneDefaultInstance) {
  auto instance = Configs::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->Value, "default");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, ConsoleMessageType::Log);
  EXPECT_EQ(lines[0].text, "Created Runtime Config instance at Config/Configs");

  EXPECT_EQ(Configs::Instance(), instance);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ProjectConfigurationObjectTest, TheAssetIsLoadedFromResources) {
  auto asset = Configs::CreateInstance();
  asset->Value = "asset";
  platform::engine::Resources::Add("Config/Configs", asset);

  EXPECT_EQ(Configs::Instance(), asset);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ProjectConfigurationObjectTest, AResetOrDestroyedInstanceIsLoadedAgain) {
  auto first = Configs::Instance();
  Configs::ResetInstance();
  EXPECT_TRUE(first->IsDestroyed());

  auto second = Configs::Instance();
  EXPECT_NE(second, first);
  second->DestroyImmediate();  // destroyed by the engine
  auto third = Configs::Instance();
  EXPECT_NE(third, second);
  EXPECT_FALSE(third->IsDestroyed());
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(ProjectConfigurationObjectTest, AConfigThatCannotLoadGivesNoneAndAConsoleError) {
  struct Case {
    std::shared_ptr<void> (*instance)();
    std::string reason;
  };
  const Case cases[] = {
      {[]() -> std::shared_ptr<void> { return SceneEnvironmentConfig::Instance(); },
       "You cannot use Editor project configs in runtime! Type = SceneEnvironmentConfig"},
      {[]() -> std::shared_ptr<void> { return PlainConfig::Instance(); },
       "Unsupported type for config: PlainConfig"},
  };
  for (const auto& c : cases) {
    lines.clear();
    EXPECT_EQ(c.instance(), nullptr) << c.reason;
    ASSERT_EQ(lines.size(), 1u) << c.reason;
    EXPECT_EQ(lines[0].type, ConsoleMessageType::Error);
    EXPECT_TRUE(lines[0].text.starts_with("Failed to load isntance of core::config_test::"))
        << lines[0].text;
    EXPECT_NE(lines[0].text.find("\r\n"), std::string::npos);
    EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
  }
}

TEST_F(ProjectConfigurationObjectTest, AFailedLoadIsTriedAgain) {
  EXPECT_EQ(FlakyConfig::Instance(), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("not yet"), std::string::npos);

  FlakyConfig::failing = false;
  auto instance = FlakyConfig::Instance();
  EXPECT_NE(instance, nullptr);
  EXPECT_EQ(FlakyConfig::Instance(), instance);
}

TEST_F(ProjectConfigurationObjectTest, PathsFollowTheKindAndThePathMarker) {
  EXPECT_EQ(Configs::AssetName(), "Configs");
  EXPECT_EQ(Configs::ConfigSubFolder(), "Config/");
  EXPECT_EQ(Configs::ConfigPath(), "Resources/Config/");
  EXPECT_EQ(Configs::EditorConfigPath(), "ResourcesStatic/Editor/Config/");
  EXPECT_EQ(Configs::GetAssetFullPath(), "Assets/Resources/Config/Configs.asset");
  EXPECT_EQ(SceneEnvironmentConfig::GetAssetFullPath(),
            "Assets/ResourcesStatic/Editor/Config/SceneEnvironmentConfig.asset");
  EXPECT_EQ(PathConfig::ConfigPath(), "Data/Quality/");
  EXPECT_EQ(PathConfig::GetAssetFullPath(), "Assets/Data/Quality/PathConfig.asset");

  platform::engine::Application::SetDataPath("/opt/client/Data");
  EXPECT_EQ(Configs::GetAssetFolderPath(), "/opt/client/Data/Resources/Config/");
  platform::engine::Application::SetDataPath("");

  try {
    PlainConfig::GetAssetFullPath();
    FAIL() << "no error";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Unsupported type for config: PlainConfig");
  }
}

TEST_F(ProjectConfigurationObjectTest, AMarkedConfigLoadsFromItsSubFolder) {
  auto asset = PathConfig::CreateInstance();
  platform::engine::Resources::Add("Quality/PathConfig", asset);
  EXPECT_EQ(PathConfig::Instance(), asset);
  PathConfig::ResetInstance();
}

}  // namespace core::config_test

namespace core::config_test {

TEST_F(ProjectConfigurationObjectTest, AConfigWithAJsonRecordReadsTheTextAssetAtItsPath) {
  using platform::engine::TextAsset;
  platform::engine::Resources::Add(
      "Config/JsonConfig", std::make_shared<TextAsset>(R"({"Value":"from text","Count":3})"));
  auto read = JsonConfig::Instance();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Value, "from text");
  EXPECT_EQ(read->Count, 3);
  EXPECT_TRUE(lines.empty());

  // A typed asset at the path wins over the text.
  JsonConfig::ResetInstance();
  auto typed = JsonConfig::CreateInstance();
  typed->Value = "typed";
  platform::engine::Resources::Add("Config/JsonConfig", typed);
  EXPECT_EQ(JsonConfig::Instance(), typed);

  // A text that does not read gives none and the console's error.
  JsonConfig::ResetInstance();
  platform::engine::Resources::Clear();
  platform::engine::Resources::Add("Config/JsonConfig",
                                   std::make_shared<TextAsset>(R"({"Value":)"));
  EXPECT_EQ(JsonConfig::Instance(), nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().type, ConsoleMessageType::Error);
  EXPECT_EQ(lines.back().text.rfind("Failed to load isntance of ", 0), 0u) << lines.back().text;
}

}  // namespace core::config_test
