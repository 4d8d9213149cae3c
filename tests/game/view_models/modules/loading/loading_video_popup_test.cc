// The new player's video popup: played on its first refresh, finished once however often the
// view reports the end, and closed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"
#include "game/view_models/modules/loading/loading_video_popup_navigation.h"
#include "game/view_models/modules/loading/loading_video_popup_view_model.h"
#include "support/error_text.h"
#include "support/view_models/scene_switch_fixture.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

using Names = std::vector<std::string>;
using WindowRecord = core::test::RecordingWindowService::Record;

// The window recorder keeps layers as plain integers, so the enum value is converted once for the
// comparisons below.
constexpr int32_t kBlockUiLayer = static_cast<int32_t>(core::LayerId::BlockUI);

// Brings a popup to the state where its video plays and reads back the analytics events by name.
// The window records and the frames come from the base fixture.
class LoadingVideoPopupTest : public test::SceneSwitchFixture {
 protected:
  // The popup opened and shown with its view model bound and enabled.
  std::shared_ptr<LoadingVideoPopupViewModel> Shown(
      const std::shared_ptr<LoadingVideoPopupNavigation>& navigation) {
    // The window is opened and given a frame before the view model exists, and the navigation is
    // set before Enable so that the first refresh already has it. The last frame runs that
    // refresh, which starts the video.
    navigation->Open();
    Frame();
    auto viewModel = std::make_shared<LoadingVideoPopupViewModel>();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    Frame();
    return viewModel;
  }
  Names EventNames() const {
    Names names;
    for (const auto& event : analytics->Events()) names.push_back(event.name);
    return names;
  }
};

TEST_F(LoadingVideoPopupTest, PlaysThenFinishesOnceAndClosesHoweverOftenTheViewReportsTheEnd) {
  int finished = 0;
  auto navigation = std::make_shared<LoadingVideoPopupNavigation>();
  // Counts the runs instead of setting a flag, since a second run is the very thing to rule out.
  // The counter is declared before the navigation and outlives the handler that refers to it.
  navigation->IfPlayFinished([&finished] { ++finished; });
  auto viewModel = Shown(navigation);
  EXPECT_TRUE(viewModel->PlayTrigger.Value());
  EXPECT_EQ(EventNames(), Names{"VideoPopupStarted"});

  // Both reports arrive before another frame runs, so the second one cannot count on the popup
  // being closed already.
  core::test::Press(*viewModel, "OnVideoFinished");  // skipped
  core::test::Press(*viewModel, "OnVideoFinished");  // and the playback stopped
  Frame();
  Frame();  // the closing step
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(EventNames(), (Names{"VideoPopupStarted", "VideoPopupCompleted"}));
  EXPECT_TRUE(navigation->IsClosed());
  // The full list is compared, so a second Close or Hide after the repeated report would show up
  // here.
  EXPECT_EQ(popups->Records(), (std::vector<WindowRecord>{{"Open", "VideoPopup", kBlockUiLayer},
                                                          {"Show", "VideoPopup", kBlockUiLayer},
                                                          {"Close", "VideoPopup", kBlockUiLayer},
                                                          {"Hide", "VideoPopup", kBlockUiLayer}}));
}

// The finished action is optional: ending the video without one must neither fail nor keep the
// popup open.
TEST_F(LoadingVideoPopupTest, APopupWithoutAFinishedActionClosesNormally) {
  auto navigation = std::make_shared<LoadingVideoPopupNavigation>();
  auto viewModel = Shown(navigation);
  viewModel->OnVideoFinished();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
}

TEST_F(LoadingVideoPopupTest, TheFinishedActionIsSetOnce) {
  LoadingVideoPopupNavigation navigation;
  try {
    navigation.IfPlayFinished(nullptr);
    ADD_FAILURE() << "an empty action was taken";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "handler");
  }
  // Succeeds only because the refused empty handler did not take the single place.
  navigation.IfPlayFinished([] {});
  // A second handler is refused with an exception instead of quietly replacing the first, whose
  // owner would then never hear of the end.
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { navigation.IfPlayFinished([] {}); }),
            "Handler for open already set.");
}

}  // namespace
}  // namespace game
