/*
 * Drives the map panel for the hero's current target, the scene being travelled to or the one the
 * hero stands outside of. Refresh rebuilds the whole panel from one guard, and while the hero
 * moves a normalized callback updates just the values that depend on time. The button handlers
 * read the model afresh instead of trusting the shown properties, since time passes between a
 * refresh and a tap. Entering, speeding up and cancelling each have a flag that is raised before
 * the request and lowered by its completion callback, so repeated taps do not start a second one.
 */
#include "game/view_models/modules/map/map_hud_view_model.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/commands/cancel_movement_cmd.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_fast_cmd.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/map/map_item_view_model.h"
#include "game/view_models/modules/map/map_static_location.h"
#include "game/view_models/modules/map/navigation/recharge_energy_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& HudLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MapHudViewModel");
  return log;
}

constexpr auto kNewBaseItem = static_cast<InventoryItemTypeId>(200062);

// The navigation is held weakly, so a popup that has already been destroyed counts as closed.
bool IsOpen(const std::weak_ptr<core::INavigation>& navigation) {
  const auto open = navigation.lock();
  return open && !open->IsClosed();
}

}  // namespace

Resources MapHudViewModel::MovementCancelCost() const {
  const auto data = _static->Data();
  return data && data->Map ? data->Map->MovementCancelCost : Resources();
}

base::TimeSpan MapHudViewModel::MinTimeLeftThatAllowsCancel() const {
  const auto data = _static->Data();
  return data && data->Map ? data->Map->MinTimeLeftThatAllowsCancel : base::TimeSpan();
}

// The moving state is asked first, then the state outside a scene; with neither there is no
// target. GetTargetEntity must keep the same order, because the id and the owner are used together
// as one scene key.
std::optional<int32_t> MapHudViewModel::GetTargetSceneId(const IGameplayModelReadonly& model) {
  const SpMapWrapperReadonly* map = model.User().Map();
  if (!map) return std::nullopt;
  if (const auto& moving = map->MovingState()) return moving->ToSceneId;
  if (const auto& out = map->OutSceneState()) return out->SceneId;
  return std::nullopt;
}

std::optional<EntityId> MapHudViewModel::GetTargetEntity(const IGameplayModelReadonly& model) {
  const SpMapWrapperReadonly* map = model.User().Map();
  if (!map) return std::nullopt;
  if (const auto& moving = map->MovingState()) return moving->ToSceneOwner;
  if (const auto& out = map->OutSceneState()) return out->SceneOwner;
  return std::nullopt;
}

void MapHudViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  if (const SpMapWrapperReadonly* map = user.Map()) subscriber.Enable(map->OnChanged);
  if (const IUserHeroWrapperReadonly* hero = user.Hero()) subscriber.Enable(hero->OnChanged());
}

void MapHudViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserWrapperReadonly& user = model.User();
  const SpMapWrapperReadonly* map = user.Map();
  const std::optional<int32_t> id = GetTargetSceneId(model);
  const std::optional<EntityId> owner = GetTargetEntity(model);
  // Without a full target only entering is switched off; the other properties keep their last
  // values.
  if (!map || !id || !owner) {
    CanEnter.Set(false);
    return;
  }
  if (const IUserHeroWrapperReadonly* hero = user.Hero()) {
    PlayerName.Set(hero->Name());
    PlayerLvl.SetLocalizedValue(PlayerLevelKey, hero->Level());
  }
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (!scenes) return;
  const ISpSceneWrapperReadonly& scene = scenes->Required(*owner, *id);
  LocationInfo->Set(guard, id);
  SceneInfo->Set(guard, owner, id);

  const auto& moving = map->MovingState();
  IsMoving.Set(moving != nullptr);
  TargetType.Set(static_cast<int32_t>(scene.Kind()));
  // Three cases: standing outside gives enter but no speed-up, normal movement gives speed-up but
  // no enter, and fast movement gives enter but no speed-up.
  CanEnter.Set(!moving || moving->IsMovingFast);
  CanSpeedUp.Set(moving && !moving->IsMovingFast);
  if (moving) {
    RefreshRunEnergyCost(guard);
    RefreshTravelTime(guard);
    IsMovingFast.Set(moving->IsMovingFast);
    // Travel time, energy price and the cancel option change with the clock and not with a model
    // event, so they need the callback while moving.
    Subscriber.EnableOnNormalized(guard);
  } else {
    SpeedUpEnergyCost.Set(0);
    TravelTime.Set(std::nullopt);
    IsMovingFast.Set(false);
    Subscriber.DisableOnNormalized();
  }

  const auto position = map->RequiredPositionOf(*id);
  // Danger is judged by the fixed location at the target's cell; a target on a cell without one is
  // shown as not dangerous.
  const auto staticScene = StaticLocationAt(*_static, *position);
  bool dangerous = false;
  if (staticScene) {
    const auto data = _static->Data();
    const IUserHeroWrapperReadonly* hero = user.Hero();
    dangerous =
        data && data->Wizard && hero &&
        data->Wizard->IsSceneDangerous(static_cast<int32_t>(staticScene->Id), hero->Level());
  }
  IsDangerous.Set(dangerous);
  InfoText.SetLocalizedValue(std::string(dangerous ? DangerousKey : EnterKey));
  // Rounded up to whole crystals, so a cost of 2.1 is shown as 3.
  CancelMovementCost.Set(TruncateToInt32(std::ceil(MovementCancelCost().Crystals)));
  RefreshCancelPossibility(guard);
}

void MapHudViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  RefreshTravelTime(guard);
  RefreshRunEnergyCost(guard);
  RefreshCancelPossibility(guard);
}

void MapHudViewModel::RefreshRunEnergyCost(core::GuardRef<IGameplayModelReadonly> guard) {
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  // The price is asked only during movement; once it has ended, the callback switches itself off
  // here.
  if (!map || !map->IsMoving()) {
    Subscriber.DisableOnNormalized();
    return;
  }
  // Uses the same rounding as OnSpeedUp, so the price shown is computed the way the one compared
  // with the energy pool is.
  SpeedUpEnergyCost.Set(TruncateToInt32(std::ceil(map->FastMovingEnergyPrice())));
}

void MapHudViewModel::RefreshTravelTime(core::GuardRef<IGameplayModelReadonly> guard) {
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  const auto& moving = map ? map->MovingState() : nullptr;
  if (!moving) {
    TravelTime.Set(std::nullopt);
    return;
  }
  const double left = (moving->ArriveTime - _timeService->UtcNow()).TotalSeconds();
  // One second is added and the result is held at 1 or more: 4.2 seconds left are formatted from
  // 5.2, and an arrival 3 seconds overdue from 1, so the countdown never shows zero or a negative
  // time while the state is still moving.
  TravelTime.Set(
      _localization->LocalizeTime(std::max(left + 1, 1.0), core::DateFormatSize::Three, true));
}

void MapHudViewModel::RefreshCancelPossibility(core::GuardRef<IGameplayModelReadonly> guard) {
  IsCanCancelMovement.Set(CanCancelMovement(*guard.Model()));
}

bool MapHudViewModel::CanCancelMovement(const IGameplayModelReadonly& model) const {
  const SpMapWrapperReadonly* map = model.User().Map();
  const auto& moving = map ? map->MovingState() : nullptr;
  if (!moving) return false;
  // The comparison is strict: with a minimum of 10 seconds, 10.5 seconds left allow a cancel and
  // exactly 10 do not.
  return moving->ArriveTime - _timeService->UtcNow() > MinTimeLeftThatAllowsCancel();
}

void MapHudViewModel::OnEnter() {
  HudLog().Debug("OnEnter()");
  // The decision is made under the guard and carried out after the block, so the guard is released
  // before Enter starts its own work.
  bool enter = false;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const ISpUserWrapperReadonly& user = guard.Model()->User();
    const SpMapWrapperReadonly* map = user.Map();
    const auto& out = map ? map->OutSceneState() : nullptr;
    if (!out) {
      HudLog().Error("Try enter to scene in not correct state, must be OutSceneState");
      return;
    }
    const ISpScenesWrapperReadonly* scenes = user.Scenes();
    const ISpSceneWrapperReadonly* scene =
        scenes ? scenes->One(out->SceneOwner, out->SceneId) : nullptr;
    if (!scene) {
      HudLog().ErrorFormat("Try enter to not exist scene id({0}) owner({1})", out->SceneId,
                           out->SceneOwner.ToString());
      return;
    }
    // A cleared location is entered only after the player confirms; the callback holds the view
    // model weakly because the question may outlive it.
    if (scene->IsCleared()) {
      CheckIsOkAlert(
          [weak = WeakFrom(this)] {
            if (auto self = weak.lock()) self->Enter();
          },
          ClearLocationTitleKey, ClearLocationDecsKey);
    } else {
      enter = true;
    }
  }
  if (enter) Enter();
}

void MapHudViewModel::Enter() {
  // Both the direct path and the confirmed question come through here, so this one check covers
  // both.
  if (_entering) return;
  _entering = true;
  ExecuteEnterLocation([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_entering = false;
  });
}

void MapHudViewModel::OnSpeedUp() {
  HudLog().Debug("OnSpeedUp()");
  // Ignores the tap while a fast-move command is running or the recharge popup is still open.
  if (_movingFast || IsOpen(_recharge)) return;
  double energy = 0;
  double price = 0;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const SpMapWrapperReadonly* map = guard.Model()->User().Map();
    if (!map) return;
    // The price calculation may throw a LogicException; the tap then ends with a log entry and no
    // command.
    try {
      price = std::ceil(map->FastMovingEnergyPrice());
    } catch (const core::LogicException&) {
      HudLog().Error("OnSpeedUp()", std::current_exception());
      return;
    }
    energy = map->EnergyPool();
  }
  // The price is already rounded up: 10.2 becomes 11, so a pool of 10 leads to the recharge popup
  // and a pool of 11 moves at once.
  if (price > energy) {
    auto popup = std::make_shared<RechargeEnergyPopupNavigation>();
    popup->IfClick(
        [weak = WeakFrom(this)](RechargeEnergyPopupNavigation&, RechargePopupDialogResult result) {
          auto self = weak.lock();
          // Any other popup result leaves the movement as it is.
          if (self && result == RechargePopupDialogResult::RestoreForCrystal) self->MoveFast(true);
        });
    _recharge = popup;
    popup->Open();
    return;
  }
  MoveFast(false);
}

