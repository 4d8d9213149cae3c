#include "game/models/gameplay/normalization/user_normalization_target.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/app/services.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/item_crafted_notification.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_timed_edits.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_sink.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& UserNormalizationTargetLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("UserNormalizationTarget");
  return log;
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowNoPlayerModule(const char* name) {
  throw base::InvalidOperationException(
      base::Format("The player's model has no {0} module.", name));
}

// A module of the signed-in player's model; a stand-in built without modules has none. Inline:
// each step's rules read a dozen modules, and the message is built only when one is missing.
template <class T>
inline T& Module(T* module, const char* name) {
  if (!module) [[unlikely]] {
    ThrowNoPlayerModule(name);
  }
  return *module;
}

// The step's rules read the player's wrapper once each (the model's User() is a virtual call).
SpUserHeroWrapper& Hero(SpUserWrapper& user) { return Module(user.Hero(), "hero"); }
SpUserHeroWrapper& Hero(IGameplayModel& model) { return Hero(model.User()); }
SpMapWrapper& Map(SpUserWrapper& user) { return Module(user.Map(), "map"); }
SpMapWrapper& Map(IGameplayModel& model) { return Map(model.User()); }
SpUserNormalizationWrapper& Normalization(SpUserWrapper& user) {
  return Module(user.Normalization(), "normalization");
}
SpUserNormalizationWrapper& Normalization(IGameplayModel& model) {
  return Normalization(model.User());
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowNoLevelRow(const SpUserHeroWrapper& hero) {
  throw base::InvalidOperationException(
      base::Format("The hero's level {0} has no row in the static data.", hero.Level()));
}

// The row of the hero's level, which the health and energy rules read: lent by the hero's
// wrapper, which keeps it for the pass.
inline const UserHeroLevelInfo& RequiredLevelRow(const SpUserHeroWrapper& hero) {
  const UserHeroLevelInfo* info = hero.LevelRow();
  if (!info) [[unlikely]] {
    ThrowNoLevelRow(hero);
  }
  return *info;
}

}  // namespace

UserNormalizationTarget::UserNormalizationTarget(
    std::shared_ptr<ServerSettingsService> serverSettings,
    std::shared_ptr<IStaticDataService> staticData, int32_t maxCraftingIterationsPerStep)
    : _serverSettings(std::move(serverSettings)),
      _staticData(std::move(staticData)),
      _maxCraftingIterationsPerStep(maxCraftingIterationsPerStep) {
  if (!_serverSettings) throw base::ArgumentNullException("serverSettings");
  if (!_staticData) throw base::ArgumentNullException("staticData");
}

std::span<const LazyNormalizable> UserNormalizationTarget::Normalizables(IGameplayModel& model) {
  return model.User().Normalizables();
}

base::DateTime UserNormalizationTarget::Time(IGameplayModel& model) {
  return Normalization(model).Time();
}

void UserNormalizationTarget::SetTime(IGameplayModel& model, base::DateTime time) {
  Normalization(model).SetTime(time);
}

FullModeState UserNormalizationTarget::Snapshot(IGameplayModel& model) {
  const SpUserHeroWrapper& hero = Hero(model);
  return FullModeState{Time(model), hero.BattleParameters().Health, hero.Hunger(), hero.Thirst(),
                       Map(model).Energy()};
}

void UserNormalizationTarget::Restore(IGameplayModel& model, const FullModeState& state) {
  SetTime(model, state.NormalizationTime);
  const SpUserHeroWrapper& hero = Hero(model);
  hero.BattleParameters().Health = state.Health;
  hero.SetHunger(state.Hunger);
  hero.SetThirst(state.Thirst);
  Map(model).SetEnergy(state.Energy);
}

void UserNormalizationTarget::Announce(IGameplayModel& model) {
  if (SpSceneWrapper* current = Module(model.User().Scenes(), "scenes").Current()) {
    if (ISceneAvailability* availability = current->Availability()) availability->UpdateAll();
  }
  Module(model.User().Notifications(), "notifications").SetTime(Time(model));
  Normalization(model).OnNormalized.Enqueue();
}

