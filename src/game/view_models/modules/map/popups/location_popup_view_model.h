#pragma once

// The popup of a tapped map cell: how long the trip takes on foot and at run pace, what the run
// pace costs, what the location offers, and the first thing that stands in the trip's way (a
// building missing in the home sector, an item missing from the inventory, a horse to refill, a
// cleared location, a destination too far). Walk starts the journey; the requirement command
// opens crafting at the missing building. Refreshes when opened and when the transports or the
// rewarded-video data change. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/modules/map/location_info_view_model.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"
#include "game/view_models/modules/map/scene_info_view_model.h"

namespace game {

struct MapDistanceRequirement;
class ISpSceneWrapperReadonly;
struct SceneObjectType;
struct SceneType;

class LocationPopupViewModel final
    : public WindowGameplayRefreshableViewModel<LocationPopupNavigation> {
 public:
  static constexpr std::string_view IsTooFarKey = "l10n:map/popups/location/is-too-far#description";
  static constexpr std::string_view ClearedKey = "l10n:map/popups/location/cleared#description";
  static constexpr std::string_view RequiredRefillHorseKey =
      "l10n:location-popup/transport/horse/refill/required#label";
  static constexpr std::string_view NoticeRefillHorseKey =
      "l10n:location-popup/transport/horse/refill/notice#label";
  static constexpr std::string_view NoticeLocationHorseKey =
      "l10n:location-popup/transport/horse/location/notice#label";
  static constexpr std::string_view HorseNameKey = "l10n:location-popup/transport/horse-name#label";
  static constexpr std::string_view LocationExpiredKey =
      "l10n:error/logic/map/map-event-expired#description";

  enum class RequirementType : int32_t {
    Unavailable = 0,
    RequiredSceneObject = 1,
    RequiredTransport = 2,
    NoticeTransport = 3,
  };

  // What stands in the trip's way, built afresh by each step of the requirement chain.
  struct ObjectRequirement {
    std::optional<InventoryItemTypeId> InventoryId;  // the requirement's icon
    std::optional<std::string> Name;                 // localized text
    RequirementType Type = RequirementType::Unavailable;

    // Some recipe of the static crafting data makes InventoryId without a bench.
    bool CanBeeCrafted(const IStaticDataService& staticData) const;
  };

  core::IntProperty TargetType;
  core::IntProperty TargetKind;
  std::shared_ptr<LocationInfoViewModel> LocationInfo = std::make_shared<LocationInfoViewModel>();
  std::shared_ptr<SceneInfoViewModel> SceneInfo = std::make_shared<SceneInfoViewModel>();
  core::StringProperty TimeWalk;
  core::StringProperty TimeRun;
  core::IntProperty RunEnergyCost;
  core::BoolProperty FitRequirement;
  core::BoolProperty CanMove;
  core::StringProperty ItemName;
  core::StringProperty WarningText;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::BoolProperty HideParams;
  core::BoolProperty HideTransitionToCraft;
  core::BoolProperty ShowAdRewardAvailable;
  core::IntProperty AdRewardEnergyCount;
  core::StringProperty UnavailableDescription;

  VIEW_MODEL(LocationPopupViewModel, WindowGameplayRefreshableViewModel<LocationPopupNavigation>,
             VM_FIELD(TargetType), VM_FIELD(TargetKind), VM_FIELD(LocationInfo),
             VM_FIELD(SceneInfo), VM_FIELD(TimeWalk), VM_FIELD(TimeRun), VM_FIELD(RunEnergyCost),
             VM_FIELD(FitRequirement), VM_FIELD(CanMove), VM_FIELD(ItemName), VM_FIELD(WarningText),
             VM_FIELD(ItemTypeId), VM_FIELD(HideParams), VM_FIELD(HideTransitionToCraft),
             VM_FIELD(ShowAdRewardAvailable), VM_FIELD(AdRewardEnergyCount),
             VM_FIELD(UnavailableDescription), VM_COMMAND(OnWalkClick),
             VM_COMMAND(OnRequirementClick))

  // Warns of an expired event location and stays open; else sets out on foot and closes.
  void OnWalkClick();
  // Opens crafting at the missing building's item and closes.
  void OnRequirementClick();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Seconds at run pace and on foot (with the transport that goes along, up to a whole second),
  // and the run pace's energy price; 0 without a current cell.
  double GetRunTime(core::GuardRef<IGameplayModelReadonly> guard, const Vec2IntRef* curPos) const;
  double GetWalkTime(core::GuardRef<IGameplayModelReadonly> guard, const Vec2IntRef* curPos) const;
  double GetRunCost(core::GuardRef<IGameplayModelReadonly> guard, const Vec2IntRef* curPos) const;

  // The first requirement of the chain for the destination's type; none when nothing stands in
  // the way.
  std::optional<ObjectRequirement> GetRequirement(core::GuardRef<IGameplayModelReadonly> guard,
                                                  const MapDistanceRequirement* distanceRequirement,
                                                  bool movingToOrCurrentHere);
  // The requirement of a building missing in `sector`; none for a stable whose transport type
  // goes along already.
  std::optional<ObjectRequirement> GetRequirement(core::GuardRef<IGameplayModelReadonly> guard,
                                                  const SceneObjectType* requiredSot,
                                                  const ISpSceneWrapperReadonly* sector);
  // The item standing for the building's previous level, if it has one.
  std::optional<int32_t> GetBasicBuildingForCraft(const SceneObjectType& requiredType) const;

  std::optional<ObjectRequirement> PveSceneObjectsRequirement(
      core::GuardRef<IGameplayModelReadonly> guard, const SceneType& type,
      const ISpSceneWrapperReadonly* sector);
  std::optional<ObjectRequirement> PveInventoryItemsRequirement(
      core::GuardRef<IGameplayModelReadonly> guard, const SceneType& type);
  std::optional<ObjectRequirement> DistanceSceneObjectsRequirement(
      core::GuardRef<IGameplayModelReadonly> guard,
      const MapDistanceRequirement* distanceRequirement, const ISpSceneWrapperReadonly* sector);
  std::optional<ObjectRequirement> RefillRequiredRequirement(
      core::GuardRef<IGameplayModelReadonly> guard,
      const MapDistanceRequirement* distanceRequirement);
  std::optional<ObjectRequirement> RefillNoticeRequirement(
      core::GuardRef<IGameplayModelReadonly> guard, const ISpSceneWrapperReadonly* sector);
  std::optional<ObjectRequirement> UnavailableRequirement(
      core::GuardRef<IGameplayModelReadonly> guard,
      const MapDistanceRequirement* distanceRequirement, bool here);
  std::optional<ObjectRequirement> LocationNoticeRequirement(
      core::GuardRef<IGameplayModelReadonly> guard, bool here);

  void WarningAlert(std::string_view descriptionKey);
  static bool NeedShowAd(core::GuardRef<IGameplayModelReadonly>) { return false; }
  static bool GetHideParams(int32_t type) { return type == 501 || type == 502; }
  ObjectRequirement Localized(std::string_view key, RequirementType type);

  Vec2IntRef _posTo;
  std::optional<int32_t> _requiredObjectTypeId;
  std::optional<int32_t> _locId;
  // The walk sent by the last press, until it finishes: a second press sends nothing.
  bool _walking = false;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
