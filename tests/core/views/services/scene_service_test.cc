/*
 * Drives SceneService through the engine host and checks the exact order of what its requests and
 * the resource unloader see. Requests, the progress callback and the unloader append to one shared
 * log, so a test compares a single list of strings. Loads advance as a test runs frames, and a
 * single reload also waits until the test releases the held unload. Several tests first bring a
 * scene up, clear the log and then check only the step of interest.
 */
#include "core/views/services/scene_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/navigation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "support/error_text.h"
#include "support/scoped_service.h"
#include "support/views/view_fixture.h"

namespace core {
namespace {

// What the scene tests saw, in order: "unload", "progress A 0.25", "opened A 1", "closed A".
std::vector<std::string>& SceneEvents() {
  // The list is static and outlives each test, so SetUp has to empty it.
  static std::vector<std::string> events;
  return events;
}

// Holds each unload's completion until the test releases it.
class HeldResourcesUnloader final : public IResourcesUnloader {
 public:
  // Records the call but does not run the completion, so a load waiting for it stays stopped for
  // as many frames as the test likes.
  void Unload(std::function<void()> completed) override {
    SceneEvents().push_back("unload");
    pending.push_back(std::move(completed));
  }
  void ReleaseAll() {
    // The list is emptied before any completion runs, so one that calls Unload again adds to the
    // fresh list and not to the vector being looped over.
    auto released = std::exchange(pending, {});
    for (auto& completed : released) {
      if (completed) completed();
    }
  }
  std::vector<std::function<void()>> pending;
};

// Progress in quarters, one a frame.
class QuarterStepPacer final : public platform::engine::ISceneLoadPacer {
 public:
  // 0.25 is exact in binary floating point, so four steps from 0 land on exactly 1.0.
  float NextProgress(std::string_view, float current) override { return current + 0.25f; }
};

// Keeps the id it is given. Closed does not reset it, so a closed request still reports one.
class RecordingSceneRequest final : public ISceneRequest {
 public:
  RecordingSceneRequest(std::string label, std::string name, bool single, bool reload)
      : label(std::move(label)), _name(std::move(name)), _single(single), _reload(reload) {}
  std::optional<int32_t> Id() const override { return _id; }
  const std::string& Name() const override { return _name; }
  bool Single() const override { return _single; }
  bool Reload() const override { return _reload; }
  std::shared_ptr<INavigation> Navigation() const override { return nullptr; }
  void Opened(int32_t id) override {
    _id = id;
    SceneEvents().push_back("opened " + label + " " + std::to_string(id));
  }
  void Closed() override { SceneEvents().push_back("closed " + label); }

  const std::string label;

 private:
  std::string _name;
  bool _single;
  bool _reload;
  std::optional<int32_t> _id;
};

class SceneServiceTest : public test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    SceneEvents().clear();
    for (const char* name : {"Town", "Map", "Dungeon"}) {
      // The lambda copies the pointer, which stays valid after the loop because it points at a
      // string literal.
      host->Scenes().RegisterScene(name, [name](platform::engine::Scene& scene) {
        scene.AddRootObject(platform::engine::GameObject::Create(std::string(name) + "Root"));
      });
    }
    host->Scenes().SetPacer(std::make_shared<QuarterStepPacer>());
    service = host->CreateObject("App")->AddComponent<SceneService>();
    service->Initialize();
  }

  std::shared_ptr<RecordingSceneRequest> Request(const std::string& label, const std::string& name,
                                                 bool single, bool reload = false) {
    return std::make_shared<RecordingSceneRequest>(label, name, single, reload);
  }
  void Open(const std::shared_ptr<RecordingSceneRequest>& request) {
    // Copies the label and not the request, so the callback adds no owner to the use counts
    // checked later. Four characters turn 0.250000 into 0.25.
    service->Open(request, [label = request->label](float progress) {
      SceneEvents().push_back("progress " + label + " " + std::to_string(progress).substr(0, 4));
    });
  }
  void RunUntilQuiet() {
    for (int i = 0; i < 8; ++i) RunFrame();
  }
  bool Loaded(const std::string& name) { return host->Scenes().GetSceneByName(name).isValid; }

  std::shared_ptr<HeldResourcesUnloader> unloader = std::make_shared<HeldResourcesUnloader>();
  // Built from unloader, so it has to be declared after it.
  test::ScopedService<IResourcesUnloader> unloaderSlot{unloader};
  std::shared_ptr<SceneService> service;
};

using Events = std::vector<std::string>;

TEST_F(SceneServiceTest, ASingleReloadClearsTheRecordsUnloadsThenLoadsWithProgressToOne) {
  auto town = Request("T", "Town", false);
  Open(town);
  RunUntilQuiet();
  SceneEvents().clear();

  auto map = Request("M", "Map", true, true);
  Open(map);
  // The old request is closed and the unload started inside Open. The frame after it changes
  // nothing because the completion is still held.
  EXPECT_EQ(SceneEvents(), (Events{"closed T", "unload"}));
  RunFrame();
  EXPECT_EQ(SceneEvents(), (Events{"closed T", "unload"}));
  // Released between frames: a report at the start, then one a frame (the first frame's routine
  // step comes before the engine's scene step).
  unloader->ReleaseAll();
  RunUntilQuiet();
  EXPECT_EQ(SceneEvents(),
            (Events{"closed T", "unload", "progress M 0.00", "progress M 0.00", "progress M 0.25",
                    "progress M 0.50", "progress M 0.75", "progress M 1.00", "opened M 2"}));
  EXPECT_TRUE(Loaded("Map"));
  EXPECT_FALSE(Loaded("Town"));
}

