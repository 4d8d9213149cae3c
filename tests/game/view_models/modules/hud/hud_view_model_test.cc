// The HUD root over the new player's home sector: the layout's modes (map, build mode, the build
// HUD's exit), the use buttons' targets and the instrument check, the weapon's wear, the bank
// badge, the backpack followed after it is replaced, the sneak's toggle a tap and the mounted
// refusal, the missing instrument's notice, the buttons' windows, and the weather's build-mode
// flag.

#include "game/view_models/modules/hud/hud_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/app/backend_state_service.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/hero/hero_state_service.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_sneak.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/preliminary/preliminary_action.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/map/cancel_action_while_on_mount.h"
#include "game/view_models/modules/settings/settings_form_navigation.h"
#include "game/view_models/modules/weather/weather_view_model.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "support/fake_error_classifier.h"
#include "support/recording_game_notifications.h"
#include "support/recording_hero_state_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

using Kind = core::test::RecordingWindowService::Kind;

// A backend state that reports neither closing nor stopping, so that code asking it goes on as in
// a normally running session.
struct RunningBackend final : core::IBackendStateService {
  bool Closing() const override { return false; }
  bool Stopping() const override { return false; }
};

// The fixture for the HUD root: a HUD enabled over the home sector, with recorders in place of the
// forms, popups, notices, sounds, commands and game notifications. Tests change the model through
// Edit or the helpers here, run a frame, and then compare the HUD's values.
class HudViewModelTest : public test::SectorViewModelFixture {
 protected:
  // The base must come first, since the HUD is enabled over the world it builds. The frame at the
  // end means a test starts with a HUD that has already refreshed once.
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    hud = std::make_shared<HudViewModel>();
    hud->Enable();
    Frame();
  }
  void TearDown() override {
    // The HUD is released before the base fixture is taken apart and before the window recorders
    // shut down, so it does not outlive the world it watches.
    hud.reset();
    SectorViewModelFixture::TearDown();
    forms->Shutdown();
    popups->Shutdown();
    notices->Shutdown();
  }

  // Runs `edit` on the sector's scenes wrapper and queues its targets' event.
  void EditScenes(const std::function<void(SpScenesWrapper&)>& edit) {
    // The event is queued inside the same edit as the change, and the frame then delivers it. This
    // makes any call, even one that alters nothing, a way to force a refresh of the HUD.
    Edit([&](CompositeModel& model) {
      edit(*model.User().Scenes());
      model.User().Scenes()->OnTargetsChanged.Enqueue();
    });
    Frame();
  }
  // Sets both targets each time, so leaving out the second argument clears the secondary one.
  // Neither target gets a priority or an interaction mark, and without a mark on the primary its
  // use button is not hidden. Target(std::nullopt) also serves the tests as a plain refresh.
  void Target(std::optional<int32_t> primary, std::optional<int32_t> secondary = std::nullopt) {
    EditScenes([&](SpScenesWrapper& scenes) {
      scenes.SetHarvestTarget(
          {.Id = primary, .Priority = std::nullopt, .HasInteractionMark = false});
      scenes.SetSecondaryHarvestTarget(
          {.Id = secondary, .Priority = std::nullopt, .HasInteractionMark = false});
    });
  }
  // The type is looked up in the current static data and may be null, which is why the predicates
  // below test it before use.
  std::shared_ptr<const SceneObjectType> TypeOf(const SceneObject& object) const {
    return object.Type(*statics->Data());
  }
  std::shared_ptr<SceneObject> MiningResource() {
    return SectorObject([&](const SceneObject& o) {
      const auto type = TypeOf(o);
      return type && type->IsMiningResource();
    });
  }
  // Finds an object that has a type but is no resource, player or chest. As a target it has no
  // mining info and brings no chest name, so tests can use it to show what stays unchanged or
  // empty. Tests check the result for null before using it.
  std::shared_ptr<SceneObject> NoResource() {
    return SectorObject([&](const SceneObject& o) {
      const auto type = TypeOf(o);
      return type && !type->IsResource() && !o.IsPlayer() && !o.IsChest();
    });
  }
  // Counts the sneak actions held in the preliminary list. Edit is used only to reach the model;
  // nothing is changed. Finished actions are still counted, so the number grows by one for each
  // accepted tap.
  int32_t QueuedSneaks() {
    int32_t count = 0;
    Edit([&](CompositeModel& model) {
      for (const auto& action : model.User().PreliminaryActions()->Actions()) {
        if (dynamic_cast<const PreliminaryActionSneak*>(action.get())) ++count;
      }
    });
    return count;
  }
  // Pumps the main thread so that pending openings arrive, then looks at the last form of the
  // chain. The result is null for an empty chain as well as for a form with another navigation
  // type.
  template <class TNavigation>
  std::shared_ptr<TNavigation> LastOpened() {
    PumpMainThread();
    const auto& chain = forms->Chain();
    if (chain.empty()) return nullptr;
    return std::dynamic_pointer_cast<TNavigation>(chain.back()->Navigation());
  }

  // Here and below, each recorder is declared before the slot that takes it. Members are
  // initialised in declaration order, so swapping a pair would hand the slot a null pointer.
  std::shared_ptr<test::RecordingGameNotifications> notifications =
      std::make_shared<test::RecordingGameNotifications>();
  core::test::ScopedService<IGameNotificationService> notificationsSlot{notifications};
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents);
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  // The bank's opening log is a game command.
  std::shared_ptr<test::RecordingNetworkCmdFactory> network =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  core::test::ScopedService<INetworkCmdFactory> networkSlot{network};
  core::test::ScopedService<core::ILogicCmdErrorService> errorSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  std::shared_ptr<core::test::RecordingWindowService> notices =
      std::make_shared<core::test::RecordingWindowService>(Kind::Notification, mainThreadEvents);
  core::test::ScopedService<core::INotificationWindowService> noticesSlot{notices};
  core::test::ScopedService<IHeroStateService> heroStateSlot{
      std::make_shared<test::RecordingHeroStateService>()};
  core::test::ScopedService<ISoundService> soundsSlot{
      std::make_shared<test::RecordingSoundService>()};
  core::test::ScopedService<core::IBackendStateService> backendSlot{
      std::make_shared<RunningBackend>()};
  std::shared_ptr<HudViewModel> hud;  // made in SetUp
};

