// The death popup over the local server's new player: what it names and counts down at both
// openings, the windows it closes, and the free and paid revives against the recording network.

#include "game/view_models/modules/death_menu/death_popup_view_model.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "core/view_models/navigation/tooltip_request.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/hero/commands/revive_hero_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "support/fake_network_cmd.h"
#include "support/player_world.h"
#include "support/recorded_game_cmds.h"
#include "support/static_data_copy.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/recording_tooltip_service.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using ReviveNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, ReviveHeroIn>,
                                                 FamilyCmdOutput<UserCmdFamily, ReviveHeroOut>>;

// A tooltip on screen, as a tooltip navigation hands it to the service.
class ShownTooltip final : public core::ITooltipRequest {
 public:
  const std::string& TemplateName() const override { return _name; }
  const std::shared_ptr<core::IViewConfig>& ViewConfig() const override { return _config; }
  // This request carries no navigation, so the test checks the tooltip through the service's
  // Current() and not through a popup chain.
  std::shared_ptr<core::INavigation> Navigation() const override { return nullptr; }

 private:
  std::string _name = "ItemTooltip";
  std::shared_ptr<core::IViewConfig> _config;
};

// Each test signs a player in, opens a DeathPopupNavigation and drives the view model by hand.
// Revive commands are kept in `revives` without being started, so the test decides when a request
// starts, fails or succeeds and can look at the popup in between.
class DeathPopupViewModelTest : public test::SceneSwitchFixture {
 protected:
  DeathPopupViewModelTest() {
    // RecordGameCmd yields a command and adds it to `revives` when the order is a revive; for
    // another order it yields null and control falls through to the failure below.
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, revives)) {
        // With automatic start off the command stays pending after OnRevive(), which is what makes
        // the held state of the buttons observable.
        revives.back()->startOnExecute = false;  // started by the test
        return made;
      }
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      // ADD_FAILURE marks the test as failed but does not leave the function, so a command still
      // has to be returned here.
      return std::make_shared<ReviveNetwork>(nullptr);
    };
    localization->texts[std::string(DeathPopupViewModel::RefreshTimerKey)] = "Refresh in {0}";
    localization->texts[std::string(DeathPopupViewModel::LocationNameKey)] = "Killed in {0}";
  }
  void TearDown() override {
    // The view model is released before the base takes the world down, so it does not outlive the
    // fixture's set-up.
    popup.reset();
    SceneSwitchFixture::TearDown();
  }

  // Signs the new player in (its records changed by `adjust`) and opens the popup as the window
  // service does.
  void ShowPopup(bool isRevive, const std::function<void(UserGameData&)>& adjust = {}) {
    // `adjust` runs as part of the sign-in, so the popup finds the changed records from its first
    // read; an empty function leaves the new player as it is.
    SignInWorld(adjust);
    ConnectSegment();
    OpenPopup(isRevive);
  }
  void OpenPopup(bool isRevive) {
    // The navigation carries `isRevive`, so it has to be handed to the view model before Enable().
    // The frame after Open() lets the opening take effect first, and the one after Enable() comes
    // before the tests read a value.
    navigation = std::make_shared<DeathPopupNavigation>(isRevive);
    navigation->Open();
    Frame();
    popup = std::make_shared<DeathPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
  }
  static std::string Key(std::string_view key) { return "[" + std::string(key) + "]"; }
  base::DateTime Now() const { return clock->UtcNow(); }

  // The first PvE scene of the new player, its type made an event location or not, ending
  // `seconds` from now; the player stands in it.
  std::function<void(UserGameData&)> InPveScene(bool event, std::optional<double> seconds,
                                                bool corpseThere = false) {
    // The function runs later, inside SignInWorld, when InPveScene has already returned; its
    // arguments are therefore captured by value.
    return [this, event, seconds, corpseThere](UserGameData& data) {
      const auto& scene = *data.SceneData->PveScenes->begin();
      // The cast drops the fraction: 59.2 puts the end 59 whole seconds after the present clock.
      // Without `seconds` the scene gets no end at all.
      scene->ActiveUntil =
          seconds ? std::optional<base::DateTime>(
                        Now() + base::TimeSpan::FromSeconds(static_cast<int64_t>(*seconds)))
                  : std::nullopt;
      pveSceneId = scene->Id;
      // The type id is known only once the player's data is at hand, so the static data is changed
      // from within the sign-in.
      pveTypeName = TypeName(scene->TypeId, event);
      // The player is moved out of the home sector by replacing the state; owner and scene id must
      // be those of the scene edited above.
      data.MapData->InSceneState = std::make_shared<UserMapStateInScene>(
          EntityId::User(test::kPlayerWorldUserId), scene->Id, Now());
      if (corpseThere) {
        CorpseAt(data, scene->Id);
      }
    };
  }
  // Names the scene type "Swamp" and makes it an event location or not; returns the name.
  std::string TypeName(SceneTypeId typeId, bool event) {
    // The edits go to a copy, and Cache() runs on it before Set() publishes it, so readers of
    // `statics` do not meet a half-changed record.
    auto data = test::CopyStaticData(*statics->Data());
    for (const auto& type : *data->UserScene->Scenes) {
      if (!type || type->Id != typeId) continue;
      type->Name = LocalizedText::From("Swamp");
      if (!type->PveInfo) type->PveInfo = std::make_shared<PveSceneTypeInfo>();
      // The mere presence of EventInfo, even an empty one, makes the type an event location. Null
      // is written in the other case so that a mark set earlier does not stay behind.
      type->PveInfo->EventInfo = event ? std::make_shared<PveEventSceneTypeInfo>() : nullptr;
    }
    data->UserScene->Cache();
    statics->Set(data);
    return "Swamp";
  }
  // The hero's corpse lies in the home sector, where the player stands.
  static void CorpseInTheSector(UserGameData& data) {
    CorpseAt(data, data.SceneData->SectorScene->Id);
  }
  // The hero's corpse lies in the player's scene of that id.
  static void CorpseAt(UserGameData& data, int32_t sceneId) {
    data.SceneData->CorpseLocation = std::make_shared<UserCorpseLocation>();
    // Owner and id together point at a scene of the player. Nothing here checks that the scene
    // exists, and the case with id 424242 makes use of that.
    data.SceneData->CorpseLocation->SceneOwner = EntityId::User(test::kPlayerWorldUserId);
    data.SceneData->CorpseLocation->SceneId = sceneId;
  }
  // Starts the revive request number `index`; the model's own checks refuse it (the hero is
  // alive), as the server would.
  void StartAndRefuse(size_t index) {
    // An ASSERT in a helper returns from the helper alone; the calling test goes on with its next
    // line.
    ASSERT_LT(index, revives.size());
    std::exception_ptr refused;
    try {
      // Starting() builds the request's input and throws when the model refuses the command. The
      // exception is caught so that it can be fed back through Error(), the way a failed request
      // ends.
      revives[index]->input = revives[index]->Starting();
    } catch (...) {
      refused = std::current_exception();
    }
    ASSERT_TRUE(refused);
    // Error() comes before Finished(), and the frame after both lets the popup react before the
    // test reads its buttons.
    revives[index]->Error(refused);
    revives[index]->Finished();
    Frame();
  }
  template <class T>
  std::shared_ptr<T> OpenPopup() const {
    // Told apart from OpenPopup(bool) by its explicit type argument. It returns the first
    // navigation in the popup chain that is a T, or null when there is none.
    for (const auto& request : popups->Chain()) {
      if (auto found = std::dynamic_pointer_cast<T>(request->Navigation())) return found;
    }
    return nullptr;
  }

  std::shared_ptr<core::test::RecordingTooltipService> tooltips =
      std::make_shared<core::test::RecordingTooltipService>();
  // Members are initialised in the order they are declared, so `tooltips` must stand above the
  // slot that takes it.
  Slot<core::ITooltipService> tooltipSlot{tooltips};
  // The initialiser pulls IAutoRefresh, so that service has to be in place by the time this member
  // is built; the base fixture is constructed before it.
  Slot<IUserLogicCmdQueue> queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
  // Holds the revive commands in the order they were requested; its size tells how many revives
  // the popup has sent.
  std::vector<std::shared_ptr<ReviveNetwork>> revives;
  std::shared_ptr<DeathPopupNavigation> navigation;
  std::shared_ptr<DeathPopupViewModel> popup;
  int32_t pveSceneId = 0;
  std::string pveTypeName;
};

