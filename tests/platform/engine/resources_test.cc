#include "platform/engine/resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/data_asset.h"

namespace platform::engine {
namespace {

class RecordingAsset : public DataAsset {
 public:
  std::vector<std::string> calls;

 protected:
  void OnEnable() override { calls.push_back("enable"); }
  void OnDisable() override { calls.push_back("disable"); }
  void OnDestroy() override { calls.push_back("destroy"); }
};

class ResourcesTest : public ::testing::Test {
 protected:
  void TearDown() override { Resources::Clear(); }
};

TEST_F(ResourcesTest, LoadsWhatWasAddedByPathAndExactType) {
  auto text = std::make_shared<std::string>("window");
  Resources::Add("Windows/Main", text);

  EXPECT_EQ(Resources::Load<std::string>("Windows/Main"), text);
  EXPECT_EQ(Resources::Load<int>("Windows/Main"), nullptr);
  EXPECT_EQ(Resources::Load<std::string>("Windows/Other"), nullptr);

  auto replacement = std::make_shared<std::string>("other");
  Resources::Add("Windows/Main", replacement);
  EXPECT_EQ(Resources::Load<std::string>("Windows/Main"), replacement);

  EXPECT_TRUE(Resources::Remove("Windows/Main"));
  EXPECT_FALSE(Resources::Remove("Windows/Main"));
  EXPECT_EQ(Resources::Load<std::string>("Windows/Main"), nullptr);
}

TEST_F(ResourcesTest, ADataAssetIsEnabledOnceAndDestroyedOnce) {
  auto asset = std::make_shared<RecordingAsset>();
  Resources::Add("Config/A", asset);
  Resources::Add("Config/B", asset);
  EXPECT_EQ(asset->calls, std::vector<std::string>{"enable"});

  asset->DestroyImmediate();
  asset->DestroyImmediate();
  EXPECT_TRUE(asset->IsDestroyed());
  EXPECT_EQ(asset->calls, (std::vector<std::string>{"enable", "disable", "destroy"}));
  EXPECT_EQ(Resources::Load<RecordingAsset>("Config/A"), nullptr);
  EXPECT_EQ(Resources::Load<RecordingAsset>("Config/B"), nullptr);
}

TEST_F(ResourcesTest, CreateInstanceEnables) {
  auto asset = CreateInstance<RecordingAsset>();
  EXPECT_EQ(asset->calls, std::vector<std::string>{"enable"});
  EXPECT_FALSE(asset->IsDestroyed());
}

}  // namespace
}  // namespace platform::engine
