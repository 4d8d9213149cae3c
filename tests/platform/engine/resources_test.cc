/*
 * Checks the asset store behind Resources: adding, finding, replacing and removing by path and
 * type, the hooks of data assets, loads that finish over frames, and the unloading of unused
 * assets. The store is reached through static calls and so is shared between tests; the plain
 * fixture clears it after each one. Tests that need frames use the engine fixture, because a
 * request completes only when a frame runs.
 */
#include "platform/engine/resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/application.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/routines.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

// Notes its lifecycle hooks in order, so a test can see both a repeated call and a wrong sequence.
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
  // An asset stored under the path but with another type is treated like a missing one: the result
  // is null, not an error.
  EXPECT_EQ(Resources::Load<int>("Windows/Main"), nullptr);
  EXPECT_EQ(Resources::Load<std::string>("Windows/Other"), nullptr);

  auto replacement = std::make_shared<std::string>("other");
  // Adding to a path already in use replaces the earlier asset.
  Resources::Add("Windows/Main", replacement);
  EXPECT_EQ(Resources::Load<std::string>("Windows/Main"), replacement);

  EXPECT_TRUE(Resources::Remove("Windows/Main"));
  // The second removal finds nothing and says so by returning false.
  EXPECT_FALSE(Resources::Remove("Windows/Main"));
  EXPECT_EQ(Resources::Load<std::string>("Windows/Main"), nullptr);
}

TEST_F(ResourcesTest, ADataAssetIsEnabledOnceAndDestroyedOnce) {
  auto asset = std::make_shared<RecordingAsset>();
  Resources::Add("Config/A", asset);
  // The same asset under a second path must not be enabled again.
  Resources::Add("Config/B", asset);
  EXPECT_EQ(asset->calls, std::vector<std::string>{"enable"});

  asset->DestroyImmediate();
  // The repeated call has no effect: the list below holds one disable and one destroy, in that
  // order.
  asset->DestroyImmediate();
  EXPECT_TRUE(asset->IsDestroyed());
  EXPECT_EQ(asset->calls, (std::vector<std::string>{"enable", "disable", "destroy"}));
  // Destroying the asset makes both of its paths return null, though neither was removed by hand.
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

namespace platform::engine {
namespace {

class ResourcesOverFramesTest : public test::EngineFixture {};

TEST_F(ResourcesOverFramesTest, AnAsynchronousLoadEndsInTheNextFrameAndARoutineWaitsOnIt) {
  auto sprite = std::make_shared<Sprite>("coin", Rect{});
  Resources::Add("Sprites/coin", sprite);
  auto request = Resources::LoadAsync<Sprite>("Sprites/coin");
  auto missing = Resources::LoadAsync<Sprite>("Sprites/none");
  // The path exists but holds a Sprite, so this request finishes with a null asset, as the one for
  // the missing path does.
  auto wrongType = Resources::LoadAsync<Texture>("Sprites/coin");
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Progress(), 0.0f);
  RunFrame();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Progress(), 1.0f);
  EXPECT_EQ(request->AssetAs<Sprite>(), sprite);
  // The typed read returns null on a mismatch, even though the request itself succeeded.
  EXPECT_EQ(request->AssetAs<Texture>(), nullptr);
  EXPECT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->Asset(), nullptr);
  EXPECT_EQ(wrongType->Asset(), nullptr);

  std::vector<std::string> journal;
  auto runner = host->CreateObject("Runner")->AddComponent<Component>();
  auto waiting = [&]() -> Routine {
    auto later = Resources::LoadAsync<Sprite>("Sprites/coin");
    // The request is yielded as a wait step, which makes the routine pause until the load is done.
    co_yield std::static_pointer_cast<IWaitStep>(later);
    journal.push_back(later->AssetAs<Sprite>()->Name());
  };
  RunFrame();
  // The routine's first step runs inside this call, so the load is requested before the next frame
  // begins.
  runner->StartRoutine(waiting());
  RunFrame();  // the load ends after this frame's routines
  EXPECT_TRUE(journal.empty());
  // The load finished late in the previous frame, and this frame's routine phase is the first to
  // see it.
  RunFrame();
  EXPECT_EQ(journal, std::vector<std::string>{"coin"});
}

TEST_F(ResourcesOverFramesTest, UnusedAssetsAreUnloadedButHeldOnesAndTemplatesStay) {
  // This local pointer is what keeps the sprite in use. The loose one is referred to by the store
  // alone.
  auto held = std::make_shared<Sprite>("held", Rect{});
  Resources::Add("Sprites/held", held);
  Resources::Add("Sprites/loose", std::make_shared<Sprite>("loose", Rect{}));
  auto asset = CreateInstance<RecordingAsset>();
  Resources::Add("Config/Loose", asset);
  // Without this the local pointer would count as a use, and Config/Loose would stay loaded.
  asset.reset();
  Resources::AddTemplateBuilder("Prefabs/Row", [] { return GameObject::Create("Row"); });
  // Loading builds the template now, so the unload below has something it could wrongly drop.
  ASSERT_NE(Resources::Load<GameObject>("Prefabs/Row"), nullptr);

  auto unload = Resources::UnloadUnusedAssets();
  RunFrame();
  ASSERT_TRUE(unload->IsDone());
  // Config/Loose is expected first although Sprites/loose was added before it.
  EXPECT_EQ(unload->Unloaded(), (std::vector<std::string>{"Config/Loose", "Sprites/loose"}));
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/held"), held);
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/loose"), nullptr);
  EXPECT_NE(Resources::Load<GameObject>("Prefabs/Row"), nullptr);

  // An explicit unload ignores other holders: the path is emptied while the local pointer still
  // has the sprite.
  Resources::UnloadAsset(*held);
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/held"), nullptr);
  auto object = host->CreateObject("Scene object");
  // An object of the scene is not an asset and is refused with an exception.
  EXPECT_THROW(Resources::UnloadAsset(*object), base::InvalidOperationException);
  Resources::CollectGarbage();
  Resources::CollectGarbage();
  // Two is the full count, so the earlier UnloadUnusedAssets must not have added to it.
  EXPECT_EQ(Resources::CollectionCount(), 2);
}

TEST_F(ResourcesOverFramesTest, TheLowMemoryEventReachesItsHandlers) {
  int reports = 0;
  // Declared after the counter, so it is destroyed first and its handler never refers to a counter
  // that is gone.
  auto subscription = Application::LowMemory.SubscribeScoped([&] { ++reports; });
  Application::RaiseLowMemory();
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace platform::engine
