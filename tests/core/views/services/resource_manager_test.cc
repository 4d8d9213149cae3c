/*
 * Exercises loading, caching, releasing and destroying of resources through one manager component.
 * The fixture records the manager's started and finished events in order, and most checks compare
 * that record with the returned object and the cache entry. Synchronous loads report a missing
 * resource by throwing, whereas asynchronous ones log it and deliver null. Asynchronous loads of
 * paths not yet cached need frames to finish, so those tests run frames in a bounded loop.
 */
#include "core/views/services/resource_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/resources.h"
#include "platform/engine/routines.h"
#include "support/engine/template_builder.h"
#include "support/error_text.h"
#include "support/views/view_fixture.h"

namespace core {
namespace {

using platform::engine::GameObject;
using platform::engine::Resources;
using platform::engine::Sprite;
using platform::engine::test::TemplateBuilder;

// Turns a call into the parameter name carried by its ArgumentNullException, so that a table can
// compare names. A call that does not throw gives a marker text matching no parameter, and
// exceptions of other types pass through and fail the test.
std::string ArgumentNullName(const std::function<void()>& action) {
  try {
    action();
  } catch (const base::ArgumentNullException& e) {
    return e.ParamName();
  }
  return "<no failure>";
}

class ResourceManagerTest : public test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    manager = host->CreateObject("App")->AddComponent<ResourceManager>();
    // Both handlers write into one list, so the order between started and finished is checked
    // along with their paths.
    manager->LoadingStarted.Subscribe(
        [this](const std::string& path) { events.push_back("started " + path); });
    manager->LoadingFinished.Subscribe(
        [this](const std::string& path) { events.push_back("finished " + path); });
    TemplateBuilder("TestPopup").RegisterAt("Prefabs/Popups/TestPopup");
    Resources::Add("Sprites/Coin", std::make_shared<Sprite>("Coin", platform::engine::Rect{}));
  }

  std::shared_ptr<ResourceManager> manager;
  std::vector<std::string> events;
};

TEST_F(ResourceManagerTest, AFirstLoadRaisesBothEventsAndACachedOneNeither) {
  auto first = manager->GetResource<GameObject>("Prefabs/Popups/TestPopup", true);
  ASSERT_TRUE(first);
  EXPECT_EQ(events, (std::vector<std::string>{"started Prefabs/Popups/TestPopup",
                                              "finished Prefabs/Popups/TestPopup"}));
  // Clearing the record means that whatever appears later must come from the cached requests.
  events.clear();
  EXPECT_EQ(manager->GetResource<GameObject>("Prefabs/Popups/TestPopup", true), first);
  // Asking for a cached path with the wrong type gives null, without an exception or a new load.
  EXPECT_EQ(manager->GetResource<Sprite>("Prefabs/Popups/TestPopup", true), nullptr);
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(manager->FindInCache("Prefabs/Popups/TestPopup"));
  EXPECT_EQ(manager->FindInCache("Prefabs/Popups/TestPopup")->Resource, first);
}

TEST_F(ResourceManagerTest, ALoadWithoutCachingLeavesTheCacheEmpty) {
  // Passing false returns the resource without leaving a cache entry behind.
  ASSERT_TRUE(manager->GetResource<Sprite>("Sprites/Coin", false));
  EXPECT_EQ(manager->FindInCache("Sprites/Coin"), nullptr);
}

TEST_F(ResourceManagerTest, AMissingResourceFailsAfterLoadingStartedOnly) {
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { manager->GetResource<GameObject>("Prefabs/Popups/Missing", true); }),
            "Cannot load prefab: Prefabs/Popups/Missing");
  // No finished event follows a failed synchronous load, so a listener that pairs the two events
  // must not count on the second.
  EXPECT_EQ(events, std::vector<std::string>{"started Prefabs/Popups/Missing"});
}

