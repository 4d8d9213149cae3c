// The scene navigations: a location's bundle downloaded before its scene is requested, the
// two-part progress, the visualizer, the failed download; the map asked for its size first.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "bundles/bundle_manifest.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/map/commands/get_map_size_cmd.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/download_bundle_exception.h"
#include "game/view_models/modules/scenes/location_loading_progress_view_model.h"
#include "game/view_models/modules/scenes/location_scene_navigation.h"
#include "game/view_models/modules/scenes/map_scene_navigation.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/recording_network_cmd_factory.h"
#include "support/view_models/recording_scene_service.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using Notes = std::vector<std::string>;
using MapSizeRequest = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, void>,
                                                  FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>;

// Turns each callback into text in arrival order, so one vector comparison checks both what was
// called and the sequence; SetBundleProgress(2, 4) is noted as "2/4".
class NotingVisualizer final : public ILoadingVisualizer {
 public:
  void OnStartLoading() override { notes.emplace_back("start"); }
  void OnFinishLoading() override { notes.emplace_back("finish"); }
  void SetBundleProgress(int32_t current, int32_t total) override {
    notes.push_back(std::to_string(current) + "/" + std::to_string(total));
  }
  Notes notes;
};

class SceneNavigationsTest : public test::SceneSwitchFixture {
 protected:
  // A navigation to "forest_1" noting its openings, with the visualizer when given.
  std::shared_ptr<LocationSceneNavigation> Location(
      const std::shared_ptr<ILoadingVisualizer>& visualizer = nullptr) {
    auto navigation = std::make_shared<LocationSceneNavigation>("forest_1");
    // With no visualizer given the setter is not called at all, so the navigation runs as it does
    // for a caller that never supplies one.
    if (visualizer) navigation->SetLoadingVisualizer(visualizer);
    navigation->IfOpen([this](LocationSceneNavigation&) { ++opened; });
    return navigation;
  }
  std::shared_ptr<test::ScriptedBundlesLoading> Watched() {
    // Expects exactly one download so far, so a test that triggers another fails here. The
    // returned loading is what the test drives with Report, Succeed or Fail.
    EXPECT_EQ(bundles->Loadings().size(), 1u);
    return bundles->Loadings().back();
  }
  // The one scene request made so far.
  core::test::RecordingSceneService::Opening Requested() {
    // The local copy keeps the list alive while its last entry is copied out, so the caller's
    // Opening doesn't depend on the service's own list.
    const auto openings = scenes->Openings();
    EXPECT_EQ(openings.size(), 1u);
    return openings.back();
  }

  // Shared by the navigations made through Location in one test; their open handlers add to the
  // same count.
  int opened = 0;
};

TEST_F(SceneNavigationsTest, ALocationDownloadsItsBundleThenRequestsItsSceneAlone) {
  auto visualizer = std::make_shared<NotingVisualizer>();
  auto navigation = Location(visualizer);
  navigation->Open();
  // Checked without a Frame: Open itself starts the download and keeps the screen awake.
  EXPECT_EQ(bundles->Calls(), Notes{"Load forest_1 High"});
  EXPECT_EQ(screen->calls, Notes{"NeverSleep"});

  auto loading = Watched();
  loading->Report(0, 4);
  loading->Report(2, 4);
  // Half of the bundle is there and the scene load hasn't started: (2/4 + 0) / 2 = 0.25.
  EXPECT_DOUBLE_EQ(navigation->Progress(), 0.25);
  EXPECT_TRUE(scenes->Openings().empty()) << "no scene before its bundle";

  loading->Report(4, 4);
  // The download's outcome is checked after a Frame, when the visualizer has finished, the screen
  // setting is handed back and the scene is requested.
  loading->Succeed();
  Frame();
  EXPECT_EQ(visualizer->notes, (Notes{"start", "0/4", "2/4", "4/4", "finish"}));
  EXPECT_EQ(screen->calls, (Notes{"NeverSleep", "SystemSetting"}));
  auto opening = Requested();
  EXPECT_EQ(opening.request->Name(), "forest_1");
  EXPECT_TRUE(opening.request->Single());
  EXPECT_TRUE(opening.request->Reload());

  // With the download complete, a half-loaded scene gives (1 + 0.5) / 2 = 0.75. Progress alone
  // doesn't count as opening; the handler runs when the request reports Opened.
  opening.onProgress(0.5f);
  EXPECT_DOUBLE_EQ(navigation->Progress(), 0.75);
  EXPECT_EQ(opened, 0);
  opening.request->Opened(1);
  EXPECT_EQ(opened, 1);
  // A navigation can be opened once. The second Open throws and must not start a download either,
  // which the count below confirms.
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { navigation->Open(); }),
            "Invalid state");
  EXPECT_EQ(bundles->Loadings().size(), 1u) << "no second download";
}

