/*
 * Drives build mode from the scene's build target. Refresh derives the mode, the place, the
 * covered rectangle and the action buttons; a pressed button passes through OnActionClick to a
 * handler, which changes the target, the place or the mode and so leads to the next Refresh. Two
 * fields carry state between refreshes: _forceMode overrides the mode the target implies, and
 * _lastPlace is the place the next placement starts from. Handlers read the model inside an inner
 * block and execute commands after it closes, when their read guard is gone. Smaller view models
 * serve the single action button and the grid's size.
 */
#include "game/view_models/modules/build/build_view_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "base/format.h"
#include "core/models/commands/cmd_interfaces.h"
#include "core/models/commands/error_handle_policy.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/inventory/commands/collect_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/place_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/commands/build_facade_part_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/move_furniture_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/remove_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"
#include "game/models/gameplay/modules/scenes/grid/scene_grid_read_only.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/build/build_reads.h"
#include "game/view_models/modules/inventory/carried_storages.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& BuildLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BuildViewModel");
  return log;
}

// May be null, unlike CurrentSceneRequired, and is for callers that can go on without a scene.
// BuildScene differs from both: it picks the home sector unless the wizard scene is current.
const ISpSceneWrapperReadonly* BuildCurrentScene(const IGameplayModelReadonly& model) {
  const auto* scenes = PlayerScenes(model);
  return scenes ? scenes->Current() : nullptr;
}

// Dereferences the player's scenes without a check, so callers must already know that there is a
// player with a current scene.
const ISpSceneWrapperReadonly& CurrentSceneRequired(const IGameplayModelReadonly& model) {
  return model.User().Scenes()->CurrentRequired();
}

// IsFacadePart comes first because BuildingInfo is dereferenced without a test of its own.
bool IsWallType(const SceneObjectType& type) {
  return type.IsFacadePart() && type.BuildingInfo->FacadePartInfo &&
         type.BuildingInfo->FacadePartInfo->IsWall();
}

bool IsFloorType(const SceneObjectType& type) {
  return type.IsFacadePart() && type.BuildingInfo->FacadePartInfo &&
         type.BuildingInfo->FacadePartInfo->IsFloor();
}

std::shared_ptr<IngredientsTypeInfo> BuildPrice(const SceneObjectType& type) {
  return type.SaleableInfo ? type.SaleableInfo->IngredientsInfo : nullptr;
}

// Compares positions only and ignores the angle, so an object turned on its own spot still counts
// as being there. A missing place or position never matches, not even another missing one.
bool SamePosition(const SceneObjectPlace* a, const SceneObjectPlace* b) {
  return a != nullptr && b != nullptr && a->Position && b->Position &&
         a->Position->Equals(b->Position.get());
}

// Places are mutable and shared by pointer. Cloning keeps an edit, such as the new angle in
// RotateTarget, from reaching the scene's object or a value already published in a property.
std::shared_ptr<SceneObjectPlace> Copy(const SceneObjectPlace* place) {
  return place ? place->Clone() : nullptr;
}

template <class TCmd>
void ExecuteSilent(const std::shared_ptr<TCmd>& cmd) {
  // The policy has to be in place before Execute, which may already fail.
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->Execute();
}

}  // namespace

// ---- BuildActionViewModel ----

void BuildActionViewModel::Set(const std::shared_ptr<BuildActionParams>& params) {
  // Pointers are compared, not contents. BuildViewModel makes new records at each rebuild of the
  // list, so even an action with equal contents is refreshed.
  if (params != _params) MarkAsDirty();
  _params = params;
  _click = params ? params->OnClick : nullptr;
}

void BuildActionViewModel::OnClick() {
  if (!CanBeSelected.Value()) return;
  if (_click) {
    // Running the handler may replace this action's record and with it _click, so a copy is
    // called.
    const auto click = _click;
    click(Action.Value());
  }
  // Blocks a second press until Refresh works the flag out again. Handlers that end without
  // changing the model therefore have to mark the owner dirty, or the button would stay off.
  CanBeSelected.Set(false);
}

void BuildActionViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                     core::GuardRef<IGameplayModelReadonly> guard) {
  _backpackId.reset();
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr) {
    _backpackId = EnableOnCarriedStorages(subscriber, *inventory);
  }
}

void BuildActionViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  // After a change of backpack the old subscription would miss changes in the new one.
  if (WornBackpackId(inventory) != _backpackId) MarkAsDirtyAndResubscribe();
  if (!_params) return;
  Action.Set(_params->Action);
  const auto& price = _params->Price;
  // A missing price and an empty ingredient list both mean free. A free action skips the payment
  // test, which would fail without an inventory.
  const bool priced = price && price->Ingredients && !price->Ingredients->empty();
  CanBeSelected.Set(_params->CanDoAction && (!priced || CanPayFromCarried(model, *price)));
  static const std::vector<IngredientTypeInfo> kNone;
  core::CollectionSetterExtensions::Set(Price, priced ? *price->Ingredients : kNone);
}

// ---- BuildViewModel ----

std::string_view BuildViewModel::ToString(BuildActionType value) noexcept {
  switch (value) {
    case BuildActionType::Build:
      return "Build";
    case BuildActionType::Upgrade:
      return "Upgrade";
    case BuildActionType::Remove:
      return "Remove";
    case BuildActionType::Rotate:
      return "Rotate";
    case BuildActionType::Cancel:
      return "Cancel";
    case BuildActionType::Move:
      return "Move";
    case BuildActionType::Collect:
      return "Collect";
  }
  return "Unknown";
}

std::string_view BuildViewModel::ToString(BuildMode value) noexcept {
  return value == BuildMode::Edit ? "Edit" : "Placement";
}

void BuildViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                               core::GuardRef<IGameplayModelReadonly> guard) {
  if (const auto* scene = BuildScene(*guard.Model())) {
    subscriber.Enable(scene->OnBuildTargetChanged());
    subscriber.Enable(scene->OnChanged());
  }
}

void BuildViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scene = BuildScene(model);
  if (!scene) {
    BuildLog().Error("sector is null");
    return;
  }
  const bool buildMode = scene->IsBuildMode();
  const auto target = scene->GetBuildTarget();
  const auto type = scene->GetBuildTargetType();
  const std::optional<int32_t> targetId = scene->BuildTargetId();
  // Id still holds the target of the previous refresh here. If Move forced placement for object 7
  // and the target is now 9, the forced mode is dropped and 9 opens in Edit. Leaving build mode or
  // losing the object drops it as well.
  if (!buildMode || !target || !targetId || *targetId != Id.Value()) _forceMode.reset();
  const BuildMode mode = GetBuildMode(target.get());
  // The action list's build check reads the editing flag: it is this refresh's mode, so that a
  // mode switched by Move or Build offers its buttons at once.
  IsEditingMode.Set(mode == BuildMode::Edit);

  // Editing an existing object needs no resources. In placement, a price the player cannot pay
  // clears the whole build state, including the remembered place.
  if (type && (mode == BuildMode::Edit || CheckForEnoughResources(model))) {
    Skin.Set(SceneObjectGraphicSkinInfo(static_cast<int32_t>(type->Id), 0));
    IsWall.Set(IsWallType(*type));
    std::shared_ptr<SceneObjectPlace> place;
    // In Edit the object's own place is shown and remembered, so that a later switch to placement
    // starts from that spot.
    if (target && mode == BuildMode::Edit) {
      place = Copy(target->Place.get());
      _lastPlace = Copy(place.get());
    } else if (_lastPlace) {
      // The remembered place is checked again on each refresh because the scene may have changed
      // around it. With nothing remembered the place stays null until the view sends one through
      // OnChangePlace.
      place = TryGetValidPlace(model, _lastPlace.get(), *type, target.get());
    }
    // Replaced only now, since TryGetValidPlace falls back on the former value.
    CurrentPlace.Set(place);
    core::CollectionSetterExtensions::Set(BuildActions,
                                          GetBuildActionParams(model, mode, *type, place.get()));
    GridRect.Set(CoveredRect(model, *type, place.get()));
  } else {
    ResetBuildState();
  }
  IsBuildMode.Set(buildMode);
  IsExistingBuilding.Set(target != nullptr);
  IsEditingMode.Set(mode == BuildMode::Edit);
  // Needs CurrentPlace and IsEditingMode from this same refresh, so it has to follow both.
  CanBuild.Set(GetBuildPossibility(model, CurrentPlace.Value().get(), target.get()));
  // Written after the forced-mode check, which compares against the previous id; -1 stands for no
  // target.
  Id.Set(targetId.value_or(-1));
}

