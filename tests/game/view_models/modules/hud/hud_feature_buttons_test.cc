// The HUD's feature buttons over the new player: the news badge by the read marks and the current
// scene, the starter pack's bank tab and its disappearance, the map events' countdown to the
// earliest running event until none runs, and the quests program's loyalty counter, daily icon
// and reward marker; each tap's window by name and tab.

#include "game/view_models/modules/hud/hud_feature_buttons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/view_models/modules/settings/settings_form_navigation.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/offer_and_loyalty_records.h"
#include "support/player_world.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

using Kind = core::test::RecordingWindowService::Kind;

// The fixture shared by the button tests. It adds a recording form service to the sector fixture,
// so a tap's window can be read back from the chain of opened forms, and it puts the fixture's
// clock into the correctable time slot. The two derived fixtures add the static data, services and
// player edits that their own button needs.
class HudFeatureButtonsTest : public test::SectorViewModelFixture {
 protected:
  // The base fixture is torn down first and the form recorder is shut down after it. The recorder
  // is a member, so it is still alive at this point.
  void TearDown() override {
    SectorViewModelFixture::TearDown();
    forms->Shutdown();
  }

  // Builds a button of the given type, enables it and runs one frame, so a caller reads values
  // that have already been through a refresh. Each call makes a new button. To see how an existing
  // one reacts to a change, a test must keep the returned pointer.
  template <class T>
  std::shared_ptr<T> Enabled() {
    auto button = std::make_shared<T>();
    button->Enable();
    Frame();
    return button;
  }
  // Returns the navigation of the form opened last. The main thread is pumped first because the
  // recorder works through the main thread's events. Null has two meanings: no form is open, or
  // the last one has another navigation type. A test that opens several forms therefore closes
  // each before the next tap.
  template <class TNavigation>
  std::shared_ptr<TNavigation> LastOpened() {
    PumpMainThread();
    const auto& chain = forms->Chain();
    if (chain.empty()) return nullptr;
    return std::dynamic_pointer_cast<TNavigation>(chain.back()->Navigation());
  }
  // Runs `edit` on the signed-in player's record.
  void EditPlayer(const std::function<void(UserGameData&, CompositeModel&)>& edit) {
    // The player's record is dereferenced unchecked, so someone must be signed in. An edit that an
    // already enabled button should notice has to queue the matching OnChanged itself; the frame
    // run afterwards gives the button its chance to react before the helper returns.
    Edit([&](CompositeModel& model) { edit(*model.User().Data(), model); });
    Frame();
  }
  // Signs the new player in again with news items of type News, `unread` among them unread.
  void SignInWithNews(const std::vector<int32_t>& ids, std::vector<int32_t> unread,
                      bool onTheMap = false) {
    auto data = test::NewPlayerWorldData();
    // The read marks live in the player's own record, while the news items themselves come beside
    // it in the sign-in result. Both have to be filled for an item to count as unread.
    data->NewsData = std::make_shared<UserNewsData>();
    data->NewsData->UnreadIds = std::move(unread);
    // An empty InSceneState is how these tests put the player on the map: the player is then in no
    // scene.
    if (onTheMap) data->MapData->InSceneState = nullptr;
    std::vector<std::shared_ptr<NewsDto>> news;
    for (const int32_t id : ids) {
      auto item = std::make_shared<NewsDto>();
      item->Id = id;
      item->Type = NewsType::News;
      news.push_back(item);
    }
    Edit([&](CompositeModel& model) {
      SignInResult result;
      result.User.UserId = test::kPlayerWorldUserId;
      result.User.GameData = data;
      result.NewsData = NewsData{std::move(news)};
      // The whole user is replaced, so nothing from an earlier call survives: each call starts
      // from a fresh new-player record with just these items and marks.
      model.SetUser(SpUserWrapper::Create(model, result));
    });
    Frame();
  }
  base::DateTime Now() const { return clock->UtcNow(); }

  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  // The slot is initialised from `forms`, so it must stay declared after it. Members are built in
  // declaration order and destroyed in reverse, which also lets the slot go before the recorder
  // does.
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  // The news' read marks compare with the corrected time.
  core::test::ScopedService<ICorrectableTimeService> correctableSlot{clock};
};