TEST_F(SceneNavigationsTest, TheProgressWeighsTheDownloadAndTheSceneLoadAlike) {
  struct ProgressCase {
    const char* name;
    int32_t done, total;  // total 0: no download report
    float load;
    double expected;
  };
  // The result is (download + load) / 2. 2 of 4 with half loaded gives (0.5 + 0.5) / 2 = 0.5. A
  // missing download report counts as 0, not as done, so a fully loaded scene then stops at (0 +
  // 1) / 2 = 0.5.
  const ProgressCase cases[] = {
      {"2 of 4 and half loaded", 2, 4, 0.5f, 0.5},
      {"nothing downloaded yet counts 0", 0, 4, 0.5f, 0.25},
      {"no download report: the load alone", 0, 0, 0.5f, 0.25},
      {"no download report, loaded", 0, 0, 1.0f, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new navigation for each case, so no part reported by an earlier case remains.
    auto navigation = Location();
    if (c.total > 0) navigation->SetBundleProgress(c.done, c.total);
    navigation->SetProgress(c.load);
    EXPECT_DOUBLE_EQ(navigation->Progress(), c.expected);
    // The reported part is the raw load value, before the halving that Progress applies.
    EXPECT_DOUBLE_EQ(navigation->GetReported(LocationSceneNavigation::LoadingPart::Load),
                     static_cast<double>(c.load));
  }
}

TEST_F(SceneNavigationsTest, ACachedBundleGoesStraightToTheSceneWithOrWithoutAVisualizer) {
  bundles->cachedBundles.insert("forest_1");
  for (bool withVisualizer : {true, false}) {
    SCOPED_TRACE(withVisualizer);
    // Clears the first pass's opening, since Requested expects exactly one.
    scenes->Reset();
    // Made in both passes, though handed over in one; in the other its empty notes show that
    // nothing reached it.
    auto visualizer = std::make_shared<NotingVisualizer>();
    auto navigation = Location(withVisualizer ? visualizer : nullptr);
    navigation->Open();
    Frame();
    EXPECT_EQ(Requested().request->Name(), "forest_1");
    // A cached bundle still gives the visualizer a full sequence, with a single "1/1" between
    // start and finish, and the test has no loading to drive.
    EXPECT_EQ(visualizer->notes, withVisualizer ? (Notes{"start", "1/1", "finish"}) : Notes{});
  }
}

TEST_F(SceneNavigationsTest, AFailedDownloadIsReportedAndTheSceneNeverRequested) {
  auto visualizer = std::make_shared<NotingVisualizer>();
  auto navigation = Location(visualizer);
  navigation->Open();
  auto loading = Watched();
  loading->Report(0, 1);
  // The failure carries bundle name, code and text. The analytics event below keeps the text
  // alone, while the exception's message combines all three.
  loading->Fail({"forest_1", 404, "Not Found"});
  Frame();

  EXPECT_TRUE(scenes->Openings().empty());
  EXPECT_EQ(screen->calls, Notes{"NeverSleep"}) << "the screen stays on";
  // No "finish" follows a failure, so the visualizer is left in its loading state.
  EXPECT_EQ(visualizer->notes, (Notes{"start", "0/1"}));
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].name, "BudnlesDownloadError");
  EXPECT_EQ(analytics->Events()[0].parameters,
            (core::IFirebaseService::Parameters{{"Error", "Not Found"}}));
  const auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source, core::ErrorSource::Game("DownloadSceneBundle"));
  EXPECT_EQ(reports[0].policy.Type(), core::ErrorPolicyType::Default);
  EXPECT_TRUE(reports[0].policy.ReloginRequired());
  // The cast gives null for another exception type, so the assertion has to come before the
  // message is read.
  const auto* failure = base::ExceptionAs<DownloadBundleException>(reports[0].exception);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->Message(), "[forest_1] (404): Not Found");
}

