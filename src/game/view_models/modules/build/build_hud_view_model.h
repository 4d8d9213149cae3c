#pragma once

// The build HUD's panel: the catalogue of walls and floors, the furniture and spawner items
// waiting in the furniture storage, the price of the chosen entry with what the pockets and
// backpack hold of it, an info line saying why the chosen entry cannot be built, the building
// walls and floors need, the hide-walls switch and the close button. A chosen entry becomes the
// build scene's target; the build mode view model then shows, places and builds it.
//
// Threads: main thread only. The cells' click callbacks hold the panel weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/build/build_hud_state.h"
#include "game/view_models/modules/build/build_item_view_model.h"
#include "game/view_models/modules/build/build_mode_settings.h"

namespace game {

class ISpSceneWrapperReadonly;
struct IngredientsTypeInfo;
struct SceneObjectType;

// The colour of the info line.
enum class InfoColor : int32_t { Common = 0, MissingResorces = 1 };

std::string_view ToString(BuildHudState value) noexcept;
std::string_view ToString(InfoColor value) noexcept;

class BuildHudViewModel : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view BuildingRequiredKey =
      "l10n:build-hud/buildings/object-required#label";
  static constexpr std::string_view NoPlaceForBuildingInfoKey =
      "l10n:build-hud/info-text/noplace#message";
  static constexpr std::string_view CantUpgradeBuildingInfoKey =
      "l10n:build-hud/info-text/building-upgrade#message";
  static constexpr std::string_view CantPlaceBuildingInfoKey =
      "l10n:build-hud/info-text/building#message";
  static constexpr std::string_view CantPlaceFurnitureInfoKey =
      "l10n:build-hud/info-text/furniture#message";
  static constexpr std::string_view CantPlaceMaxCountReachedInfoKey =
      "l10n:build-hud/info-text/max-count-reached#message";
  static constexpr std::string_view CantBuildNotEnoughResources =
      "l10n:build-hud/info-text/not-enough-resorces#message";
  static constexpr std::string_view FloorLevelKey = "l10n:build-hud/info-text/floor-level#label";

  core::Collection<BuildItemViewModel> BuildItems;
  core::Collection<BuildItemViewModelWithCraftTime> FurnitureItems;
  core::Collection<RequiredResourcesViewModel> RequiredResources;
  core::IntProperty FurnitureCount;
  core::IntProperty SpawnersCount;
  core::IntProperty AllFurnitureCount;
  core::IntProperty Tab;
  core::StringProperty InfoText;
  core::StringProperty RequirementDescription;
  core::IntProperty InfoTextColorIndex;
  core::BoolProperty ShowNewLabel;
  core::BoolProperty ShowRequiredResources;
  core::BoolProperty CanBuildFacadeParts;
  core::BoolProperty NeedHideWalls;

  VIEW_MODEL(BuildHudViewModel, GameplayRefreshableViewModel, VM_FIELD(BuildItems),
             VM_FIELD(FurnitureItems), VM_FIELD(RequiredResources), VM_FIELD(FurnitureCount),
             VM_FIELD(SpawnersCount), VM_FIELD(AllFurnitureCount), VM_FIELD(Tab),
             VM_FIELD(InfoText), VM_FIELD(RequirementDescription), VM_FIELD(InfoTextColorIndex),
             VM_FIELD(ShowNewLabel), VM_FIELD(ShowRequiredResources), VM_FIELD(CanBuildFacadeParts),
             VM_FIELD(NeedHideWalls), VM_COMMAND(OnBuildingClick), VM_COMMAND(OnFurnitureClick),
             VM_COMMAND(OnSpawnersClick), VM_COMMAND(OnCloseClick), VM_COMMAND(CraftRequiredObject),
             VM_COMMAND(OnHideWallsClick))

  // Raised when the player closes build mode.
  base::MulticastEvent<> OnExit;

  void OnBuildingClick();
  void OnFurnitureClick();
  void OnSpawnersClick();
  void OnCloseClick();
  void CraftRequiredObject();
  void OnHideWallsClick();
  // Every list entry's click: the cell has already selected itself.
  void OnItemSelected(const std::shared_ptr<BuildItemViewModel>& cell);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;

 private:
  // A furniture-storage entry: the scene-object type the item stands for and the item's id.
  struct StorageEntry {
    std::shared_ptr<const SceneObjectType> type;
    int32_t itemId = 0;
  };

  void GetBuildingItemsParams(std::vector<BuildItemParams>& list);
  std::vector<StorageEntry> GetFurniture(const IGameplayModelReadonly& model, bool spawners) const;
  void GetStorageParams(const IGameplayModelReadonly& model, bool spawners,
                        std::vector<BuildItemParams>& list);
  int32_t GetCount(const IGameplayModelReadonly& model, bool spawners) const;
  static BuildHudState GetBuildHudState(const ISpSceneWrapperReadonly& scene);
  std::shared_ptr<BuildItemViewModel> GetSelectedItem() const;
  std::string GetInfoText(const IGameplayModelReadonly& model);
  std::string GetRequiredFloorName(const SceneObjectType& type) const;
  bool CheckEnoughResources(const IGameplayModelReadonly& model,
                            const BuildItemViewModel& cell) const;
  void UpdateRequiredBuilding(const IGameplayModelReadonly& model);
  void UpdateRequiredResources(core::GuardRef<IGameplayModelReadonly> guard,
                               const SceneObjectType* type);
  void UpdateResourceStatus(const IGameplayModelReadonly& model, const SceneObjectType* type,
                            bool upgrade);
  void SetBuildMode(BuildHudState state);
  std::function<void(const std::shared_ptr<BuildItemViewModel>&)> SelectionHandler();
  std::shared_ptr<const SceneObjectType> StaticType(int32_t typeId) const;

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();

  BuildHudState _currentState = BuildHudState::Buildings;
  int32_t _buildModeSettings = static_cast<int32_t>(BuildModeSettings::None);
  int32_t _furnitureCountOld = 0;
  std::optional<SceneObjectTypeId> _requiredObject;
};

}  // namespace game
