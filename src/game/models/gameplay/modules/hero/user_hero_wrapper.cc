/*
 * Applies the hero's rules to the shared hero data: clamped health, hunger, thirst and curse, the
 * dying flag, experience with level-ups, the thirst cost of an attack and the list of watching
 * scene objects. The limits come from the static row of the current level, so they change with a
 * level-up. The methods are const yet change the hero, because they write through HeroData() and
 * BattleParameters(). A refusal under the game rules throws LogicException with an error code,
 * while a level row that a rule cannot do without throws InvalidOperationException. Gain hands
 * back an undo state for what it changed.
 */
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/guards/guard_service.h"
#include "core/models/network/logic_exception.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/extensions/maximum.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/hero_parameters_undo_state.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/hero/new_level_notification.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/shared_game_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/protocol/error_codes.h"
#include "plugins/advertisement/advertisement_service.h"

namespace game {
namespace {

// The clamped change behind every parameter rule: a delta that counts as zero changes nothing;
// otherwise the value moves by `delta`, then at most `cap`, then at least 0. The change made, 0
// when it counts as zero (the value is still written).
double ClampedChange(double& value, double cap, double delta) {
  if (IsZero(delta)) return 0;
  const double old = value;
  // With a cap of 100, 90 moved by 25 becomes 100 and the change is 10. A value already above the
  // cap is pulled down even by a positive delta: 120 moved by 5 becomes 100, a change of -20.
  value = Maximum(std::min(value + delta, cap), 0.0);
  const double change = value - old;
  return IsZero(change) ? 0 : change;
}

// For a change without an upper limit, which therefore needs no level row.
constexpr double kNoCap = std::numeric_limits<double>::max();

}  // namespace

// The three services are optional, so each use has to test for them first. The game data is kept
// as a shared pointer that undo actions can hold on to.
UserHeroWrapper::UserHeroWrapper(ISharedModel& model, std::shared_ptr<ISharedGameData> gameData)
    : GameplayWrapper(model),
      MainThreadEvents(ServiceHandle(), /*required=*/false),
      ServerSettings(ServiceHandle(), /*required=*/false),
      Advertisement(ServiceHandle(), /*required=*/false),
      _gameData(std::move(gameData)) {}

void UserHeroWrapper::ThrowNoHeroPart() {
  throw base::InvalidOperationException("The player's data has no hero part.");
}

void UserHeroWrapper::ThrowNoBattleParameters() {
  throw base::InvalidOperationException("The player's hero has no battle parameters.");
}

// Null when the service, its data, the hero section or the row is missing; RequiredLevelInfo turns
// that into an exception.
std::shared_ptr<const UserHeroLevelInfo> UserHeroWrapper::ReadLevelInfo(int32_t level) const {
  const auto service = Static.Get();
  const std::shared_ptr<const StaticData> data = service ? service->Data() : nullptr;
  if (!data || !data->UserHero) return nullptr;
  return data->UserHero->GetLevel(level);
}

// The normalization asks for the row several times at every event: once a call and level.
std::shared_ptr<const UserHeroLevelInfo> UserHeroWrapper::LevelInfo() const {
  const int32_t level = Level();
  return _levelInfo.Get(level, [this, level] { return ReadLevelInfo(level); });
}

// A list that was never created and an empty one both mean no battle.
bool UserHeroWrapper::IsInBattle() const {
  const auto& watchers = HeroData().WatchedBySceneObjects;
  return watchers && !watchers->empty();
}

// Changes nothing itself, so it belongs before the first write of an action that needs a dead
// hero.
void UserHeroWrapper::EnsureIsDead() const {
  if (IsAlive()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Hero_IsAlive),
                               "The hero is alive.");
  }
}

void UserHeroWrapper::EnsureIsAlive() const {
  if (IsDead()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Hero_IsDead), "The hero is dead.");
  }
}

std::shared_ptr<const UserHeroLevelInfo> UserHeroWrapper::RequiredLevelInfo() const {
  auto info = LevelInfo();
  if (!info) {
    throw base::InvalidOperationException(
        base::Format("The hero's level {0} has no row in the static data.", Level()));
  }
  return info;
}

// The cap comes from the level's row, not from the hero's own battle parameters.
double UserHeroWrapper::MaxHealth() const {
  const auto info = RequiredLevelInfo();
  if (!info->BattleParameters) {
    throw base::InvalidOperationException(
        base::Format("The hero's level {0} has no battle parameters.", Level()));
  }
  return info->BattleParameters->MaxHealth;
}

// Off when the settings service or its hero section is absent.
bool UserHeroWrapper::HungerRestoreFixEnabled() const {
  if (!ServerSettings) return false;
  const auto settings = ServerSettings->Get<HeroSettings>();
  return settings && settings->HungerRestoreFixEnabled;
}

EffectsWrapper* UserHeroWrapper::UserEffects() const { return Model().User().Effects(); }

double UserHeroWrapper::RestoreHealth() const {
  if (IsDead()) return 0;
  double& health = BattleParameters().Health;
  const double cap = MaxHealth();
  // Health above the cap gives a negative delta and is brought down to the cap.
  return ClampedChange(health, cap, cap - health);
}

