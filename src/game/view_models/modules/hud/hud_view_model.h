#pragma once

// The data context of the in-game HUD, the overlay over the current location and the world map.
// The HUD view makes one at its first enabling and enables and disables it with itself; its
// thirty children, made in the constructor and enabled and disabled with it, are bound under
// their member names. The root derives the HUD's layout (`Mode`), publishes what the two use
// buttons act on, the equipped weapon's wear, the bank badge and the crystal balance, and runs
// the HUD buttons' commands. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/modules/actor/actor_info_view_model.h"
#include "game/view_models/modules/ad_reward_offer/ads_hud_button_view_model.h"
#include "game/view_models/modules/build/build_hud_view_model.h"
#include "game/view_models/modules/chat/chat_panel_view_model.h"
#include "game/view_models/modules/crafting/recipe_upgrade_indicator_view_model.h"
#include "game/view_models/modules/factions/faction_quest_giver_view_model.h"
#include "game/view_models/modules/hud/belt_hud_button_view_model.h"
#include "game/view_models/modules/hud/hero_indication_view_models.h"
#include "game/view_models/modules/hud/hud_feature_buttons.h"
#include "game/view_models/modules/hud/interaction_progress_view_models.h"
#include "game/view_models/modules/hud/panels/alliance_panel_view_model.h"
#include "game/view_models/modules/hud/panels/factions_hud_button_view_model.h"
#include "game/view_models/modules/hud/recommended_activities_view_model.h"
#include "game/view_models/modules/hud/target_hud_view_models.h"
#include "game/view_models/modules/map/map_hud_view_model.h"
#include "game/view_models/modules/notifications/game/notifications_view_model.h"
#include "game/view_models/modules/notifications/game_reports/reports_view_model.h"
#include "game/view_models/modules/raids/raid_time_view_model.h"
#include "game/view_models/modules/ratings/ratings_button_view_model.h"
#include "game/view_models/modules/transports/mount_hud_view_model.h"

namespace game {

struct HarvestTarget;
struct SceneObjectType;

// The HUD's layout. There is no 2.
enum class HudMode : int32_t {
  Hide = -1,  // no HUD; the HUD root never sets it
  Main = 0,   // the location's
  Build = 1,  // build mode's
  Map = 3,    // the world map's
};

class HudViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // Pulls its services and reads the challenges' server settings once.
  HudViewModel();
  ~HudViewModel() override;

