// The goal tracking of the challenges (Tracking, declared with the challenges' wrapper).

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/format.h"
#include "core/models/events/event.h"
#include "game/models/gameplay/modules/challenges/challenge_notifications.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

namespace game {
namespace {

using State = UndoStatePtr<IGameplayModel>;
using ChallengePtr = std::shared_ptr<Challenge>;

logging::ILog& Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("ChallengesTracking");
  return log;
}

using ChallengeEventCore =
    core::IEventNoExcept<core::GuardRef<IGameplayModelReadonly>, std::shared_ptr<const Challenge>>;

// Queues a challenge's change event again, as a tracking step queued it (an undo step).
void RaiseChallengeChangedAgain(const std::shared_ptr<const void>& event,
                                const std::shared_ptr<const void>& challenge) {
  core::Pull<core::IEventQueue<IGameplayModelReadonly>>()->Enqueue(
      std::static_pointer_cast<const ChallengeEventCore>(event),
      std::static_pointer_cast<const Challenge>(challenge));
}

const DailyChallengeGoal* DailyGoal(const Challenge& challenge) {
  return challenge.Daily ? challenge.Daily->Goal.get() : nullptr;
}

// Where the walks of one tracking action record what they change: the caller's sink, each step as
// a plain record (the field's old value and its challenge's event, queued again on undo, as the
// step queued it), or, through an empty sink, nothing (the steps only write).
class ChallengeWalkSteps final {
 public:
  ChallengeWalkSteps(SpChallengesWrapper& wrapper, UndoSink<IGameplayModel>& undo)
      : _wrapper(wrapper), _undo(undo) {}

  // The challenge the walk visits; Visit names the next one.
  const ChallengePtr& Visited() const noexcept { return *_challenge; }
  void Visit(const ChallengePtr& challenge) {
    _challenge = &challenge;
    _announced = nullptr;
  }

  // Writes the visited challenge's record field, recording the old value.
  template <class T, class V>
  void Set(T& record, V T::*field, V value) {
    V& held = record.*field;
    if (!_undo.Records()) {
      held = value;
      return;
    }
    _undo.Set(record.weak_from_this(), held, value);
    if (!_event) _event = _wrapper.OnChallengeChanged.Core();
    _undo.SaveRaise(&RaiseChallengeChangedAgain, _event, Announced());
  }
  template <class T>
  void Add(T& record, int32_t T::*field, int32_t by) {
    Set(record, field, ChallengeProgress::AddSaturated(record.*field, by));
  }
  template <class T>
  void Add(T& record, double T::*field, double by) {
    Set(record, field, ChallengeProgress::AddAmount(record.*field, by));
  }
  // Queues the visited challenge's change event.
  void Announce() { _wrapper.OnChallengeChanged.Enqueue(Announced()); }
  // A state to undo after the steps recorded so far.
  void Save(const State& state) { _undo.Save(state); }

 private:
  // The visited challenge as its event carries it, shared once per challenge.
  const std::shared_ptr<const Challenge>& Announced() {
    if (!_announced) {
      _announcedHeld = *_challenge;
      _announced = &_announcedHeld;
    }
    return *_announced;
  }