double UserHeroWrapper::RestoreHunger() const {
  if (IsDead()) return 0;
  // Goes through the overload with a delta so that the dying flag is updated too.
  return RestoreHunger(RequiredLevelInfo()->MaxHunger - Hunger());
}

double UserHeroWrapper::RestoreThirst() const {
  if (IsDead()) return 0;
  return RestoreThirst(RequiredLevelInfo()->MaxThirst - Thirst());
}

double UserHeroWrapper::ReduceCurse() const {
  if (IsDead()) return 0;
  double& curse = HeroData().Curse;
  // The delta is the whole curse with its sign turned, so a curse of 12 drops to 0 and the result
  // is -12.
  return ClampedChange(curse, kNoCap, -curse);
}

double UserHeroWrapper::RestoreHealth(double delta) const {
  // Returning here, before the level row is looked up, means that a dead hero or a zero delta
  // needs no row.
  if (IsDead() || IsZero(delta)) return 0;
  return ClampedChange(BattleParameters().Health, MaxHealth(), delta);
}

double UserHeroWrapper::RestoreHunger(double delta) const {
  if (IsDead() || IsZero(delta)) return 0;
  SharedUserHeroData& data = HeroData();
  const double change = ClampedChange(data.Hunger, RequiredLevelInfo()->MaxHunger, delta);
  if (IsNonZero(change)) {
    // Restored hunger ends dying when thirst is above zero. With the setting on, hunger above zero
    // is enough, whatever the thirst.
    if (IsGreaterThanZero(data.Thirst)) data.IsDying = false;
    if (HungerRestoreFixEnabled() && IsGreaterThanZero(data.Hunger)) data.IsDying = false;
  }
  return change;
}

double UserHeroWrapper::RestoreThirst(double delta) const {
  if (IsDead() || IsZero(delta)) return 0;
  SharedUserHeroData& data = HeroData();
  const double change = ClampedChange(data.Thirst, RequiredLevelInfo()->MaxThirst, delta);
  // Only a real change can end dying, and hunger must be above zero as well.
  if (IsNonZero(change) && IsGreaterThanZero(data.Hunger)) data.IsDying = false;
  return change;
}

double UserHeroWrapper::IncreaseCurse(double delta) const {
  if (IsDead() || IsZero(delta)) return 0;
  return ClampedChange(HeroData().Curse, RequiredLevelInfo()->MaxCurse, delta);
}

// The delta is added, so a loss is passed as a negative number: hunger 5 with -8 ends at 0 and the
// result is -5.
double UserHeroWrapper::ReduceHunger(double delta) const {
  if (IsDead() || IsZero(delta)) return 0;
  SharedUserHeroData& data = HeroData();
  const double change = ClampedChange(data.Hunger, RequiredLevelInfo()->MaxHunger, delta);
  // Dying starts on the change that empties hunger while thirst is not zero.
  if (IsNonZero(change) && IsZero(data.Hunger) && IsNonZero(data.Thirst)) data.IsDying = true;
  return change;
}

double UserHeroWrapper::ReduceThirst(double delta) const {
  if (IsDead() || IsZero(delta)) return 0;
  SharedUserHeroData& data = HeroData();
  const double change = ClampedChange(data.Thirst, RequiredLevelInfo()->MaxThirst, delta);
  // The mirror of the rule in ReduceHunger, with thirst running out while hunger is left.
  if (IsNonZero(change) && IsZero(data.Thirst) && IsNonZero(data.Hunger)) data.IsDying = true;
  return change;
}

// Moves up at most one level; Gain calls it after each step. EmptyShared() is the sign that no
// level was gained, which is also the answer on the last level, where no next row exists.
UndoStatePtr<ISharedModel> UserHeroWrapper::TryProcessLevelUp(
    const StaticUserHeroData& levels) const {
  SharedUserHeroData& data = HeroData();
  const auto row = levels.GetLevel(data.Level);
  const auto next = levels.GetLevel(data.Level + 1);
  if (!row || !next || data.Experience < row->RequiredTotalExperience) {
    return UndoState::EmptyShared();
  }
  // Must be built before health and level are written, so that it captures the old values.
  auto undo = std::make_shared<const HeroParametersUndoState>(*this);
  BattleParameters().Health = next->BattleParameters ? next->BattleParameters->MaxHealth : 0;
  ++data.Level;
  return undo;
}