base::DateTime UserNormalizationTarget::StatsNormalizationBoundTime(IGameplayModel& model) {
  return Normalization(model).StatsNormalizationBoundTime();
}

bool UserNormalizationTarget::OfflineHealthNormalizationEnabled(IGameplayModel& /*model*/) {
  // A server setting: read at the first step of a call.
  return _offlineHealth.Get([this] {
    const auto settings = _serverSettings->Get<HeroSettings>();
    return settings && settings->OfflineHealthNormalizationEnabled;
  });
}

inline bool UserNormalizationTarget::IsInPlay(SpUserWrapper& user) {
  return Map(user).IsInScene() && !Module(user.OpenedForms(), "opened forms").HasOpenedForms();
}

void UserNormalizationTarget::NormalizeHealth(IGameplayModel& model, base::DateTime from,
                                              base::DateTime to, bool offline) {
  SpUserWrapper& user = model.User();
  if (!IsInPlay(user)) return;
  const SpUserHeroWrapper& hero = Hero(user);
  BattleObjectParameters& parameters = hero.BattleParameters();
  double damage = 0;
  if (!parameters.IsDead && hero.IsDying() && from < to) {
    const double loss = RequiredLevelRow(hero).HealthDecreasePerMinute * (to - from).TotalMinutes();
    const double available = offline ? parameters.Health - 1 : parameters.Health;
    // Never negative: a hero already below 1 is not healed up to it by the offline floor.
    damage = std::max(0.0, std::min(loss, available));
  }
  parameters.Health -= damage;
  if (parameters.Health < kDoubleTolerance) parameters.Health = 0;
  Normalization(user).SetIsHealthDecreasing(damage > 0);
  if (damage <= 0) return;
  SpSceneWrapper* current = Module(user.Scenes(), "scenes").Current();
  if (auto player = current ? current->Player() : nullptr) {
    Module(user.Notifications(), "notifications")
        .Enqueue(std::make_shared<DamageCausedNotification>(*player, damage, /*missed=*/false,
                                                            /*critical=*/false),
                 to);
  }
}

void UserNormalizationTarget::NormalizeEnergy(IGameplayModel& model, base::DateTime from,
                                              base::DateTime to, bool withTransports) {
  SpUserWrapper& user = model.User();
  const SpUserHeroWrapper& hero = Hero(user);
  SpMapWrapper& map = Map(user);
  const UserHeroLevelInfo& info = RequiredLevelRow(hero);
  const double minutes = (to - from).TotalMinutes();
  const double energy = map.Energy();
  const double maxEnergy = info.MaxEnergy;
  map.SetEnergy(energy + std::min(info.EnergyRestorePerMinute * minutes, maxEnergy - energy));

  // Transports recover only in steps that began with the hero's energy full.
  if (!withTransports || !IsEqualTo(energy, maxEnergy)) return;
  // No transports, nothing to recover: the static data is not read.
  const SpTransportsWrapper* transports = user.Transports();
  if (transports && transports->All().empty()) return;
  const std::shared_ptr<const StaticData> data = _staticData->Data();
  if (!data) return;
  for (const auto& transport : Module(transports, "transports").All()) {
    if (!transport || !transport->EnergyInfo) continue;
    const auto type = transport->Type(*data);
    if (!type || !type->EnergyInfo) continue;
    double& reserve = transport->EnergyInfo->Energy;
    reserve = std::min(type->EnergyInfo->RecoveryPerMinute * minutes + reserve,
                       type->EnergyInfo->MaxEnergy);
  }
}