TEST_F(HudViewModelTest, ModeFollowsTheMapBuildModeAndTheBuildHudsExit) {
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Main));
  EXPECT_TRUE(hud->IsUserInOwnSector.Value());

  // The layout changes within the click itself, before the command has run. The check before the
  // frame covers that early switch; the one after it shows that the model has caught up and the
  // refresh agrees.
  hud->OnConstruct();
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Build));
  Frame();
  {
    // The guard lives in its own block so that the read access ends before the test goes on to
    // edit the model.
    const auto guard = Read();
    EXPECT_TRUE(guard.Model()->User().Scenes()->Sector()->IsBuildMode()) << "the command ran";
  }
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Build));

  // The build HUD's exit switches back at once; while the scene stays in build mode a refresh
  // yields the build layout again, and once it left build mode the location's.
  hud->BuildHudViewModel->OnExit.Raise();
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Main));
  Target(std::nullopt);
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Build));
  // Leaving build mode here queues no event, so the HUD keeps its layout until the next refresh,
  // which the following Target call brings about.
  Edit([](CompositeModel& model) { model.User().Scenes()->Sector()->SetBuildMode(std::nullopt); });
  Target(std::nullopt);
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Main));

  // On the map the targets empty, the names and buttons keep their values.
  const auto resource = MiningResource();
  ASSERT_NE(resource, nullptr);
  // A real target is set first, so the empty values expected on the map prove a change and not
  // just a HUD that never had a target.
  Target(resource->Id, 0);
  ASSERT_EQ(hud->HarvestTargetId.Value(), resource->Id);
  Edit([](CompositeModel& model) {
    model.User().Data()->MapData->InSceneState = nullptr;
    model.User().Map()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Map));
  EXPECT_FALSE(hud->IsUserInOwnSector.Value());
  EXPECT_EQ(hud->HarvestTargetId.Value(), std::nullopt);
  EXPECT_EQ(hud->HarvestTypeId.Value(), std::nullopt);
  EXPECT_EQ(hud->SecondaryHarvestTargetId.Value(), std::nullopt);
  EXPECT_EQ(hud->SecondaryHarvestTypeId.Value(), std::nullopt);
  EXPECT_FALSE(hud->RequiredMiningInstrumentExist.Value());

  // Build mode is refused outside the player's own scenes.
  logs.Clear();
  // The refused click leaves the mode at Map: the early switch to the build layout happens only
  // after the check of the scene has passed.
  hud->OnConstruct();
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Map));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Something wrong, you cannot open build mode in not your scene"));
}