// Forgets the remembered place too, so the next target does not inherit the position of this one.
void BuildViewModel::ResetBuildState() {
  Skin.Set(SceneObjectGraphicSkinInfo());
  IsWall.Set(false);
  BuildActions.Clear();
  CurrentPlace.Set(nullptr);
  GridRect.Set(MapRectStruct());
  _lastPlace.reset();
}

// A forced mode wins over the target. That is how an existing object can be in Placement while it
// is moved, although a target alone means Edit.
BuildViewModel::BuildMode BuildViewModel::GetBuildMode(const SceneObject* target) const {
  if (_forceMode) return *_forceMode;
  return target ? BuildMode::Edit : BuildMode::Placement;
}

// A missing type or price counts as affordable, so only a real price can hide the placement state.
bool BuildViewModel::CheckForEnoughResources(const IGameplayModelReadonly& model) const {
  const auto type = CurrentSceneRequired(model).GetBuildTargetType();
  const auto price = type ? BuildPrice(*type) : nullptr;
  if (!price) return true;
  return CanPayFromCarried(model, *price);
}

bool BuildViewModel::CanPlace(const IGameplayModelReadonly& model, const SceneObjectPlace* place,
                              const SceneObjectType& type, const SceneObject* target) const {
  if (!place) return false;
  const auto& scene = CurrentSceneRequired(model);
  if (target && target->Place) {
    // The validation reports a reason when the move is not allowed, hence the negation. An
    // existing object is checked as a move from its present place, a new one as a fresh placement.
    return !scene.ValidateMovement(type, *target->Place, place->X(), place->Y(), place->Angle);
  }
  return scene.CanPlace(type, place->X(), place->Y(), place->Angle);
}

// Keeps the requested coordinates and changes only the angle. Null means that no angle the scene
// offers fits there.
std::shared_ptr<SceneObjectPlace> BuildViewModel::GetCorrectedPlaceAngle(
    const IGameplayModelReadonly& model, const SceneObjectType& type, const SceneObjectPlace* place,
    const SceneObject* target) const {
  if (!place) return nullptr;
  if (CanPlace(model, place, type, target)) return Copy(place);
  const auto& scene = CurrentSceneRequired(model);
  const std::optional<int32_t> angle =
      target && target->Place ? scene.GetMoveAngle(type, *target->Place, place->X(), place->Y())
                              : scene.GetPlaceAngle(type, place->X(), place->Y());
  if (!angle) return nullptr;
  return SceneObjectPlace::Create(place->X(), place->Y(), *angle);
}

// Tries candidates from closest to the request to furthest: the target's own position, the request
// as given, the same cell at another angle, the place shown now, and finally the nearest place the
// scene finds. If (4, 5) is blocked at angle 0 but the scene offers 90, the result is (4, 5) at
// 90. A null request skips to the last two.
std::shared_ptr<SceneObjectPlace> BuildViewModel::TryGetValidPlace(
    const IGameplayModelReadonly& model, const SceneObjectPlace* requested,
    const SceneObjectType& type, const SceneObject* target) const {
  // The target's own position is accepted without asking the scene, whatever the requested angle.
  if (target && requested && SamePosition(requested, target->Place.get())) return Copy(requested);
  if (CanPlace(model, requested, type, target)) return Copy(requested);
  if (auto corrected = GetCorrectedPlaceAngle(model, type, requested, target)) return corrected;
  const auto& current = CurrentPlace.Value();
  if (current && CanPlace(model, current.get(), type, target)) return Copy(current.get());
  return CurrentSceneRequired(model).GetNearestPlaceForBuild(type, requested);
}