TEST_F(HudFeatureButtonsTest, NewsShowWhileAnUnreadItemExistsInAScene) {
  struct Case {
    const char* name;
    std::vector<int32_t> unread;
    bool onTheMap;
    bool active;
  };
  // Items 1 and 2 exist in each case. The third case differs from the first only in the player
  // being on the map, so it shows that an unread item alone does not make the badge active.
  for (const Case& c : {Case{"one unread", {2}, false, true}, Case{"all read", {}, false, false},
                        Case{"unread on the map", {2}, true, false}}) {
    SCOPED_TRACE(c.name);
    SignInWithNews({1, 2}, c.unread, c.onTheMap);
    const auto news = Enabled<NewsHudViewModel>();
    EXPECT_EQ(news->Active.Value(), c.active);
  }
  // The last case leaves the player on the map, where the badge is inactive. The tap is still
  // expected to open the settings form at its news tab, so the click does not depend on Active.
  const auto news = Enabled<NewsHudViewModel>();
  news->OnNewsClick();
  const auto settings = LastOpened<SettingsFormNavigation>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->SelectedTab, SettingsTabs::News);
  settings->Close();
}

class StarterPackButtonTest : public HudFeatureButtonsTest {
 protected:
  void SetUp() override {
    HudFeatureButtonsTest::SetUp();
    // The offer type is added to a copy, which is then set as the current data. This happens in
    // SetUp, before a test creates its button.
    auto data = test::CopyStaticData(*statics->Data());
    if (!data->Offers) data->Offers.emplace();
    if (!data->Offers->All) data->Offers->All.emplace();
    data->Offers->All->push_back(
        test::ReadOfferType(R"({"i":40,"t":0,"v":{"t":[{"t":2,"s":3}]}})"));
    statics->Set(data);
    // The bank's opening log goes to the current cluster's segment.
    ConnectSegment();
  }
  void Offered(bool offered) {
    EditPlayer([offered](UserGameData& player, CompositeModel& model) {
      if (!player.OffersData) player.OffersData = std::make_shared<UserOffersData>();
      auto& offers = player.OffersData->Offers;
      if (!offers) offers.emplace();
      // Any earlier starter pack is removed first, whichever way the switch goes. Calling this
      // twice with true still leaves one offer, and false leaves the player's other offers alone.
      std::erase_if(*offers, [](const auto& o) { return o->TypeId == OfferTypeId::StarterPack1; });
      if (offered) {
        auto offer = std::make_shared<Offer>();
        offer->TypeId = OfferTypeId::StarterPack1;
        offers->push_back(offer);
      }
      // Queued for both the giving and the taking, since a button that is already enabled learns
      // of the change through this event.
      model.User().Offers()->OnChanged.Enqueue();
    });
  }

  std::shared_ptr<test::RecordingNetworkCmdFactory> network =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  core::test::ScopedService<INetworkCmdFactory> networkSlot{network};
  core::test::ScopedService<core::ILogicCmdErrorService> errorSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
};

TEST_F(StarterPackButtonTest, OpensTheBankAtTheOffersTabUntilTheOfferGoes) {
  Offered(true);
  // One button serves both halves of the test. Its later disappearance must therefore come from
  // the offers' event and not from being enabled anew.
  const auto button = Enabled<StarterPackHudButtonViewModel>();
  ASSERT_TRUE(button->IsExist.Value());
  button->OnClick();
  const auto bank = LastOpened<BankFormNavigation>();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->Tab(), BankTab::Supplies);
  EXPECT_EQ(bank->SubTab(), BankSubTab::Bestsellers);
  ASSERT_TRUE(bank->Reason().has_value());
  EXPECT_EQ(bank->Reason()->BankClick, BankButtonClickFrom::StarterPackHudButton);
  // The form has to be gone from the chain before the second tap. Otherwise LastOpened would still
  // find this bank form and the check for null would fail for the wrong reason.
  bank->Close();
  PumpMainThread();

  Offered(false);
  EXPECT_FALSE(button->IsExist.Value());
  // The tap is made although the button no longer exists for the player: the click itself must
  // look for the offer, not rely on the view hiding the button.
  button->OnClick();
  EXPECT_EQ(LastOpened<BankFormNavigation>(), nullptr) << "nothing opens without the offer";
}