// Adds experience in steps that stop at each level's total. With totals of 100 and 250, a hero of
// level 1 at 90 who gains 30 first takes 10 and reaches level 2, then takes 20 and ends at 120.
UndoStatePtr<ISharedModel> UserHeroWrapper::Gain(double experience, double& gained) const {
  if (experience < 0) {
    throw base::InvalidOperationException("'experience' must be non-negative.");
  }
  SharedUserHeroData& data = HeroData();
  const std::shared_ptr<const StaticData> staticData = Static ? Static->Data() : nullptr;
  // Checked before anything is written, so a level without a row leaves the hero unchanged.
  if (!staticData || !staticData->UserHero || !staticData->UserHero->GetLevel(data.Level)) {
    throw base::InvalidOperationException(
        base::Format("The hero's level {0} has no row in the static data.", data.Level));
  }
  const StaticUserHeroData& levels = *staticData->UserHero;
  double amount = experience;
  // Effects alter the amount first, so `gained` is measured against the altered amount and not
  // against `experience`.
  if (EffectsWrapper* effects = UserEffects()) effects->One(&Effect::Experience).Affect(amount);
  // Holds the experience from before the loop. The action looks the hero up again through the game
  // data and does nothing when there is no hero part.
  UndoStatePtr<ISharedModel> undo = UndoState::Shared<double>(
      data.Experience, [gameData = _gameData](ISharedModel&, const double& old) {
        if (const auto hero = gameData->HeroData()) hero->Experience = old;
      });
  double remaining = amount;
  while (IsGreaterThanZero(remaining)) {
    const auto row = levels.GetLevel(data.Level);
    if (!row) break;
    const double step = std::min(row->RequiredTotalExperience - data.Experience, remaining);
    // Ends the loop on the last level, where experience stays at that row's total and the rest of
    // the amount is not used.
    if (!IsGreaterThanZero(step)) break;
    data.Experience += step;
    auto levelUp = TryProcessLevelUp(levels);
    if (levelUp != UndoState::EmptyShared()) {
      // Joins each level-up to the one undo state that the caller receives.
      undo = UndoState::With(undo, levelUp);
      if (IGameNotificationWrapper* notifications = Model().User().Notifications()) {
        // The level has already been raised here, so each notification carries the level just
        // reached.
        notifications->Enqueue(std::make_shared<NewLevelNotification>(data.Level));
      }
      ReportLevel();
    }
    remaining -= step;
  }
  // Queued once per call, even when no experience was added.
  OnChanged().Enqueue();
  // What the last level could not take is left out: of 30 with room for 10, `gained` is 10.
  gained = amount - remaining;
  return undo;
}

void UserHeroWrapper::ReportLevel() const {
  // Both services are optional, and without either of them nothing is reported.
  if (!MainThreadEvents || !Advertisement) return;
  MainThreadEvents->DispatchOrEnqueue(
      "SignInCmd.TrackLevel", [advertisement = Advertisement.Get()] {
        // The level as it is when the action runs, read under the model's guard: the user
        // thread may be writing it meanwhile.
        auto models = core::Pull<core::IGuardService<IGameplayModelReadonly>>();
        if (!models) return;
        auto guard = models->ReadOrUseCurrent();
        const IGameplayModelReadonly* model = guard.Model();
        if (!model || !model->HasUser()) return;
        const IUserHeroWrapperReadonly* hero = model->User().Hero();
        if (!hero) return;
        // As the level is read late, two level-ups in one gain can both report the higher level.
        advertisement->TryReportReachesLevel(hero->Level());
      });
}

// The first weapon slot holding an item with weapon data decides the cost. Without such an item
// the static base cost applies, and without static data the cost is 0.
double UserHeroWrapper::NextAttackThirstCost() const {
  const InventoryWrapper* inventory = Model().User().Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  if (equipment && Static) {
    const InventoryStorage& storage = equipment->Data();
    if (const auto storageType = storage.Type(*Static)) {
      for (const auto& slot : storage.Slots) {
        if (!slot || !slot->IsOfType(SlotTypeId::Weapon, *storageType)) continue;
        std::shared_ptr<InventoryItem> item;
        // A slot whose item is not in the storage is passed over, so a later weapon slot can still
        // decide.
        if (!storage.Items.TryGetValue(slot->ItemId, item) || !item) continue;
        const auto itemType = item->Type(*Static);
        if (itemType && itemType->EquipmentInfo && itemType->EquipmentInfo->WeaponInfo) {
          return itemType->EquipmentInfo->WeaponInfo->ThirstCost;
        }
      }
    }
  }
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  return data && data->UserHero ? static_cast<double>(data->UserHero->BaseThirstCost) : 0;
}

void UserHeroWrapper::AddWatching(int32_t sceneObjectId) const {
  auto& watchers = HeroData().WatchedBySceneObjects;
  // The list is created with the first watcher.
  if (!watchers) watchers.emplace();
  // Each id is kept once, so a single RemoveWatching undoes repeated adds.
  if (std::find(watchers->begin(), watchers->end(), sceneObjectId) == watchers->end()) {
    watchers->push_back(sceneObjectId);
  }
}

void UserHeroWrapper::RemoveWatching(int32_t sceneObjectId) const {
  auto& watchers = HeroData().WatchedBySceneObjects;
  if (!watchers) return;
  // Removing the last watcher leaves an empty list, which ends the battle for IsInBattle. An
  // unknown id changes nothing.
  watchers->erase(std::remove(watchers->begin(), watchers->end(), sceneObjectId), watchers->end());
}

void UserHeroWrapper::ClearWatching() const {
  auto& watchers = HeroData().WatchedBySceneObjects;
  // Empties the list but keeps it in place, and does not create one that is missing.
  if (watchers) watchers->clear();
}

}  // namespace game