bool BuildViewModel::GetBuildPossibility(const IGameplayModelReadonly& model,
                                         const SceneObjectPlace* place,
                                         const SceneObject* target) const {
  // Reads the published flag and not the mode itself, so callers must have set IsEditingMode
  // first. Nothing can be built while editing.
  if (IsEditingMode.Value() || !place) return false;
  // Leaving an object where it stands is possible and costs nothing, so the later checks are
  // skipped.
  if (target && SamePosition(place, target->Place.get())) return true;
  const auto* scene = BuildCurrentScene(model);
  if (!scene) return false;
  const auto type = scene->GetBuildTargetType();
  if (!type) return true;
  // Without the hero's place nothing can be told about the hero's cell: no build.
  const auto& hero = PlayerPlace.Value();
  if (!hero) return false;
  // Walls and floors are exempt from the hero check; anything else may not cover the cell the hero
  // stands on.
  if (!type->IsFacadePart()) {
    const SceneGridReadOnly covered = scene->Grid().SubGrid(*type, *place);
    // Adding a half before truncation gives the nearest cell for coordinates that are not
    // negative: 3.6 becomes 4.1 and then 4, while 3.4 becomes 3.9 and then 3.
    const int32_t heroX = TruncateToInt32(hero->X() + 0.5);
    const int32_t heroY = TruncateToInt32(hero->Y() + 0.5);
    if (covered.Contains(heroX, heroY)) return false;
  }
  // The placement and price checks below apply only to types with sale data; the others are
  // decided here.
  if (!type->SaleableInfo) return true;
  if (!CanPlace(model, place, *type, target)) return false;
  const auto price = type->SaleableInfo->IngredientsInfo;
  if (!price) return true;
  return CanPayFromCarried(model, *price);
}

// Returns the first quarter turn after the present angle that fits, or nothing when none does.
// RotateTarget asks the same question, so the button's state and the turn it makes follow one
// rule.
std::optional<int32_t> BuildViewModel::CanPlaceWithAnotherAngle(const IGameplayModelReadonly& model,
                                                                const SceneObjectPlace* place,
                                                                const SceneObjectType& type) const {
  if (!place) return std::nullopt;
  const auto target = CurrentSceneRequired(model).GetBuildTarget();
  const int64_t angle = TruncateToInt32(place->Angle);
  for (const int64_t step : {90, 180, 270}) {
    // The double remainder brings negative angles into 0 to 359: from 270 the first step gives 0,
    // and from -200 it gives -110 and then 250. The 64-bit sum cannot overflow.
    const auto next = static_cast<int32_t>(((angle + step) % 360 + 360) % 360);
    const auto turned = SceneObjectPlace::Create(place->X(), place->Y(), next);
    if (CanPlace(model, turned.get(), type, target.get())) return next;
  }
  return std::nullopt;
}

// Builds the buttons in display order, with Cancel first in both modes. An action that does not
// apply to the type is left out; one that applies but is impossible at present is listed with its
// flag off.
std::vector<std::shared_ptr<BuildActionParams>> BuildViewModel::GetBuildActionParams(
    const IGameplayModelReadonly& model, BuildMode mode, const SceneObjectType& type,
    const SceneObjectPlace* place) {
  std::vector<std::shared_ptr<BuildActionParams>> actions;
  actions.push_back(
      CreateAction(BuildActionType::Cancel, Bound(&BuildViewModel::ResetTarget), nullptr, true));
  if (mode == BuildMode::Placement) {
    const auto* scenes = PlayerScenes(model);
    const auto* sector = scenes ? scenes->Sector() : nullptr;
    const auto sectorTarget = sector ? sector->GetBuildTarget() : nullptr;
    // The price goes along with the action so that its cell can show it and test payment again
    // when the carried storages change.
    actions.push_back(CreateAction(BuildActionType::Build, Bound(&BuildViewModel::BuildTarget),
                                   BuildPrice(type),
                                   GetBuildPossibility(model, place, sectorTarget.get())));
    // Floors get no Rotate button.
    if (type.IsFurniture() || IsWallType(type)) {
      actions.push_back(CreateAction(BuildActionType::Rotate, Bound(&BuildViewModel::RotateTarget),
                                     nullptr,
                                     CanPlaceWithAnotherAngle(model, place, type).has_value()));
    }
  } else if (mode == BuildMode::Edit) {
    // The check for listed types wraps the confirmation, so those types get the warning at once
    // and the player is not asked to confirm something that cannot happen.
    if (CurrentSceneRequired(model).BuildTargetId() && type.CanBeRemoved) {
      actions.push_back(CreateAction(
          BuildActionType::Remove,
          CheckingNotInteractingItems(type, CheckIsOkAlert(Bound(&BuildViewModel::RemoveTarget),
                                                           RemoveTitleKey, RemoveDescriptionKey)),
          nullptr, true));
    }
    // Upgrading from here is for walls and floors that have a next type; furniture never gets this
    // button.
    if (type.NextTypeId && type.IsFacadePart()) {
      auto [possible, price] = CanUpgrade(model, type);
      actions.push_back(CreateAction(BuildActionType::Upgrade,
                                     CheckIsOkAlert(Bound(&BuildViewModel::UpgradeTarget),
                                                    UpgradeTitleKey, UpgradeDescriptionKey),
                                     std::move(price), possible));
    }
    // Unlike removal, collecting runs without a confirmation.
    if (type.IsFurniture() && type.CanBeRemoved) {
      actions.push_back(CreateAction(
          BuildActionType::Collect,
          CheckingNotInteractingItems(type, Bound(&BuildViewModel::CollectTarget)), nullptr, true));
    }
    // Move executes no command by itself: it switches the mode, and the Build button offered in
    // placement then carries out the move.
    if (type.IsFurniture()) {
      actions.push_back(
          CreateAction(BuildActionType::Move, Bound(&BuildViewModel::ChangeMode), nullptr, true));
    }
  }
  return actions;
}