  std::shared_ptr<NotificationsViewModel> Notifications =
      std::make_shared<NotificationsViewModel>();
  std::shared_ptr<ActorInfoViewModel> ActorInfo = std::make_shared<ActorInfoViewModel>();
  std::shared_ptr<RaidTimeViewModel> RaidTime = std::make_shared<RaidTimeViewModel>();
  std::shared_ptr<FactionQuestGiverViewModel> FactionQuestGiver =
      std::make_shared<FactionQuestGiverViewModel>();
  std::shared_ptr<AttackTargetHudViewModel> TargetHud =
      std::make_shared<AttackTargetHudViewModel>();
  std::shared_ptr<BuildingTargetHudViewModel> BuildingTargetHud =
      std::make_shared<BuildingTargetHudViewModel>();
  std::shared_ptr<game::BuildHudViewModel> BuildHudViewModel =
      std::make_shared<game::BuildHudViewModel>();
  std::shared_ptr<game::MapHudViewModel> MapHudViewModel =
      std::make_shared<game::MapHudViewModel>();
  std::shared_ptr<game::NewsHudViewModel> NewsHudViewModel =
      std::make_shared<game::NewsHudViewModel>();
  std::shared_ptr<MountHudViewModel> MountHud = std::make_shared<MountHudViewModel>();
  std::shared_ptr<BedInteractionViewModel> BedInteraction =
      std::make_shared<BedInteractionViewModel>();
  std::shared_ptr<SecondaryBedInteractionViewModel> SecondaryBedInteraction =
      std::make_shared<SecondaryBedInteractionViewModel>();
  // Of the primary harvest target.
  std::shared_ptr<TreasureOpeningViewModel> OpeningTreasureViewModel =
      std::make_shared<TreasureOpeningViewModel>();
  // Of the secondary harvest target.
  std::shared_ptr<TreasureOpeningViewModel> OpeningSecondaryTreasureViewModel =
      std::make_shared<TreasureOpeningViewModel>();
  std::shared_ptr<HeroIndicationViewModel> HeroParamsIndication =
      std::make_shared<HeroIndicationViewModel>();
  std::shared_ptr<HeroArmorIndicationViewModel> HeroArmorIndication =
      std::make_shared<HeroArmorIndicationViewModel>();
  std::shared_ptr<QuestsProgramHudButtonViewModel> QuestsProgramButton =
      std::make_shared<QuestsProgramHudButtonViewModel>();
  std::shared_ptr<RatingsButtonViewModel> RatingsButton =
      std::make_shared<RatingsButtonViewModel>();
  std::shared_ptr<StarterPackHudButtonViewModel> StarterPackButton =
      std::make_shared<StarterPackHudButtonViewModel>();
  std::shared_ptr<MapEventsHudButtonViewModel> MapEventsHudButton =
      std::make_shared<MapEventsHudButtonViewModel>();
  std::shared_ptr<BeltHudButtonViewModel> BeltButton = std::make_shared<BeltHudButtonViewModel>();
  std::shared_ptr<AlliancePanelViewModel> AllianceButton =
      std::make_shared<AlliancePanelViewModel>();
  std::shared_ptr<FactionsHudButtonViewModel> FactionButton =
      std::make_shared<FactionsHudButtonViewModel>();
  std::shared_ptr<AdsHudButtonViewModel> SessionChestsButton =
      std::make_shared<AdsHudButtonViewModel>();
  std::shared_ptr<AdsHudButtonViewModel> AdsButton = std::make_shared<AdsHudButtonViewModel>();
  std::shared_ptr<ChatPanelViewModel> ChatPanel = std::make_shared<ChatPanelViewModel>();
  std::shared_ptr<RecipeUpgradeIndicatorViewModel> RecipeStatus =
      std::make_shared<RecipeUpgradeIndicatorViewModel>();
  std::shared_ptr<RecommendedActivitiesViewModel> RecommendedActivities =
      std::make_shared<RecommendedActivitiesViewModel>();
  std::shared_ptr<ReportsViewModel> Reports = std::make_shared<ReportsViewModel>();
  std::shared_ptr<EffectsHudViewModel> Effects = std::make_shared<EffectsHudViewModel>();

  // The primary and the secondary harvest target and their objects' type ids (none while the
  // object is not in the current scene).
  core::Property<std::optional<int32_t>> HarvestTargetId;
  core::Property<std::optional<int32_t>> HarvestTypeId;
  core::Property<std::optional<int32_t>> SecondaryHarvestTargetId;
  core::Property<std::optional<int32_t>> SecondaryHarvestTypeId;
  core::BoolProperty RequiredMiningInstrumentExist;
  core::BoolProperty ChallengesAvaliable;
  // The player-given name of the target when it is a chest, else empty.
  core::StringProperty ChestName;
  core::StringProperty SecondaryChestName;
  // The equipped weapon's item type (Empty without one) and its wear, 0 without one.
  std::shared_ptr<InventoryItemViewModel> WeaponId = std::make_shared<InventoryItemViewModel>();
  core::DoubleProperty Durability;
  core::DoubleProperty MaxDurability;
  core::IntProperty BankItemsCount;
  core::BoolProperty ShowItemsHelper;
  core::StringProperty GoldMoney;
  core::BoolProperty RetentionPrizeAvailable;
  core::BoolProperty IsUserInOwnSector;
  core::BoolProperty NeedHidePrimaryUseButton;
  core::BoolProperty CanShowSecondaryUseButton;
  // The HudMode as a number.
  core::IntProperty Mode;