  SpChallengesWrapper& _wrapper;
  UndoSink<IGameplayModel>& _undo;
  std::shared_ptr<const ChallengeEventCore> _event;  // the change event, at the first step
  const ChallengePtr* _challenge = nullptr;
  std::shared_ptr<const Challenge> _announcedHeld;
  const std::shared_ptr<const Challenge>* _announced = nullptr;
};

// The undo of what an action saved into the sink; the empty state when nothing was.
State ChallengesJoined(UndoSink<IGameplayModel>& undo) {
  State state = undo.Take();
  return state ? state : UndoState::EmptyGameplay();
}

// Applies the step to every entry the predicate picks, announcing the challenge once per entry;
// whether any was picked.
template <class T, class Match, class Step>
bool AdvanceEntries(ChallengeWalkSteps& steps, const std::vector<std::shared_ptr<T>>& entries,
                    Match&& match, Step&& step) {
  bool touched = false;
  for (const auto& entry : entries) {
    if (!entry || !match(*entry)) continue;
    step(*entry, steps);
    steps.Announce();
    touched = true;
  }
  return touched;
}

// Applies the counter goal's step once and announces the challenge; false without the goal.
template <class T, class Step>
bool AdvanceCounter(ChallengeWalkSteps& steps, const std::shared_ptr<T>& goal, Step&& step) {
  if (!goal) return false;
  step(*goal, steps);
  steps.Announce();
  return true;
}

// The stay-online goals' step of the seconds.
auto OnlineStep(double seconds) {
  return [seconds](const Challenge& challenge, ChallengeWalkSteps& into) {
    const DailyChallengeGoal* goal = DailyGoal(challenge);
    if (!goal || !goal->IsBeOnline()) return false;
    return AdvanceCounter(into, goal->BeOnline,
                          [&](DailyChallengeBeOnlineGoal& online, ChallengeWalkSteps& undo) {
                            undo.Add(online, &DailyChallengeBeOnlineGoal::CompletedAmount, seconds);
                          });
  };
}

// Walks the open challenges: `advance(challenge, steps)` makes one challenge's steps through
// `steps`, which records them, and answers whether it touched the challenge. Completions are
// announced and, with `payCards`, card challenges paid (their states recorded in `steps` too). A
// challenge in an undefined state is warned of once (`warned` holds the ids warned of) and skipped.
template <class Advance>
void WalkOpen(SpChallengesWrapper& wrapper, std::vector<int32_t>& warned, ChallengeWalkSteps& steps,
              Advance&& advance, bool payCards) {
  UserChallengesData* data = wrapper.Challenges();
  if (!data) return;
  const auto visit = [&](const ChallengePtr& challenge, bool onCard) {
    if (!challenge) return;
    const std::optional<bool> completed = challenge->TryIsCompleted();
    if (!completed) {
      if (std::find(warned.begin(), warned.end(), challenge->Id) == warned.end()) {
        warned.push_back(challenge->Id);
        Log().Warn(
            base::Format("Challenge [ {0} ] is in undefined state and is not tracked. "
                         "Json: {1}.",
                         challenge->Id, json::ToJsonStr(*challenge)));
      }
      return;
    }
    if (*completed) return;
    steps.Visit(challenge);
    if (!advance(*challenge, steps)) return;
    if (challenge->TryIsCompleted() != std::optional<bool>(true)) return;
    if (GameNotificationWrapper* notifications = wrapper.User().Notifications()) {
      notifications->Enqueue(std::make_shared<ChallengeCompletedNotification>());
    }
    wrapper.OnChanged.Enqueue();
    if (payCards && onCard) steps.Save(wrapper.Complete(challenge));
  };
  // By index: paying a card challenge reports a completed daily challenge, which walks again.
  if (data->All) {
    for (size_t at = 0; at < data->All->size(); ++at) visit((*data->All)[at], false);
  }
  if (data->OldDaily) {
    const auto& cards = data->OldDaily->Cards;
    for (size_t card = 0; card < cards.size(); ++card) {
      if (!cards[card] || !cards[card]->IsOpened) continue;
      const auto& challenges = cards[card]->Challenges;
      for (size_t at = 0; at < challenges.size(); ++at) visit(challenges[at], true);
    }
  }
}

}  // namespace

State Tracking::Online(double seconds) {
  UndoSink<IGameplayModel> undo;
  Online(seconds, undo);
  return ChallengesJoined(undo);
}

void Tracking::Online(double seconds, UndoSink<IGameplayModel>& undo) {
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(*_challenges, _challenges->_warnedUndefined, steps, OnlineStep(seconds), false);
}

State Tracking::Collected(int32_t itemTypeId, int32_t count) {
  UndoSink<IGameplayModel> undo;
  Collected(itemTypeId, count, undo);
  return ChallengesJoined(undo);
}