// The price is returned even when the upgrade is impossible, so the button can still show it. A
// missing next type or price rules the upgrade out before the scene is asked.
std::pair<bool, std::shared_ptr<IngredientsTypeInfo>> BuildViewModel::CanUpgrade(
    const IGameplayModelReadonly& model, const SceneObjectType& type) const {
  const auto& saleable = type.SaleableInfo;
  std::shared_ptr<IngredientsTypeInfo> price =
      saleable && saleable->UpgradeInfo ? saleable->UpgradeInfo->IngredientsInfo : nullptr;
  if (!type.NextTypeId || !price) return {false, price};
  const auto& scene = CurrentSceneRequired(model);
  const auto target = scene.GetBuildTarget();
  // Both validations report a failure, so both must come back empty. Payment from the carried
  // storages is tested separately by the action's cell.
  const bool possible =
      target && !scene.ValidateUpgrade(*target) && !scene.ValidateUpgradeWithItems(*target);
  return {possible, price};
}

std::shared_ptr<BuildActionParams> BuildViewModel::CreateAction(
    BuildActionType actionType, Handler handler, std::shared_ptr<IngredientsTypeInfo> price,
    bool possible) {
  auto params = std::make_shared<BuildActionParams>();
  params->Action = static_cast<int32_t>(actionType);
  params->Price = std::move(price);
  params->CanDoAction = possible;
  // This view model holds the actions, so a strong capture would keep it alive through its own
  // list. The integer argument is ignored because the action type is already captured.
  params->OnClick = [weak = WeakFrom(this), actionType, handler = std::move(handler)](int32_t) {
    if (const auto self = weak.lock()) self->OnActionClick(actionType, handler);
  };
  return params;
}

// The bounds are passed as start and end on each axis: X 3 with width 2 gives 3 and 5. The end is
// summed in 64 bits and capped, so a grid at the edge of the range does not wrap. Without a scene
// or place the rectangle is a default one.
MapRectStruct BuildViewModel::CoveredRect(const IGameplayModelReadonly& model,
                                          const SceneObjectType& type,
                                          const SceneObjectPlace* place) const {
  const auto* scene = BuildCurrentScene(model);
  if (!scene || !place) return MapRectStruct();
  const SceneGridReadOnly covered = scene->Grid().SubGrid(type, *place);
  return MapRectStruct(covered.X(), SaturatingToInt32(int64_t{covered.X()} + covered.Width()),
                       covered.Y(), SaturatingToInt32(int64_t{covered.Y()} + covered.Height()));
}

// Turns a method into a handler that does nothing once the view model is gone.
BuildViewModel::Handler BuildViewModel::Bound(void (BuildViewModel::*handler)()) {
  return [weak = WeakFrom(this), handler] {
    if (const auto self = weak.lock()) ((*self).*handler)();
  };
}

BuildViewModel::Handler BuildViewModel::CheckingNotInteractingItems(const SceneObjectType& type,
                                                                    Handler action) {
  const bool notInteracting = std::find(NotInteractingItems.begin(), NotInteractingItems.end(),
                                        static_cast<int32_t>(type.Id)) != NotInteractingItems.end();
  // For a listed type the action is discarded and never runs; the returned handler only warns.
  if (!notInteracting) return action;
  return [weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) {
      self->WarningAlert(ImpossibleActionKey);
      // Nothing in the model has changed, so this asks for the refresh that can make the pressed
      // button selectable again.
      self->MarkAsDirty();
    }
  };
}

