/*
 * Presses the buttons of a rating popup's view model and checks the texts of each step, the
 * answers sent, the pages opened and the closing of the popup. The fixture replaces the network
 * layer: each order becomes a fake command kept in a list, from which the answers are later read
 * in the order they were sent. Show() has to come before any press, because it opens the
 * navigation and hands it to the view model. Closing is checked after Drain().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/commands/network_cmd.h"
#include "game/models/gameplay/modules/app_rate/commands/rate_app_cmd.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/rate_us/rateus_popup_navigation.h"
#include "game/view_models/modules/rate_us/rateus_popup_view_model.h"
#include "support/fake_network_cmd.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using RateusInput = FamilyCmdInput<GameCmdFamily, RateAppIn>;
using RateusOutput = FamilyCmdOutput<GameCmdFamily, RateAppOut>;

class RateusPopupTest : public test::PopupCmdFixture {
 protected:
  RateusPopupTest() {
    data->CommonData = std::make_shared<UserCommonData>();
    // The hook reads any order as a RateApp command. The same pointer goes to the list and to the
    // caller, so a test can inspect the input after the command was handed out.
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      auto network = std::make_shared<core::test::FakeNetworkCmd<RateusInput, RateusOutput>>(
          order.CmdAs<RateusInput, RateusOutput>());
      network->startOnExecute = true;
      sent.push_back(network);
      return network;
    };
  }

  // The popup opened and its view model enabled over it.
  void Show() {
    // A repeated Show() replaces the navigation, so IsClosed() then speaks of the latest popup.
    // The opening is drained before the view model is attached to it.
    navigation = std::make_shared<RateusPopupNavigation>();
    navigation->Open();
    Drain();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  std::vector<AppRateId> Answers() const {
    std::vector<AppRateId> answers;
    for (const auto& network : sent) {
      // Checked here so that each test reading the answers also verifies the method name; a
      // mismatch fails the test but still collects the remaining answers.
      EXPECT_EQ(network->input->ServerMethod, "RateApp");
      answers.push_back(network->input->Value.RateId);
    }
    return answers;
  }

  std::vector<std::shared_ptr<core::test::FakeNetworkCmd<RateusInput, RateusOutput>>> sent;
  std::shared_ptr<RateusPopupNavigation> navigation;
  std::shared_ptr<RateusPopupViewModel> viewModel = std::make_shared<RateusPopupViewModel>();
};

TEST_F(RateusPopupTest, EachStepShowsItsTextsByKey) {
  Show();
  EXPECT_EQ(TopPopup(), "RateusPopup");
  EXPECT_EQ(viewModel->CurrentReviewStep.Value(), 0);
  // No texts are set in this test, so the lookup yields the key in brackets and the expectations
  // pin keys, not translations.
  EXPECT_EQ(viewModel->Message.Value(), "[l10n:review/alerts/review/like-our-game#description]");
  EXPECT_EQ(viewModel->LeftButtonText.Value(), "[l10n:review/popup/like#button]");
  EXPECT_EQ(viewModel->RightButtonText.Value(), "[l10n:review/popup/dislike#button]");

  viewModel->OnLike();
  EXPECT_EQ(viewModel->CurrentReviewStep.Value(), 1);
  EXPECT_EQ(viewModel->Message.Value(), "[l10n:review/alerts/positive-review#description]");
  EXPECT_EQ(viewModel->LeftButtonText.Value(), "[l10n:review/popup/sure#button]");
  EXPECT_EQ(viewModel->RightButtonText.Value(), "[l10n:review/popup/notnow#button]");
  EXPECT_THAT(Answers(), IsEmpty()) << "a like sends nothing";

  // Leaving the first step is one-way, so the dislike branch needs a fresh view model that starts
  // at step 0 again.
  auto other = std::make_shared<RateusPopupViewModel>();
  viewModel = other;
  Show();
  viewModel->OnDislike();
  EXPECT_EQ(viewModel->CurrentReviewStep.Value(), 2);
  EXPECT_EQ(viewModel->Message.Value(), "[l10n:review/alerts/negative-review#description]");
  EXPECT_EQ(viewModel->LeftButtonText.Value(), "[l10n:settings-form/about-tab/discord#button]");
  EXPECT_EQ(viewModel->RightButtonText.Value(), "[l10n:common/no#button]");
}

// One route through the popup: the presses in order, then the exact answers, the number of store
// ratings and the URLs it must leave behind.
struct RateusPath {
  const char* name;
  std::vector<std::function<void(RateusPopupViewModel&)>> presses;
  std::vector<AppRateId> answers;
  int storePages;
  std::vector<std::string> urls;
};

TEST_F(RateusPopupTest, EveryWayOutSendsOneAnswerAndClosesThePopup) {
  localization->texts["l10n:settings-form/about-tab/discord#url"] = "https://community.example/";
  // The rating service must be registered before the presses, or the "like, sure" route would log
  // a skip and leave the counter at 0.
  viralitySlot = std::make_unique<Slot<IViralityService>>(virality);
  const auto like = [](RateusPopupViewModel& vm) { vm.OnLike(); };
  const auto dislike = [](RateusPopupViewModel& vm) { vm.OnDislike(); };
  const auto sure = [](RateusPopupViewModel& vm) { vm.OnSure(); };
  const auto notNow = [](RateusPopupViewModel& vm) { vm.NotNow(); };
  const auto discord = [](RateusPopupViewModel& vm) { vm.OnDiscord(); };
  const auto close = [](RateusPopupViewModel& vm) { vm.Close(); };
  // A dislike answers No by itself, so closing afterwards adds no Later: {dislike, close} expects
  // one No. A like decides nothing yet; the next press picks Yes or Later.
  const RateusPath paths[] = {
      {"close at once", {close}, {AppRateId::Later}, 0, {}},
      {"like, not now", {like, notNow}, {AppRateId::Later}, 0, {}},
      {"like, sure", {like, sure}, {AppRateId::Yes}, 1, {}},
      {"like, close", {like, close}, {AppRateId::Later}, 0, {}},
      {"dislike, community",
       {dislike, discord},
       {AppRateId::No},
       0,
       {"https://community.example/"}},
      {"dislike, close", {dislike, close}, {AppRateId::No}, 0, {}},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    // The routes share one fixture, so the records are reset; otherwise the second route would see
    // two answers.
    sent.clear();
    urls->opened.clear();
    virality->rated = 0;
    viewModel = std::make_shared<RateusPopupViewModel>();
    Show();
    for (const auto& press : path.presses) press(*viewModel);
    Drain();
    EXPECT_THAT(Answers(), ElementsAreArray(path.answers));
    EXPECT_EQ(virality->rated, path.storePages);
    EXPECT_THAT(urls->opened, ElementsAreArray(path.urls));
    EXPECT_TRUE(navigation->IsClosed());
    EXPECT_EQ(TopPopup(), "");
  }
}

TEST_F(RateusPopupTest, ACommandOutsideItsStepDoesNothing) {
  Show();
  // OnSure and NotNow belong to step 1 and OnDiscord to step 2, while the popup is still at step
  // 0.
  viewModel->OnSure();
  viewModel->NotNow();
  viewModel->OnDiscord();
  EXPECT_THAT(Answers(), IsEmpty());
  EXPECT_THAT(urls->opened, IsEmpty());
  EXPECT_FALSE(navigation->IsClosed());

  // The first dislike sends No and moves to step 2. The next two presses belong to step 0, so they
  // neither send again nor change the step.
  viewModel->OnDislike();
  viewModel->OnDislike();  // a second press of the same button
  viewModel->OnLike();
  EXPECT_THAT(Answers(), ElementsAre(AppRateId::No));
  EXPECT_EQ(viewModel->CurrentReviewStep.Value(), 2);
}

TEST_F(RateusPopupTest, WithoutTheStoreRatingServiceSureStillSendsYes) {
  // viralitySlot stays empty here, so the store rating is skipped with a debug line while the
  // answer and the closing go on.
  Show();
  viewModel->OnLike();
  viewModel->OnSure();
  Drain();
  EXPECT_THAT(Answers(), ElementsAre(AppRateId::Yes));
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(virality->rated, 0);
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Debug, "IViralityService not registered: skipped"));
}

}  // namespace
}  // namespace game