// Closing one of two holders only drops its hold. Its Closed call waits for the last holder, which
// is why "closed A" comes right before "closed B".
TEST_F(SceneServiceTest, AdditiveRequestsShareALoadedSceneAndTheLastHolderUnloadsIt) {
  auto first = Request("A", "Dungeon", false);
  auto second = Request("B", "Dungeon", false);
  Open(first);
  RunUntilQuiet();
  SceneEvents().clear();
  Open(second);
  // The scene is already loaded, so B is opened inside Open, with the next id and no progress
  // report.
  EXPECT_EQ(SceneEvents(), Events{"opened B 2"});
  service->Close(first);
  RunUntilQuiet();
  EXPECT_EQ(SceneEvents(), Events{"opened B 2"});
  EXPECT_TRUE(Loaded("Dungeon"));
  EXPECT_EQ(
      test_support::ErrorText<base::InvalidOperationException>([&] { service->Close(first); }),
      "Trying unload scene with invalid request");
  service->Close(second);
  RunUntilQuiet();
  EXPECT_EQ(SceneEvents(), (Events{"opened B 2", "closed A", "closed B"}));
  EXPECT_FALSE(Loaded("Dungeon"));
  service->Close(second);  // its scene is gone: nothing
  EXPECT_EQ(SceneEvents().size(), 3u);
}

// B joins the load that A started and is opened in request order when that load ends.
TEST_F(SceneServiceTest, ASecondRequestForALoadingSceneOpensRightAfterTheFirst) {
  auto first = Request("A", "Dungeon", false);
  auto second = Request("B", "Dungeon", false);
  Open(first);
  RunFrame();
  Open(second);
  RunUntilQuiet();
  const Events& events = SceneEvents();
  // Fatal on failure, because the next check steps back two from the end.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ((Events{events.end() - 2, events.end()}), (Events{"opened A 1", "opened B 2"}));
  for (const auto& event : events) EXPECT_EQ(event.find("progress B"), std::string::npos);
}

// One frame puts the load under way before the clear. The scene still finishes loading, but its
// record is gone, so an error is logged and A never gets an id.
TEST_F(SceneServiceTest, ClearingDuringALoadClosesTheWaitersAndTheLoadOpensNobody) {
  auto request = Request("A", "Dungeon", false);
  Open(request);
  RunFrame();
  service->ClearAllScenes();
  EXPECT_EQ(SceneEvents().back(), "closed A");
  RunUntilQuiet();
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error, "Scene was loaded but loadingState not found!"));
  EXPECT_FALSE(request->Id());
}

// The failure is handled inside Open, with no frame run. The second request fares the same, so the
// first leaves no half-started load to join.
TEST_F(SceneServiceTest, AnUnknownSceneIsLoggedAndItsRequestClosed) {
  auto request = Request("X", "Nowhere", false);
  Open(request);
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error, "Cannot load scene: Nowhere"));
  EXPECT_EQ(SceneEvents(), Events{"closed X"});
  auto again = Request("Y", "Nowhere", false);
  Open(again);
  EXPECT_EQ(SceneEvents(), (Events{"closed X", "closed Y"}));
}

TEST_F(SceneServiceTest, AnAdditiveReloadOfAHeldSceneJoinsItWithAWarning) {
  Open(Request("A", "Dungeon", false));
  RunUntilQuiet();
  SceneEvents().clear();
  Open(Request("B", "Dungeon", false, true));
  EXPECT_EQ(SceneEvents(), Events{"opened B 2"});
  EXPECT_TRUE(Logged(logging::LoggingLevel::Warn, "Dungeon"));
}

// One request holds a loaded scene and the other is still loading, so both states are covered.
TEST_F(SceneServiceTest, DestroyedItLetsGoOfItsRequestsWithoutOpeningOrClosingThem) {
  auto held = Request("A", "Dungeon", false);
  Open(held);
  RunUntilQuiet();
  auto loading = Request("B", "Town", false);
  Open(loading);
  // Cleared after Open, so whatever B logged while starting does not count.
  SceneEvents().clear();
  platform::engine::DestroyImmediate(*service);
  RunUntilQuiet();
  // A count of one leaves the local variable as the only owner.
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(loading.use_count(), 1);
  EXPECT_EQ(SceneEvents(), Events{});
}

TEST_F(SceneServiceTest, ArgumentErrorsOfOpenAndClose) {
  auto opened = Request("A", "Dungeon", false);
  Open(opened);
  RunUntilQuiet();
  auto fresh = Request("B", "Dungeon", false);
  const auto progress = [](float) {};
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string text;  // the parameter of a null argument, else the message
  };
  // The cases share requests and run in order: the null callback must fail without opening fresh,
  // or the last case would not find it unopened.
  const std::vector<Case> cases = {
      {"open none", [&] { service->Open(nullptr, progress); }, "request"},
      {"no progress", [&] { service->Open(fresh, nullptr); }, "onProgress"},
      {"open opened", [&] { service->Open(opened, progress); }, "request already opened"},
      {"close none", [&] { service->Close(nullptr); }, "request"},
      {"close unopened", [&] { service->Close(fresh); }, "request not opened"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what;
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), c.text) << c.what;
    } catch (const base::ArgumentException& e) {
      EXPECT_EQ(e.Message(), c.text) << c.what;
    }
  }
}

}  // namespace
}  // namespace core