// Defers the action until the player presses Ok. The keys are held as views until the popup is
// built, so they must refer to storage that outlives the handler, such as static constants.
BuildViewModel::Handler BuildViewModel::CheckIsOkAlert(Handler ok, std::string_view titleKey,
                                                       std::string_view descriptionKey) {
  return [weak = WeakFrom(this), ok = std::move(ok), titleKey, descriptionKey] {
    const auto self = weak.lock();
    if (!self) return;
    auto alert = std::make_shared<AlertPopupNavigation>();
    alert->Buttons = DialogButton::Ok | DialogButton::Cancel;
    alert->Title = self->_localization->Localize(titleKey);
    alert->Description = self->_localization->Localize(descriptionKey);
    alert->When(DialogButton::Ok, ok);
    // The button was switched off by the press that opened the popup. Refreshing on close lets it
    // be used again when the player declines.
    alert->IfClose([weak](AlertPopupNavigation&) {
      if (const auto owner = weak.lock()) owner->MarkAsDirty();
    });
    alert->Open();
  };
}

void BuildViewModel::WarningAlert(std::string_view key) {
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Buttons = DialogButton::Ok;
  alert->Description = _localization->Localize(key);
  alert->Open();
}

// The place is logged before the handler runs, since the handler may change or clear it. For a
// confirmed action the handler only opens the popup, so the check afterwards runs before the
// player has answered.
void BuildViewModel::OnActionClick(BuildActionType actionType, const Handler& handler) {
  if (const auto& place = CurrentPlace.Value()) {
    BuildLog().DebugFormat("OnAction({0}); pos:{1}; angle:{2}", ToString(actionType),
                           base::Format("({0}, {1})", place->X(), place->Y()), place->Angle);
  }
  if (handler) handler();
  CheckBuildPossibility();
}

// Updates CanBuild right after an action instead of leaving it stale until the next refresh. While
// editing the answer is false without reading the model.
void BuildViewModel::CheckBuildPossibility() {
  if (IsEditingMode.Value()) {
    CanBuild.Set(false);
    return;
  }
  const auto guard = _guardService->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  const auto* scene = model ? BuildCurrentScene(*model) : nullptr;
  if (!scene) return;
  const auto target = scene->GetBuildTarget();
  CanBuild.Set(GetBuildPossibility(*model, CurrentPlace.Value().get(), target.get()));
}

// Clears the scene's target with a command that reports no errors to the player. The refresh
// depends on the command's success, but the forced mode is dropped in either case.
void BuildViewModel::ResetTarget() {
  auto cmd = std::make_shared<SetBuildTargetCmd>(std::nullopt, false, false);
  cmd->IfOk([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->MarkAsDirty();
  });
  ExecuteSilent(cmd);
  _forceMode.reset();
}