TEST_F(StarterPackButtonTest, HiddenOnTheMap) {
  Offered(true);
  // The offer stays in place and only the scene is taken away, so the hidden button is due to the
  // map. No event is queued, because the button is enabled after this edit and reads the state
  // then.
  EditPlayer([](UserGameData& player, CompositeModel&) { player.MapData->InSceneState = nullptr; });
  const auto button = Enabled<StarterPackHudButtonViewModel>();
  EXPECT_FALSE(button->IsExist.Value());
}

TEST_F(HudFeatureButtonsTest, MapEventsCountDownToTheEarliestEndUntilNoneRuns) {
  // The first two of the player's PvE scenes become event locations ending in 10 and 50 minutes;
  // the sector has no end time. The ended one stays in the model.
  auto data = test::CopyStaticData(*statics->Data());
  auto player = test::NewPlayerWorldData();
  // The loop below indexes the first two scenes directly, so a player with fewer must stop the
  // test here.
  ASSERT_GE(player->SceneData->PveScenes->Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const auto& scene = player->SceneData->PveScenes->AsReadOnly()[static_cast<size_t>(i)];
    scene->ActiveUntil = Now() + base::TimeSpan::FromMinutes(i == 0 ? 10 : 50);
    // A scene refers to its type by id, so the event mark goes on the matching type while the end
    // time goes on the player's scene. Null entries in the type list are skipped.
    for (const auto& type : *data->UserScene->Scenes) {
      if (!type || type->Id != scene->TypeId) continue;
      if (!type->PveInfo) type->PveInfo = std::make_shared<PveSceneTypeInfo>();
      type->PveInfo->EventInfo = std::make_shared<PveEventSceneTypeInfo>();
    }
  }
  data->UserScene->Cache();
  statics->Set(data);
  SignIn(player);
  Frame();

  const auto button = Enabled<MapEventsHudButtonViewModel>();
  EXPECT_FALSE(button->IsActive.Value()) << "set on ticks only";
  // A tick with no time passed: the earlier of the two ends is 10 minutes away, which gives 10 *
  // 60 = 600 seconds.
  TickAfter(0);
  EXPECT_TRUE(button->IsActive.Value());
  EXPECT_EQ(button->TimerText.Value(), "600s");
  // After 11 minutes the first event has been over for one minute, so the countdown moves on to
  // the second: 50 - 11 = 39 minutes, or 2340 seconds.
  TickAfter(11 * 60);
  EXPECT_TRUE(button->IsActive.Value());
  EXPECT_EQ(button->TimerText.Value(), "2340s");
  // In all 51 minutes have passed, one more than the later end, so no event is running. Only the
  // active flag changes; the text is not cleared.
  TickAfter(40 * 60);
  EXPECT_FALSE(button->IsActive.Value());
  EXPECT_EQ(button->TimerText.Value(), "2340s") << "the last text stays";

  // The ticks are no longer handled: a new end changes nothing until the next enable.
  EditPlayer([&](UserGameData& player, CompositeModel& model) {
    (*player.SceneData->PveScenes->begin())->ActiveUntil = Now() + base::TimeSpan::FromMinutes(5);
    model.User().Scenes()->OnChanged.Enqueue();
  });
  TickAfter(1);
  EXPECT_FALSE(button->IsActive.Value());
  // Enabling again makes the button handle ticks once more. The frame alone would not be enough,
  // as the active flag is set on a tick, hence the TickAfter that follows.
  button->Disable();
  button->Enable();
  Frame();
  TickAfter(1);
  EXPECT_TRUE(button->IsActive.Value());

  button->OnClick();
  const auto quests = LastOpened<MainQuestFormNavigation>();
  ASSERT_NE(quests, nullptr);
  EXPECT_EQ(quests->Tab(), MainQuestFormTabs::MapEventsForm);
  quests->Close();
}

