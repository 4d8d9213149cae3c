#pragma once

// The scene-side half of build mode: follows the build scene's mode and target, shows the
// target's preview (skin, wall flag, covered cells, whether it can be built at the chosen place),
// keeps the place and angle where the target would go, and offers the target's actions as
// buttons that become scene and inventory commands. GridViewModel gives the scene's size.
//
// The build scene is the onboarding scene while it is current, else the home sector; the
// subscriptions and the refresh read it, the action handlers and the place checks read the
// current scene.
//
// Threads: main thread only. Handlers take a read guard of their own (or the thread's) and let it
// go before their commands run; callbacks hold the view model weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/map_rect_property.h"
#include "game/view_models/common/vec2_int_property.h"
#include "game/view_models/modules/inventory/ingredient_price.h"
#include "game/view_models/modules/scene_objects/values/scene_object_graphic_skin_info.h"

namespace game {

class ISpSceneWrapperReadonly;
struct SceneObject;
struct SceneObjectType;

// One offered action: its BuildActionType value, its price (none: free), whether the action
// itself is possible, and the press handler.
struct BuildActionParams {
  int32_t Action = 0;
  std::shared_ptr<IngredientsTypeInfo> Price;
  bool CanDoAction = false;
  std::function<void(int32_t)> OnClick;
};

// An action button: enabled when the action is possible and the pockets and backpack can pay
// it; a press runs the action once and disables the button until the next refresh.
class BuildActionViewModel : public RootGameplayRefreshableViewModel,
                             public core::ISettableViewModel<std::shared_ptr<BuildActionParams>> {
 public:
  core::IntProperty Action;
  core::BoolProperty CanBeSelected;
  core::Collection<IngredientPrice> Price;

  VIEW_MODEL(BuildActionViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Action),
             VM_FIELD(CanBeSelected), VM_FIELD(Price), VM_COMMAND(OnClick))

  // Other params than the held ones (by reference) mark the button dirty.
  void Set(const std::shared_ptr<BuildActionParams>& params) override;
  // Nothing while the button is disabled, so a second press before the refresh sends nothing.
  void OnClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::shared_ptr<BuildActionParams> _params;
  std::function<void(int32_t)> _click;
  std::optional<int32_t> _backpackId;
};

class BuildViewModel : public GameplayRefreshableViewModel {
 public:
  enum class BuildActionType : int32_t {
    Build = 0,
    Upgrade = 1,
    Remove = 2,
    Rotate = 3,
    Cancel = 4,
    Move = 5,
    Collect = 6,
  };
  enum class BuildMode : int32_t { Placement = 0, Edit = 1 };

  static std::string_view ToString(BuildActionType value) noexcept;
  static std::string_view ToString(BuildMode value) noexcept;

  static constexpr std::string_view RemoveTitleKey = "l10n:build/popups/remove#title";
  static constexpr std::string_view RemoveDescriptionKey = "l10n:build/popups/remove#description";
  static constexpr std::string_view UpgradeTitleKey = "l10n:build/popups/upgrade#title";
  static constexpr std::string_view UpgradeDescriptionKey = "l10n:build/popups/upgrade#description";
  static constexpr std::string_view RemoveNotEmptyFacadePartKey =
      "l10n:build/popups/remove-warning/building#description";
  static constexpr std::string_view RemoveNotEmptyFurnitureKey =
      "l10n:build/popups/remove-warning/furniture#description";
  static constexpr std::string_view TakeNotEmptyFurnitureKey =
      "l10n:build/popups/take-warning/furniture#description";
  static constexpr std::string_view ImpossibleActionKey =
      "l10n:build/popups/action-warning/impossible-action#description";
  // Objects whose removal or collection is never offered (the alliance window's object).
  static inline const std::vector<int32_t> NotInteractingItems{100003};

  core::Collection<BuildActionViewModel> BuildActions;
  core::BoolProperty IsBuildMode;
  core::Property<SceneObjectGraphicSkinInfo> Skin;
  core::BoolProperty IsWall;
  core::BoolProperty CanBuild;
  core::BoolProperty IsEditingMode;
  core::BoolProperty IsExistingBuilding;
  core::Property<std::shared_ptr<SceneObjectPlace>> PlayerPlace;
  core::Property<std::shared_ptr<SceneObjectPlace>> CurrentPlace;
  MapRectProperty GridRect;
  core::IntProperty Id{-1};