void UserNormalizationTarget::NormalizeCrafting(IGameplayModel& model, base::DateTime from,
                                                base::DateTime to) {
  SpUserWrapper& user = model.User();
  CraftingWrapper& crafting = Module(user.Crafting(), "crafting");
  // Without orders the step has nothing to advance or remove.
  const size_t orderCount = crafting.Orders().size();
  if (orderCount == 0) return;
  const double passed = (to - from).TotalSeconds();

  // Neither the static data nor the scene the benches are found in changes during the step; the
  // static data's rows it finds serve the pass's next steps.
  const CraftingWrapper::SecondsContext& secondsContext = crafting.StepSecondsContext();

  // A normalization is not undone state by state: the turnovers record nothing.
  UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();

  // The bench types the seconds found, by the order's position, for the pass's next steps.
  thread_local std::vector<CraftingWrapper::KeptBenchType> keptBenchTypes;
  if (keptBenchTypes.size() < orderCount) keptBenchTypes.resize(orderCount);

  // The order's iterations over the step, `seconds` each (out of the order's usual road below).
  auto advance = [&](const std::shared_ptr<CraftingOrder>& order, double seconds)
      __attribute__((noinline)) {
    double remaining = passed;
    int32_t iterations = 0;
    while (IsGreaterThanZero(remaining) && order->State == OrderState::Active) {
      if (iterations == _maxCraftingIterationsPerStep) {
        UserNormalizationTargetLog().ErrorFormat(
            "Crafting order {0} stopped after {1} iterations in one step at {2}: a full refresh "
            "is required",
            order->Id, iterations, to);
        if (auto autoRefresh = core::Pull<IAutoRefresh>().Get()) {
          autoRefresh->SetForceRefreshRequired(true);
        }
        return;
      }
      const double step = std::min(seconds - order->ProcessedSeconds, remaining);
      order->ProcessedSeconds += step;
      if (IsEqualTo(order->ProcessedSeconds, seconds)) {
        ++iterations;
        const ItemRecipe* recipe = secondsContext.Recipe(*order);
        if (recipe && recipe->Bench) {
          // Nothing else happens between a bench order's finish and its next start.
          crafting.Turnover(order, none, secondsContext);
        } else {
          crafting.FinishIteration(order, none, secondsContext);
          if (recipe) {
            (void)Hero(user).Gain(recipe->Experience);
            Module(user.Notifications(), "notifications")
                .Enqueue(std::make_shared<ItemCraftedNotification>(recipe->ProductId), to);
          }
          if (!order->PendingCount || *order->PendingCount > 0) {
            crafting.TryStartIteration(order, none, secondsContext);
          }
        }
      }
      remaining -= step;
    }
  };
  // Most steps end inside the running iteration: the loop's first round, ending it.
  const bool oneRound = IsGreaterThanZero(passed) && _maxCraftingIterationsPerStep != 0;
  // The usual road's kept seconds answer steps of one round up to their span.
  const bool usualRoad = oneRound && passed <= CraftingWrapper::KeptBenchType::kInsideSpan;

  SpScenesWrapper* scenes = user.Scenes();
  // The home sector, looked up at the step's first removal.
  std::optional<SpSceneWrapper*> sector;
  // The rarer roads of an order, out of its usual one: the seconds that the context's rows do not
  // answer (none: invalid, the order skipped this step), and the removal of a finished order.
  auto findSeconds = [&](const CraftingOrder& order, CraftingWrapper::KeptBenchType& kept)
                         __attribute__((noinline))
                             ->std::optional<double> {
    try {
      return crafting.CraftingSeconds(order, secondsContext, kept);
    } catch (const base::InvalidOperationException& e) {
      UserNormalizationTargetLog().ErrorFormat("Crafting order {0} skipped at {1}: {2}", order.Id,
                                               to, e.what());
      return std::nullopt;
    }
  };
  auto removeFinished = [&](const std::shared_ptr<CraftingOrder>& order) __attribute__((noinline)) {
    // A finished bench order leaves its bench in the home sector.
    if (!sector) sector = scenes ? scenes->Sector() : nullptr;
    const auto bench = *sector && order->BenchId ? (*sector)->Object(*order->BenchId) : nullptr;
    if (bench && bench->BuildingInfo && bench->BuildingInfo->BenchInfo &&
        bench->BuildingInfo->BenchInfo->OrderId == order->Id) {
      bench->BuildingInfo->BenchInfo->OrderId.reset();
      scenes->OnObjectChanged.Enqueue(bench);
    }
  };
  // The context's stamps and the kept entries, read again after every road out of the usual one
  // (its turnovers may change the scenes' objects). A step off the usual road (not one round, or
  // too long) finds no stamp holding there.
  const auto currentStamps = [&] {
    return usualRoad ? secondsContext.CurrentStamps() : CraftingWrapper::SecondsContext::Stamps{};
  };
  CraftingWrapper::SecondsContext::Stamps stamps = currentStamps();
  CraftingWrapper::KeptBenchType* kept = keptBenchTypes.data();
  const auto reread = [&] {
    stamps = currentStamps();
    kept = keptBenchTypes.data();
  };
  crafting.RemoveWhere(
      // The usual road: a waiting order that is not finished, and an Active one whose seconds are
      // kept and whose step ends inside its iteration.
      [&stamps, &kept, passed](CraftingOrder& current, size_t at) {
        if (current.State == OrderState::Active) [[likely]] {
          const CraftingWrapper::KeptBenchType& entry = kept[at];
          return CraftingWrapper::SecondsContext::Holds(stamps, current, entry) &&
                 entry.EndsInside(current.ProcessedSeconds, passed);
        }
        return !current.IsFinished();
      },
      [&](const std::shared_ptr<CraftingOrder>& order, size_t at) {
        CraftingOrder& current = *order;
        if (current.State == OrderState::Active) {
          // One iteration's length for the whole step; an invalid one skips the order this step.
          // The usual road's stamps are current: they are read again after every road out.
          double seconds = 0;
          bool valid = CraftingWrapper::SecondsContext::Answered(
              usualRoad ? stamps : secondsContext.CurrentStamps(), current, kept[at], seconds);
          if (!valid) {
            const std::optional<double> found = findSeconds(current, kept[at]);
            reread();
            valid = found.has_value();
            seconds = found.value_or(0);
          }
          if (valid) {
            // Still Active: not finished.
            if (oneRound && CraftingWrapper::KeptBenchType::EndsInside(current.ProcessedSeconds,
                                                                       seconds, passed)) {
              return false;
            }
            advance(order, seconds);
            reread();
          }
        }
        if (!current.IsFinished()) return false;
        removeFinished(order);
        reread();
        return true;
      });
}