class QuestsProgramButtonTest : public HudFeatureButtonsTest {
 protected:
  void SetUp() override {
    HudFeatureButtonsTest::SetUp();
    auto data = test::CopyStaticData(*statics->Data());
    StaticSessionChestsData chests;
    // The chest test relies on this half hour: a chest given 10 minutes ago is too recent, one
    // given 30 minutes ago is due.
    chests.Period = base::TimeSpan::FromMinutes(30);
    chests.MaxPerDay = 3;
    data->SessionChests = chests;
    statics->Set(data);
  }
  // Sets all three switches at once, so a test names the full set of reward sources that may raise
  // the marker. The tests call it before they enable the button.
  void Switches(bool weekly, bool challenges, bool chests) {
    auto loyalty = std::make_shared<LoyaltyProgramSettings>();
    loyalty->NewWeeklyProgramEnabled = weekly;
    serverSettings->Put(loyalty);
    auto challengeSwitch = std::make_shared<ChallengesSettings>();
    challengeSwitch->Enabled = challenges;
    serverSettings->Put(challengeSwitch);
    auto chestSwitch = std::make_shared<SessionChestsSettings>();
    chestSwitch->Enabled = chests;
    serverSettings->Put(chestSwitch);
  }
  // The weekly program with `days` reached and `claimed` steps claimed.
  void Weekly(int32_t days, int32_t claimed) {
    EditPlayer([&](UserGameData& player, CompositeModel& model) {
      std::string claimedList;
      // Builds the claimed steps as a comma-separated list counted from 0: three claimed steps
      // give "0,1,2", and none gives an empty string, which leaves a valid empty array in the
      // JSON.
      for (int32_t i = 0; i < claimed; ++i) claimedList += (i ? "," : "") + std::to_string(i);
      player.LoyaltyProgramData = std::make_shared<UserLoyaltyProgramData>();
      player.LoyaltyProgramData->Programs.emplace();
      // Weekly(3, 1) produces {"t":4,"a":{"i":1,"t":[0],"d":{"a":3}}}. The loyalty data was made
      // anew just above, so a second call replaces the first one's progress and does not add to
      // it.
      player.LoyaltyProgramData->Programs->Set(
          static_cast<int32_t>(LoyaltyProgramTypeId::Weekly),
          test::ReadLoyaltyProgram(R"({"t":4,"a":{"i":1,"t":[)" + claimedList + R"(],"d":{"a":)" +
                                   std::to_string(days) + "}}}"));
      model.User().LoyaltyPrograms()->OnChanged.Enqueue();
    });
  }
  // One challenge with its reward not taken: a completed build challenge.
  void CompletedBuildChallenge() {
    EditPlayer([](UserGameData& player, CompositeModel& model) {
      if (!player.ChallengesData) player.ChallengesData = std::make_shared<UserChallengesData>();
      // Starts an empty list even if the player already had challenges, so the one pushed next is
      // the only possible source of a challenge reward.
      player.ChallengesData->All.emplace();
      player.ChallengesData->All->push_back(
          json::FromJsonStr<std::shared_ptr<Challenge>>(R"({"i":1,"t":1,"b":{"g":{"o":[]}}})"));
      model.User().Challenges()->OnChanged.Enqueue();
    });
  }
  void ChestGivenMinutesAgo(int32_t minutes) {
    EditPlayer([minutes](UserGameData& player, CompositeModel& model) {
      player.SessionChestsData = std::make_shared<UserSessionChestsData>();
      // Counted back from the user's normalized time and not from the fixture's Now(), so the age
      // of the chest is exact on the time scale the model keeps for this user.
      player.SessionChestsData->LastGivenTime =
          model.User().Normalization()->Time() - base::TimeSpan::FromMinutes(minutes);
      model.User().SessionChests()->OnChanged.Enqueue();
    });
  }
};