TEST_F(ResourceManagerTest, EmptyPathsAndMissingObjectsAreArgumentErrors) {
  // The null pointer has a concrete type so that it can be passed to the calls that take an
  // object.
  const std::shared_ptr<Sprite> none;
  struct Case {
    const char* what;
    std::function<void()> action;
    const char* name;
  };
  // Each row breaks one argument only, so the reported name shows which check fired. "Cache path",
  // for example, passes a valid sprite with an empty path.
  const std::vector<Case> cases = {
      {"GetResource", [&] { manager->GetResource<Sprite>("", true); }, "path"},
      {"GetResourceAsync", [&] { manager->GetResourceAsync<Sprite>("", true); }, "path"},
      {"FindInCache", [&] { manager->FindInCache(""); }, "path"},
      {"Cache path",
       [&] { manager->Cache<Sprite>("", std::make_shared<Sprite>("s", platform::engine::Rect{})); },
       "path"},
      {"Cache obj", [&] { manager->Cache<Sprite>("Sprites/Coin", none); }, "obj"},
      {"Destroy", [&] { manager->Destroy(none); }, "obj"},
      {"ReleaseResource", [&] { manager->ReleaseResource(none); }, "obj"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentNullName(c.action), c.name) << c.what;
}

TEST_F(ResourceManagerTest, CachingAnotherObjectUnderACachedPathKeepsTheFirst) {
  auto coin = manager->GetResource<Sprite>("Sprites/Coin", true);
  // Caching the same object again under its own path is accepted silently; only a different object
  // is an error.
  manager->Cache("Sprites/Coin", coin);
  EXPECT_FALSE(Logged(logging::LoggingLevel::Error, "Attempt to cache different object"));
  manager->Cache("Sprites/Coin", std::make_shared<Sprite>("Other", platform::engine::Rect{}));
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error,
                     "Attempt to cache different object from the same path! Path: Sprites/Coin"));
  // The rejected sprite must not replace the entry, since callers may already hold the first one.
  EXPECT_EQ(manager->FindInCache("Sprites/Coin")->Resource, coin);
}

TEST_F(ResourceManagerTest, DestroyRefusesACachedTemplateAndDestroysAnInstance) {
  auto popup = manager->GetResource<GameObject>("Prefabs/Popups/TestPopup", true);
  // A cached object counts as an asset: Destroy refuses it, returns false and logs an error.
  EXPECT_FALSE(manager->Destroy(popup));
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error, "Attempt to destroy an asset!"));
  auto instance = host->CreateObject("Instance");
  EXPECT_TRUE(manager->Destroy(instance));
  // The instance is checked after a frame has run, giving the destruction time to take effect.
  RunFrame();
  EXPECT_TRUE(instance->IsDestroyed());
  EXPECT_FALSE(popup->IsDestroyed());
}

TEST_F(ResourceManagerTest, ReleaseUnloadsPlainAssetsButNeverTemplates) {
  auto popup = manager->GetResource<GameObject>("Prefabs/Popups/TestPopup", true);
  auto coin = manager->GetResource<Sprite>("Sprites/Coin", true);
  // False here does not mean that nothing happened: the template leaves the cache, but the object
  // itself stays alive.
  EXPECT_FALSE(manager->ReleaseResource(popup));
  EXPECT_EQ(manager->FindInCache("Prefabs/Popups/TestPopup"), nullptr);
  EXPECT_FALSE(popup->IsDestroyed());
  EXPECT_TRUE(manager->ReleaseResource(coin));
  EXPECT_EQ(manager->FindInCache("Sprites/Coin"), nullptr);
  // A direct load now finds nothing, which shows that the sprite was unloaded and not merely
  // dropped from the manager's cache.
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/Coin"), nullptr);
}

TEST_F(ResourceManagerTest, UninitializingReleasesEveryCachedResource) {
  manager->GetResource<GameObject>("Prefabs/Popups/TestPopup", true);
  manager->GetResource<Sprite>("Sprites/Coin", true);
  manager->Initialize();
  // The task is already complete on return, so the cache can be inspected without running a frame.
  EXPECT_TRUE(manager->Uninitialize().IsCompleted());
  EXPECT_EQ(manager->FindInCache("Prefabs/Popups/TestPopup"), nullptr);
  EXPECT_EQ(manager->FindInCache("Sprites/Coin"), nullptr);
}

TEST_F(ResourceManagerTest, AnAsyncRequestOfACachedPathIsDoneWhenReturned) {
  auto coin = manager->GetResource<Sprite>("Sprites/Coin", true);
  events.clear();
  auto request = manager->GetResourceAsync<Sprite>("Sprites/Coin", true);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->TryGetResultSync(), coin);
  // A cached asynchronous request raises finished without started, unlike a cached synchronous
  // one, which raises neither.
  EXPECT_EQ(events, std::vector<std::string>{"finished Sprites/Coin"});
  std::vector<std::shared_ptr<Sprite>> received;
  // The request is done, so the callback runs inside this call and no further finished event is
  // raised.
  request->GetResultAsync([&](const std::shared_ptr<Sprite>& s) { received.push_back(s); });
  EXPECT_EQ(received, std::vector<std::shared_ptr<Sprite>>{coin});
  EXPECT_EQ(events, std::vector<std::string>{"finished Sprites/Coin"});
  // The same type mismatch that gives null in GetResource is an argument error here.
  EXPECT_EQ(ArgumentNullName([&] { manager->GetResourceAsync<GameObject>("Sprites/Coin", true); }),
            "obj");
}