void Tracking::Collected(int32_t itemTypeId, int32_t count, UndoSink<IGameplayModel>& undo) {
  const auto typeId = static_cast<InventoryItemTypeId>(itemTypeId);
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        if (!goal || !goal->IsCollect()) return false;
        return AdvanceEntries(
            into, goal->Collect->Resources,
            [&](const DailyChallengeCollectGoal::Resource& resource) {
              return resource.TypeId == typeId;
            },
            [&](DailyChallengeCollectGoal::Resource& resource, ChallengeWalkSteps& undo) {
              undo.Add(resource, &DailyChallengeCollectGoal::Resource::CompletedCount, count);
            });
      },
      true);
}

State Tracking::Crafted(int32_t itemTypeId, int32_t count) {
  UndoSink<IGameplayModel> undo;
  Crafted(itemTypeId, count, undo);
  return ChallengesJoined(undo);
}

void Tracking::Crafted(int32_t itemTypeId, int32_t count, UndoSink<IGameplayModel>& undo) {
  const auto typeId = static_cast<InventoryItemTypeId>(itemTypeId);
  const auto statics = _challenges->Static.Get();
  // The upgrade chains' rows read from one static data for the whole walk.
  std::optional<ItemTypesScope> scope;
  if (statics) scope.emplace(*statics);
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        if (!challenge.Craft || !challenge.Craft->Goal) return false;
        return AdvanceEntries(
            into, challenge.Craft->Goal->Items,
            [&](const CraftChallengeGoal::InventoryItem& item) {
              return item.TypeId == typeId ||
                     (statics && HasSamePrototype(item.TypeId, typeId, *statics));
            },
            [&](CraftChallengeGoal::InventoryItem& item, ChallengeWalkSteps& undo) {
              undo.Add(item, &CraftChallengeGoal::InventoryItem::CompletedCount, count);
            });
      },
      false);
}

State Tracking::Killed(const SceneWrapper& scene, SceneObjectTypeId typeId,
                       std::optional<InventoryItemTypeId> weaponTypeId) {
  UndoSink<IGameplayModel> undo;
  Killed(scene, typeId, weaponTypeId, undo);
  return ChallengesJoined(undo);
}

void Tracking::Killed(const SceneWrapper& scene, SceneObjectTypeId typeId,
                      std::optional<InventoryItemTypeId> weaponTypeId,
                      UndoSink<IGameplayModel>& undo) {
  const auto statics = _challenges->Static.Get();
  if (!statics) return;
  const ItemTypesScope scope(*statics);
  const SceneTypeId sceneType = scene.TypeId();
  const auto advance = [&](const std::shared_ptr<KillChallengeGoal>& goal,
                           ChallengeWalkSteps& into) {
    if (!goal) return false;
    return AdvanceEntries(
        into, goal->Npcs,
        [&](const KillChallengeGoal::Npc& npc) {
          return npc.IsSuitable(sceneType, typeId, weaponTypeId, *statics);
        },
        [](KillChallengeGoal::Npc& npc, ChallengeWalkSteps& undo) {
          undo.Add(npc, &KillChallengeGoal::Npc::CompletedCount, 1);
        });
  };
  // Both walks into the sink: the daily ones' steps are undone first.
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        return challenge.Kill && advance(challenge.Kill->Goal, into);
      },
      false);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        return goal && advance(goal->Kill, into);
      },
      true);
}

State Tracking::Built(SceneObjectTypeId typeId) {
  UndoSink<IGameplayModel> undo;
  Built(typeId, undo);
  return ChallengesJoined(undo);
}

void Tracking::Built(SceneObjectTypeId typeId, UndoSink<IGameplayModel>& undo) {
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        if (!challenge.Build || !challenge.Build->Goal) return false;
        return AdvanceEntries(
            into, challenge.Build->Goal->Objects,
            [&](const BuildChallengeGoal::Object& object) { return object.TypeId == typeId; },
            [](BuildChallengeGoal::Object& object, ChallengeWalkSteps& undo) {
              undo.Set(object, &BuildChallengeGoal::Object::IsBuilt, true);
            });
      },
      false);
}

State Tracking::Looted(SceneObjectTypeId typeId) {
  UndoSink<IGameplayModel> undo;
  Looted(typeId, undo);
  return ChallengesJoined(undo);
}