// Nothing is adjusted, so the player stands in the home sector and has no corpse record. The free
// revive is offered all the same, while the paid one needs a corpse to take its price from.
TEST_F(DeathPopupViewModelTest, ADeathInTheOwnSectorShowsTheDaysAliveTextWithoutATimer) {
  ShowPopup(false);
  EXPECT_EQ(popup->DeathLocation.Value(), Key(DeathPopupViewModel::OwnSectorNameKey));
  EXPECT_EQ(popup->Description.Value(), Key(DeathPopupViewModel::BaseDescription));
  EXPECT_FALSE(popup->IsAlreadyRevive.Value());
  EXPECT_TRUE(popup->HasCorpsLocation.Value());
  EXPECT_TRUE(popup->ReviveAvalible.Value());
  EXPECT_FALSE(popup->HasRefreshTimer.Value());
  EXPECT_EQ(popup->TimerText.Value(), std::nullopt);
  EXPECT_FALSE(popup->CrystalReviveAvalible.Value()) << "no corpse, no price";
}

TEST_F(DeathPopupViewModelTest, ADeathInAPveLocationNamesItAndCountsDownToItsRefresh) {
  struct Case {
    std::string name;
    bool event;
    std::string location;
  };
  const std::vector<Case> cases = {
      {"a location", false, "Killed in Swamp"},
      {"an event location: its own name", true, "Swamp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene ends 59 whole seconds ahead and the text shows one second more than is left, hence
    // 60.
    ShowPopup(false, InPveScene(c.event, 59.2, true));
    EXPECT_EQ(popup->DeathLocation.Value(), c.location);
    EXPECT_TRUE(popup->HasRefreshTimer.Value());
    EXPECT_EQ(popup->TimerText.Value(), "Refresh in 60s") << "59.2 s shown as 60.2 s";

    // After 30 seconds 29 are left, which the same extra second turns into 30. The clock alone
    // does not change the text; the tick and the frame after it do.
    clock->Set(Now() + base::TimeSpan::FromSeconds(30));
    NormalizationTick();
    Frame();
    EXPECT_EQ(popup->TimerText.Value(), "Refresh in 30s");

    // Now 60 seconds have passed and the end at 59 lies behind the clock, so the countdown gives
    // way to the refreshed text.
    clock->Set(Now() + base::TimeSpan::FromSeconds(30));
    NormalizationTick();
    Frame();
    EXPECT_TRUE(popup->IsLocationRefreshed.Value());
    EXPECT_FALSE(popup->HasRefreshTimer.Value());
    EXPECT_EQ(popup->TimerText.Value(), Key(DeathPopupViewModel::AlreadyRefreshKey));
    // The popup is disabled and its navigation closed before the next case signs in again, so that
    // each case starts with its own opening.
    popup->Disable();
    navigation->Close();
    Frame();
  }
}

// With `isRevive` set the popup is a reminder of where the corpse lies. Once the location's time
// is up the corpse location and the timer text both vanish, unlike the opening at death, which
// keeps a text saying that the location has refreshed.
TEST_F(DeathPopupViewModelTest, OpenedAfterARevivalItTellsWhereTheCorpseLiesUntilTheLocationGoes) {
  ShowPopup(true, InPveScene(false, 10, true));
  EXPECT_TRUE(popup->IsAlreadyRevive.Value());
  EXPECT_TRUE(popup->HasCorpsLocation.Value());
  EXPECT_EQ(popup->DeathLocation.Value(), "Killed in Swamp");
  EXPECT_EQ(popup->TimerText.Value(), "Refresh in 11s");
  EXPECT_TRUE(popup->ReviveAvalible.Value());

  // The location ends after 10 seconds, shown as 11, so a step of 11 seconds is sure to pass the
  // end.
  clock->Set(Now() + base::TimeSpan::FromSeconds(11));
  NormalizationTick();
  Frame();
  EXPECT_FALSE(popup->HasCorpsLocation.Value());
  EXPECT_EQ(popup->TimerText.Value(), std::nullopt);
  EXPECT_EQ(popup->Description.Value(), Key(DeathPopupViewModel::LocationRefreshedDescription));
}

TEST_F(DeathPopupViewModelTest, OpenedAfterARevivalWithoutAKnownCorpseItOffersNothing) {
  struct Case {
    std::string name;
    std::function<void(UserGameData&)> adjust;
  };
  const std::vector<Case> cases = {
      {"no corpse location", {}},
      {"a corpse in a scene the model lacks", [](UserGameData& data) { CorpseAt(data, 424242); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPopup(true, c.adjust);
    EXPECT_FALSE(popup->HasCorpsLocation.Value());
    EXPECT_EQ(popup->Description.Value(), Key(DeathPopupViewModel::LocationRefreshedDescription));
    EXPECT_FALSE(popup->ReviveAvalible.Value());
    EXPECT_EQ(popup->DeathLocation.Value(), std::nullopt);
    // The handler is called directly, past the disabled button, to show that without a price it
    // neither sends a request nor opens the minibank.
    popup->OnCrystalRevive();
    Frame();
    EXPECT_TRUE(revives.empty()) << "no price, no paid revive";
    EXPECT_EQ(OpenPopup<MinibankPopupNavigation>(), nullptr);
    popup->Disable();
    navigation->Close();
    Frame();
  }
}

TEST_F(DeathPopupViewModelTest, OpeningClosesTheFormsTheOtherPopupsAndTheTooltip) {
  SignInWorld();
  auto other = std::make_shared<AlertPopupNavigation>();
  // The other popup and the tooltip must be up before the death popup opens, as it is the opening
  // that closes them.
  other->Open();
  Frame();
  tooltips->Open(std::make_shared<ShownTooltip>());
  OpenPopup(false);
  EXPECT_TRUE(other->IsClosed());
  EXPECT_TRUE(navigation->IsOpened()) << "its own stays";
  EXPECT_EQ(tooltips->Current(), nullptr);
}

TEST_F(DeathPopupViewModelTest, TheFreeReviveHoldsTheButtonsWhileItRunsAndOneAtATime) {
  // The corpse in the sector gives the paid revive its price, so both buttons start out available
  // and their being held can be told from their never having been offered.
  ShowPopup(false, CorpseInTheSector);
  ASSERT_TRUE(popup->CrystalReviveAvalible.Value()) << "the sector's revival price";
  EXPECT_GT(popup->RevivePrice.Value(), 0);
  popup->OnRevive();
  Frame();
  ASSERT_EQ(revives.size(), 1u);
  EXPECT_FALSE(popup->ReviveAvalible.Value());
  EXPECT_FALSE(popup->CrystalReviveAvalible.Value());
  // The first command is still pending here, so both handlers must return without sending another.
  popup->OnRevive();
  popup->OnCrystalRevive();
  Frame();
  EXPECT_EQ(revives.size(), 1u) << "one revive at a time";

  // Refused: the buttons come back, the popup stays.
  StartAndRefuse(0);
  EXPECT_TRUE(popup->ReviveAvalible.Value());
  EXPECT_TRUE(popup->CrystalReviveAvalible.Value());
  EXPECT_TRUE(navigation->IsOpened());
  EXPECT_EQ(errors->Reports().size(), 1u) << "the command error path";
}

TEST_F(DeathPopupViewModelTest, APaidReviveTheAccountCannotPayOpensTheMinibankOnly) {
  // Kept as a named local, so the store stays loaded until the end of the test.
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  ShowPopup(false, [&](UserGameData& data) {
    CorpseInTheSector(data);
    // The resources are replaced by an empty record, so the account cannot cover a price above
    // zero.
    data.AccountData->Resources = std::make_shared<Resources>();
  });
  ASSERT_TRUE(popup->CrystalReviveAvalible.Value());
  popup->OnCrystalRevive();
  Frame();
  EXPECT_TRUE(revives.empty());
  const auto minibank = OpenPopup<MinibankPopupNavigation>();
  ASSERT_NE(minibank, nullptr);
  // The minibank is opened for the full revival price.
  EXPECT_DOUBLE_EQ(minibank->Resources.Crystals, popup->RevivePrice.Value());
  EXPECT_EQ(minibank->Reason, PurchaseReason::NotEnoughRevive());
  EXPECT_TRUE(popup->ReviveAvalible.Value()) << "the buttons as they were";
  EXPECT_TRUE(popup->CrystalReviveAvalible.Value());
}

TEST_F(DeathPopupViewModelTest, ASucceededReviveClosesThePopupAndShowsTheSwitchScreen) {
  ShowPopup(false, [](UserGameData& data) {
    CorpseInTheSector(data);
    // Here the hero is really dead, so Starting() passes the model's checks that refuse the living
    // hero in StartAndRefuse().
    data.HeroData->BattleParameters->IsDead = true;
    // The account must be able to pay, or OnCrystalRevive() would open the minibank and send
    // nothing.
    data.AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(1000));
  });
  ASSERT_TRUE(popup->CrystalReviveAvalible.Value());
  popup->OnCrystalRevive();
  Frame();
  ASSERT_EQ(revives.size(), 1u);
  // Called without a try block: a refusal by the model would throw and fail the test.
  revives[0]->input = revives[0]->Starting();
  ASSERT_NE(revives[0]->input, nullptr);
  EXPECT_EQ(revives[0]->input->ServerMethod, "Hero.Revive");
  EXPECT_TRUE(revives[0]->input->Value.Value.Paid);
  UserResponseDto<ReviveHeroOut> reply;
  reply.UserRevision = 5;
  reply.Value.Now = Now();
  // The answer goes through Ok() and then Finished(), the counterpart of the Error() and
  // Finished() pair used for a refusal.
  revives[0]->Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, ReviveHeroOut>>(reply));
  revives[0]->Finished();
  Frame();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  std::shared_ptr<SwitchScenePopupNavigation> switchScreen;
  // The switch screen is looked for among the single forms, not in the popup chain that
  // OpenPopup<T>() searches.
  for (const auto& request : singleForms->Chain()) {
    if (auto found = std::dynamic_pointer_cast<SwitchScenePopupNavigation>(request->Navigation())) {
      switchScreen = found;
    }
  }
  ASSERT_NE(switchScreen, nullptr);
  EXPECT_TRUE(errors->Reports().empty());
  // The switch ends; the map's event popup opener runs after the popup has gone.
  popup->Disable();
  popup.reset();
  switchScreen->Close();
  Frame();
}

}  // namespace
}  // namespace game