void MapHudViewModel::MoveFast(bool restoreEnergy) {
  if (_movingFast) return;
  _movingFast = true;
  auto cmd = std::make_shared<MoveFastCmd>(restoreEnergy);
  // The command may finish after the view model is gone, hence the weak capture; the flag stays up
  // until then.
  cmd->IfFinished([weak = WeakFrom(this)](auto&) {
    if (auto self = weak.lock()) self->_movingFast = false;
  });
  cmd->Execute();
}

void MapHudViewModel::OnCancel() {
  HudLog().Debug("OnCancel()");
  auto guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  if (!CanCancelMovement(model)) return;
  const Resources cost = MovementCancelCost();
  const ISpAccountWrapperReadonly* account = model.User().Account();
  // The account is checked against the unrounded cost. A missing account counts as not enough and
  // leads to the minibank popup.
  if (account && account->HasEnough(cost)) {
    CheckIsOkAlert(
        [weak = WeakFrom(this)] {
          if (auto self = weak.lock()) self->CancelMovement();
        },
        ReturnLocationTitleKey, ReturnLocationDecsKey);
    return;
  }
  std::make_shared<MinibankPopupNavigation>(cost, PurchaseReason::NotEnoughEnergy())->Open();
}

void MapHudViewModel::CancelMovement() {
  bool allowed = false;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    // Checked again because the hero kept moving while the question was open, and the time left
    // may have dropped to the minimum since OnCancel allowed it.
    allowed = CanCancelMovement(*guard.Model());
  }
  if (!allowed) {
    WarningAlert(CannotCancelWarning, ReturnLocationTitleKey);
    return;
  }
  if (_cancelling) return;
  _cancelling = true;
  auto cmd = std::make_shared<CancelMovementCmd>();
  cmd->IfFinished([weak = WeakFrom(this)](auto&) {
    if (auto self = weak.lock()) self->_cancelling = false;
  });
  cmd->Execute();
}

void MapHudViewModel::CheckIsOkAlert(std::function<void()> okAction, std::string_view titleKey,
                                     std::string_view descriptionKey) {
  // One question at a time: while one is open, a new request is dropped together with its action.
  if (IsOpen(_question)) return;
  _question = OpenOkCancelQuestion(*_localization, std::move(okAction), titleKey, descriptionKey);
}

void MapHudViewModel::WarningAlert(std::string_view descriptionKey, std::string_view title) {
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Buttons = DialogButton::Ok;
  // An empty title stays empty and is not looked up as a localization key.
  alert->Title = title.empty() ? std::string() : _localization->Localize(title);
  alert->Description = _localization->Localize(descriptionKey);
  alert->Open();
}

// Opens the requirement popup for a single item type; the title and description are passed as
// keys, not as localized text.
void MapHudViewModel::OnNewBaseClick() {
  auto popup =
      std::make_shared<RequiredPopupNavigation>(std::vector<InventoryItemTypeId>{kNewBaseItem});
  popup->Title = std::string(RequiredForNewBaseTitleKey);
  popup->Description = std::string(RequiredForNewBaseMsgKey);
  popup->Icon = static_cast<int32_t>(RequiredPopupNavigation::MainIcon::NewBase);
  popup->Open();
}

void MapHudViewModel::OnBankClick() {
  auto bank = std::make_shared<BankFormNavigation>();
  bank->With(PurchaseReason::BankClicked(BankButtonClickFrom::GlobalMap));
  bank->Open();
}

void MapHudViewModel::OnShowTargetClick() {
  HudLog().Info("OnShowTargetClick()");
  MapRectStruct rect;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const SpMapWrapperReadonly* map = model.User().Map();
    // Inside a scene there is no target to show, so no blocks are requested.
    if (!map || map->IsInScene()) return;
    const std::optional<int32_t> id = GetTargetSceneId(model);
    if (!id) return;
    const auto cell = map->RequiredPositionOf(*id);
    const MapRectStruct& current = map->CurrentMapRect();
    // The requested area takes its place from the target's cell and its size from the current map
    // rectangle. It is copied into a local value so that the command can run after the guard is
    // released.
    rect = MapRectStruct(Vec2Int(cell.get()), current.Width(), current.Height());
  }
  std::make_shared<GetMapBlocksCmd>(rect.GetRect())->Execute();
}

}  // namespace game