void Tracking::Looted(SceneObjectTypeId typeId, UndoSink<IGameplayModel>& undo) {
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        if (!goal || !goal->IsLoot()) return false;
        return AdvanceEntries(
            into, goal->Loot->Chests,
            [&](const DailyChallengeLootGoal::Chest& chest) { return chest.TypeId == typeId; },
            [](DailyChallengeLootGoal::Chest& chest, ChallengeWalkSteps& undo) {
              undo.Add(chest, &DailyChallengeLootGoal::Chest::CompletedCount, 1);
            });
      },
      true);
}

State Tracking::LearnedBlueprint() {
  UndoSink<IGameplayModel> undo;
  LearnedBlueprint(undo);
  return ChallengesJoined(undo);
}

void Tracking::LearnedBlueprint(UndoSink<IGameplayModel>& undo) {
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        if (!goal || !goal->IsLearnBlueprint()) return false;
        return AdvanceCounter(
            into, goal->LearnBlueprint,
            [](DailyChallengeLearnBlueprintGoal& learn, ChallengeWalkSteps& undo) {
              undo.Add(learn, &DailyChallengeLearnBlueprintGoal::CompletedCount, 1);
            });
      },
      false);
}

State Tracking::OpenedSessionChest() {
  UndoSink<IGameplayModel> undo;
  OpenedSessionChest(undo);
  return ChallengesJoined(undo);
}

void Tracking::OpenedSessionChest(UndoSink<IGameplayModel>& undo) {
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        if (!goal || !goal->IsOpenSessionChest()) return false;
        return AdvanceCounter(
            into, goal->OpenSessionChest,
            [](DailyChallengeOpenSessionChestGoal& open, ChallengeWalkSteps& undo) {
              undo.Add(open, &DailyChallengeOpenSessionChestGoal::CompletedCount, 1);
            });
      },
      false);
}

State Tracking::Visited(SceneTypeId typeId) {
  UndoSink<IGameplayModel> undo;
  Visited(typeId, undo);
  return ChallengesJoined(undo);
}

void Tracking::Visited(SceneTypeId typeId, UndoSink<IGameplayModel>& undo) {
  const auto advance = [&](const std::shared_ptr<VisitChallengeGoal>& goal,
                           ChallengeWalkSteps& into) {
    if (!goal) return false;
    return AdvanceEntries(
        into, goal->Locations,
        [&](const VisitChallengeGoal::Location& location) { return location.TypeId == typeId; },
        [](VisitChallengeGoal::Location& location, ChallengeWalkSteps& undo) {
          undo.Set(location, &VisitChallengeGoal::Location::IsVisited, true);
        });
  };
  // Both walks into the sink: the daily ones' steps are undone first.
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        return challenge.Visit && advance(challenge.Visit->Goal, into);
      },
      false);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        return goal && advance(goal->Visit, into);
      },
      false);
}

State Tracking::GainedXp(int32_t points) {
  UndoSink<IGameplayModel> undo;
  GainedXp(points, undo);
  return ChallengesJoined(undo);
}

void Tracking::GainedXp(int32_t points, UndoSink<IGameplayModel>& undo) {
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        if (!goal || !goal->IsGainXp()) return false;
        return AdvanceCounter(into, goal->GainXp,
                              [&](DailyChallengeGainXpGoal& xp, ChallengeWalkSteps& undo) {
                                undo.Add(xp, &DailyChallengeGainXpGoal::CompletedAmount, points);
                              });
      },
      false);
}

State Tracking::CompletedDaily() {
  UndoSink<IGameplayModel> undo;
  CompletedDaily(undo);
  return ChallengesJoined(undo);
}

void Tracking::CompletedDaily(UndoSink<IGameplayModel>& undo) {
  ChallengeWalkSteps steps(*_challenges, undo);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      [](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        if (!goal || !goal->IsComplete()) return false;
        return AdvanceCounter(into, goal->Complete,
                              [](DailyChallengeCompleteGoal& complete, ChallengeWalkSteps& undo) {
                                undo.Add(complete, &DailyChallengeCompleteGoal::CompletedCount, 1);
                              });
      },
      false);
}

}  // namespace game