  VIEW_MODEL(BuildViewModel, GameplayRefreshableViewModel, VM_FIELD(BuildActions),
             VM_FIELD(IsBuildMode), VM_FIELD(Skin), VM_FIELD(IsWall), VM_FIELD(CanBuild),
             VM_FIELD(IsEditingMode), VM_FIELD(IsExistingBuilding), VM_FIELD(PlayerPlace),
             VM_FIELD(CurrentPlace), VM_FIELD(GridRect), VM_FIELD(Id), VM_COMMAND(OnChangePlace))

  // The view asks to put the target at `place`; nothing in Edit mode or without a target type.
  void OnChangePlace(const std::shared_ptr<SceneObjectPlace>& place);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  using Handler = std::function<void()>;

  BuildMode GetBuildMode(const SceneObject* target) const;
  bool CheckForEnoughResources(const IGameplayModelReadonly& model) const;
  bool CanPlace(const IGameplayModelReadonly& model, const SceneObjectPlace* place,
                const SceneObjectType& type, const SceneObject* target) const;
  std::shared_ptr<SceneObjectPlace> GetCorrectedPlaceAngle(const IGameplayModelReadonly& model,
                                                           const SceneObjectType& type,
                                                           const SceneObjectPlace* place,
                                                           const SceneObject* target) const;
  std::shared_ptr<SceneObjectPlace> TryGetValidPlace(const IGameplayModelReadonly& model,
                                                     const SceneObjectPlace* requested,
                                                     const SceneObjectType& type,
                                                     const SceneObject* target) const;
  bool GetBuildPossibility(const IGameplayModelReadonly& model, const SceneObjectPlace* place,
                           const SceneObject* target) const;
  std::optional<int32_t> CanPlaceWithAnotherAngle(const IGameplayModelReadonly& model,
                                                  const SceneObjectPlace* place,
                                                  const SceneObjectType& type) const;
  std::vector<std::shared_ptr<BuildActionParams>> GetBuildActionParams(
      const IGameplayModelReadonly& model, BuildMode mode, const SceneObjectType& type,
      const SceneObjectPlace* place);
  // (possible, price) of upgrading the current scene's standing target of the type.
  std::pair<bool, std::shared_ptr<IngredientsTypeInfo>> CanUpgrade(
      const IGameplayModelReadonly& model, const SceneObjectType& type) const;
  std::shared_ptr<BuildActionParams> CreateAction(BuildActionType actionType, Handler handler,
                                                  std::shared_ptr<IngredientsTypeInfo> price,
                                                  bool possible);
  // The cells the type covers at the place in the current scene's grid; all zero without one.
  MapRectStruct CoveredRect(const IGameplayModelReadonly& model, const SceneObjectType& type,
                            const SceneObjectPlace* place) const;
  void ResetBuildState();

  void OnActionClick(BuildActionType actionType, const Handler& handler);
  void CheckBuildPossibility();
  void ResetTarget();
  void BuildTarget();
  void RotateTarget();
  void RemoveTarget();
  void UpgradeTarget();
  void CollectTarget();
  void ChangeMode();
  void OnFacadePartStarting(const std::shared_ptr<const SceneObjectType>& type,
                            const std::shared_ptr<SceneObjectPlace>& place);
  Handler Bound(void (BuildViewModel::*handler)());
  Handler CheckingNotInteractingItems(const SceneObjectType& type, Handler action);
  Handler CheckIsOkAlert(Handler ok, std::string_view titleKey, std::string_view descriptionKey);
  void WarningAlert(std::string_view key);

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();

  std::shared_ptr<SceneObjectPlace> _lastPlace;
  std::optional<BuildMode> _forceMode;
};

// The size of the current scene in cells and its exit offset.
class GridViewModel : public GameplayRefreshableViewModel {
 public:
  Vec2IntProperty GridSize{Vec2Int(1, 1)};
  core::IntProperty ExitOffset;

  VIEW_MODEL(GridViewModel, GameplayRefreshableViewModel, VM_FIELD(GridSize), VM_FIELD(ExitOffset))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