// Chooses the command by what the target is: an object in the scene is moved, a stored item is
// placed, and a bare type is built as a facade part. The command is only prepared under the read
// guard and executed after it.
void BuildViewModel::BuildTarget() {
  std::shared_ptr<core::ILogicCmd<>> cmd;
  bool itemTarget = false;
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto& scene = CurrentSceneRequired(model);
    const std::optional<int32_t> targetId = scene.BuildTargetId();
    if (!targetId) {
      BuildLog().Error("BuildTargetId not set");
      return;
    }
    const auto target = scene.GetBuildTarget();
    const auto type = scene.GetBuildTargetType();
    itemTarget = scene.IsItemBuildTarget();
    const auto* inventory = scene.Inventory();
    const auto furniture = inventory ? inventory->Storage(StorageTypeId::Furniture) : nullptr;
    if (target) {
      // Confirming an object at its unchanged place needs no command; it just returns to Edit.
      if (!target->Place || !target->Place->Equals(CurrentPlace.Value().get())) {
        cmd = std::make_shared<MoveFurnitureCmd>(target->Id, Copy(CurrentPlace.Value().get()));
      }
      _forceMode = BuildMode::Edit;
      MarkAsDirty();
    } else if (itemTarget) {
      std::shared_ptr<InventorySlot> slot;
      if (furniture) {
        // The command needs a slot index while the target holds an item id, so the slot has to be
        // searched for.
        for (const auto& candidate : furniture->Slots().All()) {
          if (candidate && candidate->ItemId == *targetId) {
            slot = candidate;
            break;
          }
        }
      }
      if (!slot) {
        BuildLog().ErrorFormat("Furniture item {0} not found", *targetId);
      } else {
        cmd = std::make_shared<PlaceItemCmd>(inventory->Id(), furniture->Id(), slot->Index,
                                             Copy(CurrentPlace.Value().get()),
                                             Copy(PlayerPlace.Value().get()));
      }
    } else if (type) {
      auto build = std::make_shared<BuildFacadePartCmd>();
      auto place = Copy(CurrentPlace.Value().get());
      build->FacadePart(*type).Place(place);
      // The callback may run after this block has ended, so it holds the type and place by shared
      // pointer and the view model weakly.
      build->IfStarting([weak = WeakFrom(this), type, place] {
        if (const auto self = weak.lock()) self->OnFacadePartStarting(type, place);
      });
      cmd = build;
    }
  }
  if (cmd) cmd->Execute();
  // A stored item is placed once and its target is then cleared, also when no slot was found. A
  // facade part keeps its target so that the player can go on building.
  if (itemTarget) ResetTarget();
}

// Lets the player lay walls or floors in a row: as soon as one build starts, the place for the
// next is prepared. If the scene can take no more of the type, the target is cleared instead.
void BuildViewModel::OnFacadePartStarting(const std::shared_ptr<const SceneObjectType>& type,
                                          const std::shared_ptr<SceneObjectPlace>& place) {
  bool reset = false;
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const auto* scene = guard.Model() ? BuildCurrentScene(*guard.Model()) : nullptr;
    if (scene && scene->CanPlace(*type)) {
      std::shared_ptr<SceneObjectPlace> next;
      if (IsWallType(*type)) {
        next = scene->GetNextPlaceForWall(*type, place.get(), 5);
      } else if (IsFloorType(*type)) {
        next = scene->GetNextPlaceForFloor(*type, place.get(), 5);
      }
      // With no next place found the old one stays, and Refresh then looks for a valid place
      // starting from it.
      if (next) _lastPlace = next;
    } else {
      reset = true;
    }
  }
  // Postponed until the guard's block has closed, because it executes a command.
  if (reset) ResetTarget();
  MarkAsDirty();
}

void BuildViewModel::RotateTarget() {
  auto copy = Copy(CurrentPlace.Value().get());
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto type = CurrentSceneRequired(model).GetBuildTargetType();
    // Computed again because the scene may have changed since the button was made. A null place
    // gives no angle, so the code below the early return can rely on the copy.
    const auto angle = type ? CanPlaceWithAnotherAngle(model, copy.get(), *type) : std::nullopt;
    if (!angle) {
      BuildLog().Error("Can't rotate now, check on create action faild");
      return;
    }
    copy->Angle = *angle;
    GridRect.Set(CoveredRect(model, *type, copy.get()));
  }
  CurrentPlace.Set(copy);
  // Remembers a copy of its own, so the next refresh starts from the turned place and not from the
  // angle before it.
  _lastPlace = Copy(copy.get());
  MarkAsDirty();
}

void BuildViewModel::RemoveTarget() {
  if (!IsEditingMode.Value()) {
    BuildLog().Error("Can't remove not exist building");
    return;
  }
  std::shared_ptr<RemoveObjectCmd> cmd;
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const auto& scene = CurrentSceneRequired(*guard.Model());
    const std::optional<int32_t> id = scene.BuildTargetId();
    if (!id) {
      BuildLog().Error("BuildTargetId not set");
      return;
    }
    // A result here means that the object cannot be removed. The warning depends on the type, and
    // the method returns before the reset so that the object stays the target.
    if (scene.ValidateRemove(*id)) {
      const auto type = scene.GetBuildTargetType();
      if (type && type->IsFurniture()) {
        WarningAlert(RemoveNotEmptyFurnitureKey);
      } else if (type && type->IsFacadePart()) {
        WarningAlert(RemoveNotEmptyFacadePartKey);
      }
      MarkAsDirty();
      return;
    }
    if (scene.Object(*id)) {
      cmd = std::make_shared<RemoveObjectCmd>();
      cmd->FacadePartId(*id);
    } else {
      BuildLog().Error("Object not found. Can't remove not exist object");
    }
  }
  if (cmd) cmd->Execute();
  // Reached also when the object was not found, which clears a target that points at nothing.
  ResetTarget();
  MarkAsDirty();
}