TEST_F(ResourceManagerTest, AnAsyncRequestOfAFreshPathFinishesOverFramesAndCaches) {
  auto request = manager->GetResourceAsync<Sprite>("Sprites/Coin", true);
  // The started event is raised during the call itself, before any frame.
  EXPECT_EQ(events, std::vector<std::string>{"started Sprites/Coin"});
  EXPECT_FALSE(request->IsDone());
  // Asking too early gives null instead of blocking or throwing, so IsDone() is needed to tell
  // this from a missing resource.
  EXPECT_EQ(request->TryGetResultSync(), nullptr);
  std::vector<std::shared_ptr<Sprite>> received;
  request->GetResultAsync([&](const std::shared_ptr<Sprite>& s) { received.push_back(s); });
  // The limit of three frames makes a request that never finishes fail the assertion below instead
  // of hanging the test.
  for (int i = 0; i < 3 && !request->IsDone(); ++i) RunFrame();
  ASSERT_TRUE(request->IsDone());
  auto coin = request->TryGetResultSync();
  ASSERT_TRUE(coin);
  EXPECT_EQ(events, (std::vector<std::string>{"started Sprites/Coin", "finished Sprites/Coin"}));
  EXPECT_EQ(manager->FindInCache("Sprites/Coin")->Resource, coin);
  // One more frame gives the callback registered above time to arrive before the list is checked.
  RunFrame();
  EXPECT_EQ(received, std::vector<std::shared_ptr<Sprite>>{coin});
}

TEST_F(ResourceManagerTest, ARoutineWaitsOnAnAsyncRequest) {
  auto request = manager->GetResourceAsync<Sprite>("Sprites/Coin", false);
  // The routine yields the request as a wait step, which needs the concrete request type.
  auto typed = std::dynamic_pointer_cast<AsyncResourceRequest<Sprite>>(request);
  ASSERT_TRUE(typed);
  std::shared_ptr<Sprite> seen;
  bool ended = false;
  // The request is passed by value, so the coroutine keeps its own reference while suspended. The
  // two results are references to locals of the test, which must outlive the routine.
  auto waiter = [](std::shared_ptr<AsyncResourceRequest<Sprite>> r, std::shared_ptr<Sprite>& out,
                   bool& done) -> platform::engine::Routine {
    co_yield std::static_pointer_cast<platform::engine::IWaitStep>(r);
    out = r->TryGetResultSync();
    done = true;
  };
  // This second manager only hosts the routine; the request it waits for belongs to the fixture's
  // manager.
  host->CreateObject("Waiter")->AddComponent<ResourceManager>()->StartRoutine(
      waiter(typed, seen, ended));
  EXPECT_FALSE(ended);
  for (int i = 0; i < 4 && !ended; ++i) RunFrame();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(seen);
  // A finished request has no further step, and it cannot be rewound for another wait.
  EXPECT_FALSE(typed->MoveNext());
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { typed->Reset(); }),
            "Reset operation is not available!");
}

TEST_F(ResourceManagerTest, AMissingAsyncResourceFinishesEmptyAndCachesNothing) {
  std::vector<std::shared_ptr<GameObject>> received;
  // A separate flag is needed because the delivered value is null and cannot show by itself that
  // the callback ran.
  bool called = false;
  manager->GetResourceAsync<GameObject>(
      "Prefabs/Popups/Missing",
      [&](const std::shared_ptr<GameObject>& o) {
        called = true;
        received.push_back(o);
      },
      true);
  for (int i = 0; i < 4 && !called; ++i) RunFrame();
  ASSERT_TRUE(called);
  // Exactly one null is delivered, so a caller waiting for the result is still released when the
  // load fails.
  EXPECT_EQ(received, std::vector<std::shared_ptr<GameObject>>{nullptr});
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error, "Cannot load prefab: Prefabs/Popups/Missing"));
  EXPECT_EQ(manager->FindInCache("Prefabs/Popups/Missing"), nullptr);
}

}  // namespace
}  // namespace core