  VIEW_MODEL(HudViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Notifications),
             VM_FIELD(ActorInfo), VM_FIELD(RaidTime), VM_FIELD(FactionQuestGiver),
             VM_FIELD(TargetHud), VM_FIELD(BuildingTargetHud), VM_FIELD(BuildHudViewModel),
             VM_FIELD(MapHudViewModel), VM_FIELD(NewsHudViewModel), VM_FIELD(MountHud),
             VM_FIELD(BedInteraction), VM_FIELD(SecondaryBedInteraction),
             VM_FIELD(OpeningTreasureViewModel), VM_FIELD(OpeningSecondaryTreasureViewModel),
             VM_FIELD(HeroParamsIndication), VM_FIELD(HeroArmorIndication),
             VM_FIELD(QuestsProgramButton), VM_FIELD(RatingsButton), VM_FIELD(StarterPackButton),
             VM_FIELD(MapEventsHudButton), VM_FIELD(BeltButton), VM_FIELD(AllianceButton),
             VM_FIELD(FactionButton), VM_FIELD(SessionChestsButton), VM_FIELD(AdsButton),
             VM_FIELD(ChatPanel), VM_FIELD(RecipeStatus), VM_FIELD(RecommendedActivities),
             VM_FIELD(Reports), VM_FIELD(Effects), VM_FIELD(HarvestTargetId),
             VM_FIELD(HarvestTypeId), VM_FIELD(SecondaryHarvestTargetId),
             VM_FIELD(SecondaryHarvestTypeId), VM_FIELD(RequiredMiningInstrumentExist),
             VM_FIELD(ChallengesAvaliable), VM_FIELD(ChestName), VM_FIELD(SecondaryChestName),
             VM_FIELD(WeaponId), VM_FIELD(Durability), VM_FIELD(MaxDurability),
             VM_FIELD(BankItemsCount), VM_FIELD(ShowItemsHelper), VM_FIELD(GoldMoney),
             VM_FIELD(RetentionPrizeAvailable), VM_FIELD(IsUserInOwnSector),
             VM_FIELD(NeedHidePrimaryUseButton), VM_FIELD(CanShowSecondaryUseButton),
             VM_FIELD(Mode), VM_COMMAND(OnConstruct), VM_COMMAND(OnBankClick),
             VM_COMMAND(OnCraftClick), VM_COMMAND(OnInventory), VM_COMMAND(OnAvatarClick),
             VM_COMMAND(OnSettingsClick), VM_COMMAND(OnAutoGathering), VM_COMMAND(OnSneakingClick),
             VM_COMMAND(OnHarvestClickFail))

  // Enters build mode, in the home sector or the onboarding scene only.
  void OnConstruct();
  void OnBankClick();
  void OnCraftClick();
  void OnInventory();
  void OnAvatarClick();
  void OnSettingsClick();
  void OnAutoGathering();
  // Toggles sneaking, one toggle at a time; refused while mounted.
  void OnSneakingClick();
  // Tells the player which instrument the primary target needs.
  void OnHarvestClickFail();

  // Whether the primary use button gives way to the secondary one. `secondaryType` is the
  // secondary target's object's static type, null when unknown.
  static bool NeedHidePrimary(const HarvestTarget& primary, const HarvestTarget& secondary,
                              const SceneObjectType* secondaryType);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // The HUD follows model events only.
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override { (void)guard; }
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  HudMode GetMode(const IGameplayModelReadonly& model) const;
  void ChangeMode(HudMode mode);
  void RefreshHarvestTargets(const IGameplayModelReadonly& model);
  void RefreshWeapon(const IGameplayModelReadonly& model);
  void RefreshBank(const IGameplayModelReadonly& model);

  std::optional<int32_t> _backpackId;
  HudMode _lastMode = HudMode::Main;
  bool _sneakInProgress = false;
  base::EventSubscription<> _buildHudExit;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  std::shared_ptr<const ChallengesSettings> _challengesSettings;
};

}  // namespace game