void UserNormalizationTarget::ProcessDying(IGameplayModel& model, base::DateTime to) {
  SpUserWrapper& user = model.User();
  SpMapWrapper& map = Map(user);
  const OpenedFormsWrapper& forms = Module(user.OpenedForms(), "opened forms");
  SpScenesWrapper& scenes = Module(user.Scenes(), "scenes");
  // A living hero first, before the in-play reads: finding the current scene takes a locked
  // look-up and finding the player a scan of the scene's objects, at every event.
  if (const SpUserHeroWrapper* hero = user.Hero();
      hero && !IsLessThanZero(hero->BattleParameters().Health)) {
    return;
  }
  if (!map.IsInScene() || forms.HasOpenedForms()) return;
  SpSceneWrapper* current = scenes.Current();
  if (!current) return;
  const std::shared_ptr<SceneObject> player = current->Player();
  // Health below 0.001.
  if (!player || !IsLessThanZero(Hero(user).BattleParameters().Health)) return;
  if (player->StateInfo && player->StateInfo->Is(&SceneObjectState::DyingState)) return;
  NoteTimedEditsOfAnyObject();
  scenes.ProcessDying(*current, *player, to);
  scenes.OnObjectChanged.Enqueue(player);
}

void UserNormalizationTarget::TrackOnlineTime(IGameplayModel& model, base::DateTime from,
                                              base::DateTime to) {
  const double seconds = (to - from).TotalSeconds();
  SpUserWrapper& user = model.User();
  // A normalization is not undone state by state: the tracking records nothing.
  UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
  Module(user.DailyQuests(), "daily quests").TrackOnline(seconds, none);
  Module(user.LoyaltyPrograms(), "loyalty programs").TrackOnline(seconds);
  Module(user.Challenges(), "challenges")
      .Track([seconds](Tracking& tracking,
                       UndoSink<IGameplayModel>& undo) { tracking.Online(seconds, undo); },
             none);
}

}  // namespace game