TEST_F(QuestsProgramButtonTest, LoyaltyCounterReplacesTheDailyIcon) {
  Switches(/*weekly=*/true, /*challenges=*/true, /*chests=*/false);
  // Three days reached less one step claimed leaves 2 to take. While that count is above zero it
  // takes the place of the daily icon and raises the marker; at 3 - 3 = 0 both turn round, on the
  // same enabled button.
  Weekly(3, 1);
  const auto button = Enabled<QuestsProgramHudButtonViewModel>();
  EXPECT_EQ(button->LoyaltyProgramCount.Value(), 2);
  EXPECT_FALSE(button->ShowDailyChallangeIcon.Value());
  EXPECT_TRUE(button->ShowRewardMarker.Value());

  Weekly(3, 3);
  EXPECT_EQ(button->LoyaltyProgramCount.Value(), 0);
  EXPECT_TRUE(button->ShowDailyChallangeIcon.Value());
  EXPECT_FALSE(button->ShowRewardMarker.Value());
}

TEST_F(QuestsProgramButtonTest, NothingClaimableShowsTheDailyIconWithoutMarker) {
  Switches(/*weekly=*/false, /*challenges=*/true, /*chests=*/false);
  // With the switch on, this progress would leave three steps to claim. The expected count of 0
  // therefore comes from the switch and not from missing progress.
  Weekly(3, 0);  // the weekly program is off
  const auto button = Enabled<QuestsProgramHudButtonViewModel>();
  EXPECT_EQ(button->LoyaltyProgramCount.Value(), 0);
  EXPECT_TRUE(button->ShowDailyChallangeIcon.Value());
  EXPECT_FALSE(button->ShowRewardMarker.Value());
}

TEST_F(QuestsProgramButtonTest, BuildChallengesCountOnlyInTheHomeSector) {
  Switches(/*weekly=*/false, /*challenges=*/true, /*chests=*/false);
  CompletedBuildChallenge();
  auto button = Enabled<QuestsProgramHudButtonViewModel>();
  EXPECT_TRUE(button->ShowRewardMarker.Value()) << "in the sector";
  button->Disable();

  // Signing in replaces the player, so the challenge has to be given again before the second
  // button is made. The first button was disabled beforehand and takes no part in this half.
  SignInInPveScene();
  CompletedBuildChallenge();
  button = Enabled<QuestsProgramHudButtonViewModel>();
  EXPECT_FALSE(button->ShowRewardMarker.Value()) << "outside it";
}

TEST_F(QuestsProgramButtonTest, ASessionChestWaitsOnceItsPeriodHasPassed) {
  Switches(/*weekly=*/false, /*challenges=*/false, /*chests=*/true);
  ChestGivenMinutesAgo(10);
  const auto button = Enabled<QuestsProgramHudButtonViewModel>();
  EXPECT_FALSE(button->ShowRewardMarker.Value());
  // Exactly the full period: the limit is inclusive, so a chest is due at 30 minutes and not only
  // after them.
  ChestGivenMinutesAgo(30);
  EXPECT_TRUE(button->ShowRewardMarker.Value());

  // Both taps open the same form and differ in the tab alone. The form is closed in between so
  // that the second lookup cannot return the first tap's window.
  button->OnDailyClick();
  auto quests = LastOpened<MainQuestFormNavigation>();
  ASSERT_NE(quests, nullptr);
  EXPECT_EQ(quests->Tab(), MainQuestFormTabs::ChallengeForm);
  quests->Close();
  button->OnLoyaltyClick();
  quests = LastOpened<MainQuestFormNavigation>();
  ASSERT_NE(quests, nullptr);
  EXPECT_EQ(quests->Tab(), MainQuestFormTabs::LoyaltyForm);
  quests->Close();
}

}  // namespace
}  // namespace game