void BuildViewModel::UpgradeTarget() {
  std::shared_ptr<UpgradeObjectCmd> cmd;
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const auto* scene = guard.Model() ? BuildCurrentScene(*guard.Model()) : nullptr;
    // Only the id is carried out of the guarded block. Without a target no upgrade is executed,
    // but the reset below still takes place.
    if (const auto target = scene ? scene->GetBuildTarget() : nullptr) {
      cmd = std::make_shared<UpgradeObjectCmd>(target->Id);
    }
  }
  if (cmd) cmd->Execute();
  ResetTarget();
  MarkAsDirty();
}

void BuildViewModel::CollectTarget() {
  std::shared_ptr<CollectItemCmd> cmd;
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const auto& scene = CurrentSceneRequired(*guard.Model());
    const std::optional<int32_t> id = scene.BuildTargetId();
    const auto player = scene.Player();
    // Furniture that cannot be removed cannot be collected either; the player is warned and the
    // target is kept.
    if (id && scene.ValidateRemove(*id)) {
      WarningAlert(TakeNotEmptyFurnitureKey);
      return;
    }
    if (!id) {
      BuildLog().Error("BuildTargetId not set");
      return;
    }
    // The hero's place is copied while the guard is held; it is null when the scene has no player.
    cmd = std::make_shared<CollectItemCmd>(*id, player ? Copy(player->Place.get()) : nullptr);
  }
  cmd->Execute();
  ResetTarget();
}

// Puts an existing object into placement. Refresh then starts from the place remembered in Edit,
// and the mode lasts until the object is confirmed, the target is reset or another target is
// chosen.
void BuildViewModel::ChangeMode() {
  _forceMode = BuildMode::Placement;
  MarkAsDirty();
}

void BuildViewModel::OnChangePlace(const std::shared_ptr<SceneObjectPlace>& place) {
  // A request the view cannot mean (a coordinate or angle that is not a number) is dropped.
  if (place &&
      (!std::isfinite(place->X()) || !std::isfinite(place->Y()) || !std::isfinite(place->Angle))) {
    BuildLog().Warn("OnChangePlace: the requested place is not a number");
    return;
  }
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* scene = BuildCurrentScene(model);
    if (!scene) return;
    const auto target = scene->GetBuildTarget();
    const auto type = scene->GetBuildTargetType();
    // While editing, the place belongs to the object in the scene, so requests from the view are
    // ignored; without a type there is nothing to fit.
    if (GetBuildMode(target.get()) == BuildMode::Edit || !type) return;
    auto valid = TryGetValidPlace(model, place.get(), *type, target.get());
    _lastPlace = valid;
    // The property gets its own copy, so that _lastPlace and the published place can change
    // independently.
    CurrentPlace.Set(Copy(valid.get()));
    // Answers the view at once; the buttons and the covered rectangle follow with the refresh
    // requested below.
    CanBuild.Set(GetBuildPossibility(model, CurrentPlace.Value().get(), target.get()));
  }
  MarkAsDirty();
  if (_lastPlace) {
    BuildLog().InfoFormat("OnChangePlace(pos:{0}; angle:{1})",
                          base::Format("({0}, {1})", _lastPlace->X(), _lastPlace->Y()),
                          _lastPlace->Angle);
  }
}

// ---- GridViewModel ----

void GridViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                              core::GuardRef<IGameplayModelReadonly> guard) {
  const auto* scenes = PlayerScenes(*guard.Model());
  if (const auto* sector = scenes ? scenes->Sector() : nullptr) {
    subscriber.Enable(sector->OnChanged());
  }
}

void GridViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto* scene = BuildCurrentScene(*guard.Model());
  // Without a current scene the last size and exit offset stay as they were.
  if (!scene) return;
  GridSize.Set(scene->Size());
  ExitOffset.Set(scene->ExitOffset());
}

}  // namespace game