TEST_F(HudViewModelTest, BuildHudsExitCountsOnlyWhileTheHudIsEnabled) {
  hud->OnConstruct();
  Frame();
  ASSERT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Build));
  hud->Disable();
  // Raised while the HUD is disabled: the mode must stay at Build, because Disable has dropped the
  // handler.
  hud->BuildHudViewModel->OnExit.Raise();
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Build)) << "not subscribed";
  EXPECT_TRUE(hud->BuildHudViewModel->OnExit.IsEmpty());

  hud->Enable();
  Frame();
  hud->BuildHudViewModel->OnExit.Raise();
  EXPECT_EQ(hud->Mode.Value(), static_cast<int32_t>(HudMode::Main));
  // A single Disable has to empty the event again. If enabling a second time had added another
  // handler beside an old one, something would be left here.
  hud->Disable();
  EXPECT_TRUE(hud->BuildHudViewModel->OnExit.IsEmpty()) << "one subscription, dropped again";
}

TEST_F(HudViewModelTest, PrimaryUseButtonHidesOnlyForEqualPrioritiesOfAMarkedPrimary) {
  // Only whether a type is given matters to the check, so a default-made one is enough; the null
  // in one of the cases stands for an unknown secondary.
  const SceneObjectType known;
  struct Case {
    const char* name;
    HarvestTarget primary;
    HarvestTarget secondary;
    const SceneObjectType* secondaryType;
    bool hidden;
  };
  // The first row meets every condition, and the rows expecting false each break one of them. Two
  // absent priorities compare equal and hide the button, whereas 2 against none does not. Each
  // target lists its id, priority and interaction mark in that order.
  const Case cases[] = {
      {"equal priorities", {5, 2, true}, {6, 2, false}, &known, true},
      {"both without priority", {5, std::nullopt, true}, {6, std::nullopt, false}, &known, true},
      {"a priority against none", {5, 2, true}, {6, std::nullopt, false}, &known, false},
      {"other priorities", {5, 2, true}, {6, 3, false}, &known, false},
      {"a marked secondary", {5, 2, true}, {6, 2, true}, &known, false},
      {"an unknown secondary", {5, 2, true}, {6, 2, false}, nullptr, false},
      {"an unmarked primary", {5, 2, false}, {6, 2, false}, &known, false},
      {"a primary id of 0", {0, 2, true}, {6, 2, false}, &known, false},
      {"no primary id", {std::nullopt, 2, true}, {6, 2, false}, &known, false},
  };
  for (const Case& c : cases) {
    // The rule is a static function of its arguments, so the table runs without touching the
    // targets of the fixture's HUD.
    EXPECT_EQ(HudViewModel::NeedHidePrimary(c.primary, c.secondary, c.secondaryType), c.hidden)
        << c.name;
  }
}