TEST_F(SceneNavigationsTest, TheVisualizerShowsTheDownloadAndEmptiesItsStatusAtTheEnd) {
  auto progress = std::make_shared<LocationLoadingProgressViewModel>();
  // Status and progress get leftover values first; otherwise the reset at the start and the
  // clearing at the end could pass without doing anything.
  progress->LoadingStatus.Set(std::string("l10n:switch-scene/download-scene#label"));
  progress->LoadingProgress.Set(0.7);
  progress->OnStartLoading();
  EXPECT_TRUE(progress->BundlesLoading.Value());
  EXPECT_DOUBLE_EQ(progress->LoadingProgress.Value(), 0.0);
  progress->SetBundleProgress(3, 10);
  EXPECT_EQ(progress->ItemsToLoad.Value(), "3 / 10");
  progress->OnFinishLoading();
  EXPECT_FALSE(progress->BundlesLoading.Value());
  EXPECT_EQ(progress->LoadingStatus.Value(), "");
  EXPECT_DOUBLE_EQ(progress->MaxLoadingProgress.Value(), 1.0);
}

// The game commands' services over the fake composite model (cluster 1 current), with the
// map size requests answered by the test.
class MapSceneNavigationTest : public ::testing::Test, protected test::GameCmdServices {
 protected:
  MapSceneNavigationTest() {
    // Each map size order gets a fake request wrapped around its typed command. The requests are
    // kept, so the test decides when and how each one ends.
    network->answerWith = [this](const NetworkCmdOrder& order) {
      auto cmd = order.CmdAs<FamilyCmdInput<GameCmdFamily, void>,
                             FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>();
      auto request = std::make_shared<MapSizeRequest>(cmd);
      request->startOnExecute = true;
      requests.push_back(request);
      return std::shared_ptr<core::INetworkCmd>(request);
    };
  }
  ~MapSceneNavigationTest() override {
    // Runs what is still queued while the fixture's members exist, then drops the recorded scene
    // requests.
    events->Drain();
    scenes->Reset();
  }

  std::shared_ptr<test::RecordingNetworkCmdFactory> network =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  std::shared_ptr<core::test::RecordingSceneService> scenes =
      std::make_shared<core::test::RecordingSceneService>();
  // Grows across the passes of a test's loop, so the current request is the last one.
  std::vector<std::shared_ptr<MapSizeRequest>> requests;

 private:
  // The slots are initialised from the fakes above, so they must stay declared after them; they
  // are also destroyed first, before the fakes they were given.
  Slot<INetworkCmdFactory> _networkSlot{network};
  Slot<core::ISceneService> _sceneSlot{scenes};
};

TEST_F(MapSceneNavigationTest, TheMapIsRequestedOnceItsSizeCommandHasFinishedEitherWay) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failed" : "answered");
    scenes->Reset();
    auto navigation = std::make_shared<MapSceneNavigation>();
    navigation->Open();
    // The size command goes out while the queue is drained, so the request is looked for after
    // this.
    events->Drain();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(network->Orders().back().tag, "GetMapSize");
    EXPECT_TRUE(scenes->Openings().empty()) << "not before the size";
    if (fails) {
      requests.back()->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    } else {
      requests.back()->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>(
          *json::FromJsonStr<GetMapSizeOut>(
              R"({"m":{"x":0,"y":0,"v":399,"u":399},"s":{"x":0,"y":0,"v":0,"u":0}})")));
    }
    // The result and the end of the command are separate calls; both the refused and the answered
    // pass need this one before the map is expected.
    requests.back()->Finished();
    // Handling an event can queue another, so draining repeats until a round handles none.
    while (events->Drain() > 0) {
    }
    // Tried before the openings are counted, so the single opening below also proves that the
    // refused second Open requested nothing.
    EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { navigation->Open(); }),
              "Invalid state");
    const auto openings = scenes->Openings();
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].request->Name(), "MapScene");
    EXPECT_TRUE(openings[0].request->Single());
    EXPECT_TRUE(openings[0].request->Reload());
  }
}

}  // namespace
}  // namespace game