TEST_F(HudViewModelTest, TargetsGiveTheirTypesChestNamesAndTheInstrumentCheck) {
  const auto resource = MiningResource();
  const auto other = NoResource();
  const auto chest = SectorObject([](const SceneObject& o) { return o.IsChest(); });
  ASSERT_NE(resource, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(chest, nullptr);
  // No event is queued for the new name. The HUD reads it when the chest becomes a target further
  // down.
  Edit([&](CompositeModel&) { chest->BuildingInfo->ChestInfo->Name = "Loot"; });

  // The instrument check reads the secondary target when only it is a mining resource.
  bool expected = false;
  {
    const auto guard = Read();
    // The validation returns an error or nothing, so no value means the instrument is there.
    // Taking the expectation from the model keeps the test independent of the tools the new player
    // happens to own.
    expected = !guard.Model()->User().Inventory()->ValidateMiningInstrument(*resource).has_value();
  }
  Target(other->Id, resource->Id);
  EXPECT_EQ(hud->HarvestTargetId.Value(), other->Id);
  EXPECT_EQ(hud->HarvestTypeId.Value(), static_cast<int32_t>(other->TypeId));
  EXPECT_EQ(hud->SecondaryHarvestTargetId.Value(), resource->Id);
  EXPECT_EQ(hud->SecondaryHarvestTypeId.Value(), static_cast<int32_t>(resource->TypeId));
  EXPECT_TRUE(hud->CanShowSecondaryUseButton.Value());
  EXPECT_EQ(hud->RequiredMiningInstrumentExist.Value(), expected);

  // Two targets that are no mining resources keep the check's value.
  Target(chest->Id, 0);
  EXPECT_EQ(hud->ChestName.Value(), "Loot");
  EXPECT_FALSE(hud->CanShowSecondaryUseButton.Value()) << "an id of 0";
  EXPECT_EQ(hud->SecondaryHarvestTypeId.Value(), std::nullopt) << "no object 0";
  EXPECT_EQ(hud->RequiredMiningInstrumentExist.Value(), expected) << "kept";

  // A target the scene lacks leaves its chest name and has no type; none at all clears the check.
  Target(999999, other->Id);
  EXPECT_EQ(hud->ChestName.Value(), "Loot");
  EXPECT_EQ(hud->HarvestTypeId.Value(), std::nullopt);
  EXPECT_EQ(hud->SecondaryChestName.Value(), "");
  // With no target at all the instrument flag goes to false, unlike the case of two targets that
  // are not mining resources, where it is kept.
  Target(std::nullopt);
  EXPECT_FALSE(hud->RequiredMiningInstrumentExist.Value());
  EXPECT_FALSE(hud->NeedHidePrimaryUseButton.Value());
}

TEST_F(HudViewModelTest, WeaponShowsItsTypeAndWearOrNothing) {
  InventoryItemTypeId weapon{};
  std::optional<int32_t> durability;
  std::optional<int32_t> maxDurability;
  {
    const auto guard = Read();
    const auto item =
        guard.Model()->User().Inventory()->Equipment()->Items().OneAt(SlotTypeId::Weapon);
    ASSERT_NE(item, nullptr) << "the new player wears an axe";
    weapon = item->TypeId;
    // Both the item and its type may lack equipment info or a wear value. Each such gap becomes an
    // empty optional here and is compared as 0 on the HUD.
    durability = item->EquipmentInfo ? item->EquipmentInfo->Durability : std::nullopt;
    const auto type = item->Type(*statics);
    maxDurability = type && type->EquipmentInfo ? type->EquipmentInfo->MaxDurability : std::nullopt;
  }
  EXPECT_EQ(hud->WeaponId->TypeId.Value(), static_cast<int32_t>(weapon));
  EXPECT_DOUBLE_EQ(hud->Durability.Value(), durability.value_or(0));
  EXPECT_DOUBLE_EQ(hud->MaxDurability.Value(), maxDurability.value_or(0));

  Edit([](CompositeModel& model) {
    auto equipment = model.User().Inventory()->Equipment();
    const auto item = equipment->Items().OneAt(SlotTypeId::Weapon);
    if (item && item->EquipmentInfo) item->EquipmentInfo->Durability = 3;
    // The wear is changed in place on the item, so the equipment's event is what tells the HUD to
    // read it again.
    equipment->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_DOUBLE_EQ(hud->Durability.Value(), 3);

  Edit([](CompositeModel& model) {
    auto equipment = model.User().Inventory()->Equipment();
    const auto item = equipment->Items().OneAt(SlotTypeId::Weapon);
    (void)equipment->Remove(*item);
    // With the slot empty the HUD must fall back to the Empty type and to 0 for both wear values,
    // and not keep the 3 from the step before.
    equipment->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(hud->WeaponId->TypeId.Value(), static_cast<int32_t>(InventoryItemTypeId::Empty));
  EXPECT_DOUBLE_EQ(hud->Durability.Value(), 0);
  EXPECT_DOUBLE_EQ(hud->MaxDurability.Value(), 0);
}

TEST_F(HudViewModelTest, BankBadgeCountsGoodsButNotSubscriptionsAndSeesReadySteps) {
  // Replaces the player's whole bank record with the parsed one, so the steps do not add up: each
  // expectation below follows from its own JSON alone.
  const auto setBank = [&](const std::string& json) {
    Edit([&](CompositeModel& model) {
      model.User().Data()->BankStorageData =
          json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(json);
      model.User().BankStorage()->OnChanged.Enqueue();
    });
    Frame();
  };
  // A 30-day premium with a step ready (level 1 reached), nothing else.
  setBank(R"({"o":[{"i":1,"t":59,"rp":{"d":{"0":{"d":0,"l":1}}}}]})");
  // The subscription is left out of the count, so a ready step raises the prize flag while the
  // badge stays at 0 and the helper stays hidden.
  EXPECT_EQ(hud->BankItemsCount.Value(), 0);
  EXPECT_TRUE(hud->RetentionPrizeAvailable.Value());
  EXPECT_FALSE(hud->ShowItemsHelper.Value());

  // The step taken; two goods not looked at, a chest and another offer.
  setBank(R"({"o":[{"i":1,"t":59,"rp":{"d":{"0":{"d":0,"t":true,"l":1}}}},{"i":2,"t":1}],)"
          R"("b":[{"i":1,"t":1,"c":1},{"i":2,"t":2,"c":1}],"c":[{"i":1,"t":1}]})");
  // Two goods, one chest and the one offer that is no subscription make 2 + 1 + 1 = 4. The premium
  // is still in the list but is not counted, and with its step taken it no longer raises the prize
  // flag.
  EXPECT_EQ(hud->BankItemsCount.Value(), 4);
  EXPECT_FALSE(hud->RetentionPrizeAvailable.Value());
  EXPECT_TRUE(hud->ShowItemsHelper.Value());

  setBank(R"({"b":[{"i":1,"t":1,"c":1},{"i":2,"t":2,"c":1}],"v":true})");
  // A visit does not lower the count, which is still the two goods. It only switches off the
  // helper, which needs both something in the bank and no visit yet.
  EXPECT_EQ(hud->BankItemsCount.Value(), 2);
  EXPECT_FALSE(hud->ShowItemsHelper.Value()) << "visited";
}

TEST_F(HudViewModelTest, SneakTogglesOnceATapAndNotWhileMounted) {
  // The local action finishes at once, which lets the next tap through: a toggle each.
  hud->OnSneakingClick();
  EXPECT_EQ(QueuedSneaks(), 1);
  hud->OnSneakingClick();
  EXPECT_EQ(QueuedSneaks(), 2);
  EXPECT_TRUE(notifications->Queued().empty());

  Edit([](CompositeModel& model) {
    const auto all = model.User().Transports()->All();
    // A failed ASSERT inside a lambda leaves only the lambda. It protects the front() call below,
    // but the test body itself would carry on.
    ASSERT_FALSE(all.empty());
    model.User().Data()->TransportData->MountedTransportId = all.front()->Id;
  });
  // While the player is mounted the tap is answered with a notification in place of a toggle. The
  // queue was empty before, so its single entry belongs to this tap.
  hud->OnSneakingClick();
  ASSERT_EQ(notifications->Queued().size(), 1u);
  EXPECT_NE(dynamic_cast<const CancelActionWhileOnMount*>(notifications->Queued()[0].get()),
            nullptr);
}

TEST_F(HudViewModelTest, MissingInstrumentNamesTheFirstToolOrLogsTheMissingMiningInfo) {
  const auto resource = MiningResource();
  const auto other = NoResource();
  ASSERT_NE(resource, nullptr);
  ASSERT_NE(other, nullptr);
  // The new player starts without a target here, so the failed harvest has nothing to report and
  // must stay silent.
  hud->OnHarvestClickFail();
  EXPECT_TRUE(notifications->Queued().empty()) << "no target";

  Target(resource->Id);
  hud->OnHarvestClickFail();
  ASSERT_EQ(notifications->Queued().size(), 1u);
  const auto* missed =
      dynamic_cast<const MissedInstrumentNotification*>(notifications->Queued()[0].get());
  ASSERT_NE(missed, nullptr);
  // The notice names one tool even if several would do: the key of the first entry in the resource
  // type's Chops.
  EXPECT_EQ(static_cast<int32_t>(missed->ItemTypeId()),
            TypeOf(*resource)->ResourceInfo->MiningInfo->Chops.begin()->first);

  Target(other->Id);
  // Cleared so that both messages looked for below can only come from the click on an object
  // without mining info.
  logs.Clear();
  hud->OnHarvestClickFail();
  // Still the single notice from the resource before: for a type without mining info the click
  // only writes to the log, once as a warning with the type's number and name and once as an
  // error.
  EXPECT_EQ(notifications->Queued().size(), 1u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Missed mining info for sot = [" +
                                std::to_string(static_cast<int32_t>(other->TypeId)) + ":" +
                                ToString(other->TypeId) + "]"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Missed mining info for SOT"));
}

TEST_F(HudViewModelTest, ButtonsOpenTheirForms) {
  // Each form is closed before the next button is pressed. LastOpened looks at the end of the
  // chain, so a form left open could be taken for the next button's result.
  hud->OnCraftClick();
  auto activity = LastOpened<MainActivityFormNavigation>();
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->TabToOpen, MainActivityFormTabs::CraftTab);
  EXPECT_EQ(activity->IndexToOpen, std::nullopt);
  activity->Close();

  hud->OnInventory();
  // Craft and inventory share one navigation type, so the tab is what tells the two buttons apart.
  activity = LastOpened<MainActivityFormNavigation>();
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->TabToOpen, MainActivityFormTabs::InventoryTab);
  activity->Close();

  hud->OnAvatarClick();
  const auto settings = LastOpened<SettingsFormNavigation>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->SelectedTab, SettingsTabs::Effects);
  settings->Close();

  // The bank's opening log goes to the current cluster's segment.
  ConnectSegment();
  hud->OnBankClick();
  const auto bank = LastOpened<BankFormNavigation>();
  ASSERT_NE(bank, nullptr);
  ASSERT_TRUE(bank->Reason().has_value());
  // The reason records where the bank was opened from, and for the HUD's own bank button that is
  // the location.
  EXPECT_EQ(bank->Reason()->BankClick, BankButtonClickFrom::Location);
  bank->Close();
  PumpMainThread();

  logs.Clear();
  hud->OnAutoGathering();
  hud->OnSettingsClick();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "OnAutoGathering()"));
}

TEST_F(HudViewModelTest, WeatherFollowsTheHomeSectorsBuildMode) {
  auto weather = std::make_shared<WeatherViewModel>();
  weather->Enable();
  Frame();
  EXPECT_FALSE(weather->BuildModeEnabled.Value());
  // The two view models are not connected to each other in the test. The click's command changes
  // the sector's build mode in the model, and the weather picks it up from there once the frame
  // has run.
  hud->OnConstruct();
  Frame();
  EXPECT_TRUE(weather->BuildModeEnabled.Value());
}

TEST_F(HudViewModelTest, ANewBackpackIsFollowedFromTheNextRefreshOn) {
  int32_t oldId = 0;
  int32_t newId = 0;
  // The worn backpack gets a storage of its own under a new id.
  Edit([&](CompositeModel& model) {
    auto* inventory = model.User().Inventory();
    const auto backpack = inventory->Backpack();
    // A failure here ends only the lambda. Both ids would then still be 0, and the ASSERT_NE on
    // them after the frames stops the test.
    ASSERT_NE(backpack, nullptr);
    oldId = backpack->Id();
    const auto storage = inventory->Inventory()->NewStorage(backpack->Data().TypeId);
    newId = storage->Id;
    const auto worn = inventory->Equipment()->Items().OneAt(SlotTypeId::Backpack);
    // The worn item refers to its contents by storage id, so changing the id is what makes
    // Backpack() yield another wrapper. The equipment's event is queued afterwards to let the HUD
    // notice the replacement.
    worn->EquipmentInfo->BackpackInfo->StorageId = newId;
    inventory->Equipment()->OnChanged.Enqueue();
  });
  Frame();
  Frame();
  ASSERT_NE(oldId, newId);

  // A change of the weapon's wear reaches the HUD with the new backpack's event.
  Edit([&](CompositeModel& model) {
    auto* inventory = model.User().Inventory();
    const auto weapon = inventory->Equipment()->Items().OneAt(SlotTypeId::Weapon);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon->EquipmentInfo, nullptr);
    // Weapon wear serves as the probe: it is changed without queuing the equipment's event. The
    // new value can reach the HUD only if it listens to the backpack whose event is queued below.
    weapon->EquipmentInfo->Durability = 1;
    const auto backpack = inventory->Backpack();
    ASSERT_NE(backpack, nullptr);
    // Makes sure the event comes from the replaced backpack. With the old one, the test would pass
    // without showing that the HUD had moved its subscription.
    ASSERT_EQ(backpack->Id(), newId);
    backpack->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_DOUBLE_EQ(hud->Durability.Value(), 1);
}

}  // namespace
}  // namespace game
