// The goal tracking of the challenges (Tracking, declared with the challenges' wrapper).

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "base/format.h"
#include "core/models/events/event.h"
#include "game/models/gameplay/modules/challenges/challenge_notifications.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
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

// The undo of the progress steps of one challenge in one state, so that a walk allocates per
// challenge it touches rather than per step. Each step writes a field of a goal record and keeps
// its old value, which the undo writes back while the record lives (a record a full update has
// dropped is the server's state already), after queueing the challenge's announcement again, as
// the step queued it: the latest step first.
class ChallengeStepsUndo final : public IUndoState<IGameplayModel> {
 public:
  ChallengeStepsUndo(const SpChallengesWrapper& wrapper, std::shared_ptr<const Challenge> challenge)
      : _event(wrapper.OnChallengeChanged.Core()), _challenge(std::move(challenge)) {}

  // Writes the record's field, keeping its old value.
  template <class T, class V>
  void Set(T& record, V T::*field, V value) {
    V& held = record.*field;
    Step& step = Push();
    step.record = record.weak_from_this();
    step.field = &held;
    step.old = held;
    held = value;
  }
  template <class T>
  void Add(T& record, int32_t T::*field, int32_t by) {
    Set(record, field, ChallengeProgress::AddSaturated(record.*field, by));
  }
  template <class T>
  void Add(T& record, double T::*field, double by) {
    Set(record, field, ChallengeProgress::AddAmount(record.*field, by));
  }

  void Undo(IGameplayModel& /*model*/) const override {
    for (size_t at = _count; at-- > 0;) {
      core::Pull<core::IEventQueue<IGameplayModelReadonly>>()->Enqueue(_event, _challenge);
      const Step& step = at < kInline ? _inline[at] : _more[at - kInline];
      const std::shared_ptr<void> held = step.record.lock();
      if (!held) continue;
      std::visit([&](auto old) { *static_cast<decltype(old)*>(step.field) = old; }, step.old);
    }
  }

 private:
  struct Step {
    std::weak_ptr<void> record;
    void* field = nullptr;  // inside the record
    std::variant<int32_t, double, bool> old;
  };
  // Goals hold one to three entries: their steps stay in the state itself.
  static constexpr size_t kInline = 3;

  Step& Push() {
    ++_count;
    if (_count <= kInline) return _inline[_count - 1];
    return _more.emplace_back();
  }

  const std::shared_ptr<const ChallengeEventCore> _event;
  const std::shared_ptr<const Challenge> _challenge;
  std::array<Step, kInline> _inline;
  std::vector<Step> _more;
  size_t _count = 0;
};

// The states of one walk in one object, in place of a chain of pairs; undone latest first.
class WalkUndo final : public IUndoState<IGameplayModel> {
 public:
  explicit WalkUndo(std::vector<State> states) : _states(std::move(states)) {}

  void Undo(IGameplayModel& model) const override {
    for (auto state = _states.rbegin(); state != _states.rend(); ++state) (*state)->Undo(model);
  }

 private:
  const std::vector<State> _states;
};

// Applies the step to every entry the predicate picks, announcing the challenge once per entry.
template <class T, class Match, class Step>
State AdvanceEntries(SpChallengesWrapper& wrapper, const ChallengePtr& challenge,
                     const std::vector<std::shared_ptr<T>>& entries, Match&& match, Step&& step) {
  std::shared_ptr<ChallengeStepsUndo> undo;
  for (const auto& entry : entries) {
    if (!entry || !match(*entry)) continue;
    if (!undo) undo = std::make_shared<ChallengeStepsUndo>(wrapper, challenge);
    step(*entry, *undo);
    wrapper.OnChallengeChanged.Enqueue(std::shared_ptr<const Challenge>(challenge));
  }
  return undo;
}

// Applies the counter goal's step once and announces the challenge; none without the goal.
template <class T, class Step>
State AdvanceCounter(SpChallengesWrapper& wrapper, const ChallengePtr& challenge,
                     const std::shared_ptr<T>& goal, Step&& step) {
  if (!goal) return nullptr;
  auto undo = std::make_shared<ChallengeStepsUndo>(wrapper, challenge);
  step(*goal, *undo);
  wrapper.OnChallengeChanged.Enqueue(std::shared_ptr<const Challenge>(challenge));
  return undo;
}

const DailyChallengeGoal* DailyGoal(const Challenge& challenge) {
  return challenge.Daily ? challenge.Daily->Goal.get() : nullptr;
}

}  // namespace

State Tracking::Walk(const std::function<State(const ChallengePtr&)>& advance, bool payCards) {
  SpChallengesWrapper& wrapper = *_challenges;
  UserChallengesData* data = wrapper.Challenges();
  if (!data) return UndoState::EmptyGameplay();
  std::vector<State> undo;
  const auto save = [&undo](State state) {
    if (!state) return;
    if (undo.empty()) undo.reserve(8);
    undo.push_back(std::move(state));
  };
  const auto visit = [&](const ChallengePtr& challenge, bool onCard) {
    if (!challenge) return;
    const std::optional<bool> completed = challenge->TryIsCompleted();
    if (!completed) {
      auto& warned = wrapper._warnedUndefined;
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
    State advanced = advance(challenge);
    if (!advanced) return;
    save(std::move(advanced));
    if (challenge->TryIsCompleted() != std::optional<bool>(true)) return;
    if (GameNotificationWrapper* notifications = wrapper.User().Notifications()) {
      notifications->Enqueue(std::make_shared<ChallengeCompletedNotification>());
    }
    wrapper.OnChanged.Enqueue();
    if (payCards && onCard) save(wrapper.Complete(challenge));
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
  if (undo.empty()) return UndoState::EmptyGameplay();
  if (undo.size() == 1) return std::move(undo.front());
  return std::make_shared<const WalkUndo>(std::move(undo));
}

void Tracking::Online(double seconds, UndoSink<IGameplayModel>& undo) {
  if (undo.Records()) {
    undo.Save(Online(seconds));
    return;
  }
  // Nobody undoes these steps: the goals advance and the events go out without undo states.
  (void)Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsBeOnline()) return nullptr;
        DailyChallengeBeOnlineGoal& online = *goal->BeOnline;
        online.CompletedAmount = ChallengeProgress::AddAmount(online.CompletedAmount, seconds);
        _challenges->OnChallengeChanged.Enqueue(std::shared_ptr<const Challenge>(challenge));
        return UndoState::EmptyGameplay();  // touched, with nothing to undo
      },
      false);
}

State Tracking::Online(double seconds) {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsBeOnline()) return nullptr;
        return AdvanceCounter(*_challenges, challenge, goal->BeOnline,
                              [&](DailyChallengeBeOnlineGoal& online, ChallengeStepsUndo& undo) {
                                undo.Add(online, &DailyChallengeBeOnlineGoal::CompletedAmount,
                                         seconds);
                              });
      },
      false);
}

State Tracking::Collected(int32_t itemTypeId, int32_t count) {
  const auto typeId = static_cast<InventoryItemTypeId>(itemTypeId);
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsCollect()) return nullptr;
        return AdvanceEntries(
            *_challenges, challenge, goal->Collect->Resources,
            [&](const DailyChallengeCollectGoal::Resource& resource) {
              return resource.TypeId == typeId;
            },
            [&](DailyChallengeCollectGoal::Resource& resource, ChallengeStepsUndo& undo) {
              undo.Add(resource, &DailyChallengeCollectGoal::Resource::CompletedCount, count);
            });
      },
      true);
}

State Tracking::Crafted(int32_t itemTypeId, int32_t count) {
  const auto typeId = static_cast<InventoryItemTypeId>(itemTypeId);
  const auto statics = _challenges->Static.Get();
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        if (!challenge->Craft || !challenge->Craft->Goal) return nullptr;
        return AdvanceEntries(
            *_challenges, challenge, challenge->Craft->Goal->Items,
            [&](const CraftChallengeGoal::InventoryItem& item) {
              return item.TypeId == typeId ||
                     (statics && HasSamePrototype(item.TypeId, typeId, *statics));
            },
            [&](CraftChallengeGoal::InventoryItem& item, ChallengeStepsUndo& undo) {
              undo.Add(item, &CraftChallengeGoal::InventoryItem::CompletedCount, count);
            });
      },
      false);
}

State Tracking::Killed(const SceneWrapper& scene, SceneObjectTypeId typeId,
                       std::optional<InventoryItemTypeId> weaponTypeId) {
  const auto statics = _challenges->Static.Get();
  if (!statics) return UndoState::EmptyGameplay();
  const auto advance = [&](const ChallengePtr& challenge,
                           const std::shared_ptr<KillChallengeGoal>& goal) -> State {
    if (!goal) return nullptr;
    return AdvanceEntries(
        *_challenges, challenge, goal->Npcs,
        [&](const KillChallengeGoal::Npc& npc) {
          return npc.IsSuitable(scene, typeId, weaponTypeId, *statics);
        },
        [](KillChallengeGoal::Npc& npc, ChallengeStepsUndo& undo) {
          undo.Add(npc, &KillChallengeGoal::Npc::CompletedCount, 1);
        });
  };
  State undo = Walk(
      [&](const ChallengePtr& challenge) -> State {
        return challenge->Kill ? advance(challenge, challenge->Kill->Goal) : nullptr;
      },
      false);
  UndoState::SaveTo(Walk(
                        [&](const ChallengePtr& challenge) -> State {
                          const DailyChallengeGoal* goal = DailyGoal(*challenge);
                          return goal ? advance(challenge, goal->Kill) : nullptr;
                        },
                        true),
                    undo);
  return undo;
}

State Tracking::Built(SceneObjectTypeId typeId) {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        if (!challenge->Build || !challenge->Build->Goal) return nullptr;
        return AdvanceEntries(
            *_challenges, challenge, challenge->Build->Goal->Objects,
            [&](const BuildChallengeGoal::Object& object) { return object.TypeId == typeId; },
            [](BuildChallengeGoal::Object& object, ChallengeStepsUndo& undo) {
              undo.Set(object, &BuildChallengeGoal::Object::IsBuilt, true);
            });
      },
      false);
}

State Tracking::Looted(SceneObjectTypeId typeId) {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsLoot()) return nullptr;
        return AdvanceEntries(
            *_challenges, challenge, goal->Loot->Chests,
            [&](const DailyChallengeLootGoal::Chest& chest) { return chest.TypeId == typeId; },
            [](DailyChallengeLootGoal::Chest& chest, ChallengeStepsUndo& undo) {
              undo.Add(chest, &DailyChallengeLootGoal::Chest::CompletedCount, 1);
            });
      },
      true);
}

State Tracking::LearnedBlueprint() {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsLearnBlueprint()) return nullptr;
        return AdvanceCounter(
            *_challenges, challenge, goal->LearnBlueprint,
            [](DailyChallengeLearnBlueprintGoal& learn, ChallengeStepsUndo& undo) {
              undo.Add(learn, &DailyChallengeLearnBlueprintGoal::CompletedCount, 1);
            });
      },
      false);
}

State Tracking::OpenedSessionChest() {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsOpenSessionChest()) return nullptr;
        return AdvanceCounter(
            *_challenges, challenge, goal->OpenSessionChest,
            [](DailyChallengeOpenSessionChestGoal& open, ChallengeStepsUndo& undo) {
              undo.Add(open, &DailyChallengeOpenSessionChestGoal::CompletedCount, 1);
            });
      },
      false);
}

State Tracking::Visited(SceneTypeId typeId) {
  const auto advance = [&](const ChallengePtr& challenge,
                           const std::shared_ptr<VisitChallengeGoal>& goal) -> State {
    if (!goal) return nullptr;
    return AdvanceEntries(
        *_challenges, challenge, goal->Locations,
        [&](const VisitChallengeGoal::Location& location) { return location.TypeId == typeId; },
        [](VisitChallengeGoal::Location& location, ChallengeStepsUndo& undo) {
          undo.Set(location, &VisitChallengeGoal::Location::IsVisited, true);
        });
  };
  State undo = Walk(
      [&](const ChallengePtr& challenge) -> State {
        return challenge->Visit ? advance(challenge, challenge->Visit->Goal) : nullptr;
      },
      false);
  UndoState::SaveTo(Walk(
                        [&](const ChallengePtr& challenge) -> State {
                          const DailyChallengeGoal* goal = DailyGoal(*challenge);
                          return goal ? advance(challenge, goal->Visit) : nullptr;
                        },
                        false),
                    undo);
  return undo;
}

State Tracking::GainedXp(int32_t points) {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsGainXp()) return nullptr;
        return AdvanceCounter(*_challenges, challenge, goal->GainXp,
                              [&](DailyChallengeGainXpGoal& xp, ChallengeStepsUndo& undo) {
                                undo.Add(xp, &DailyChallengeGainXpGoal::CompletedAmount, points);
                              });
      },
      false);
}

State Tracking::CompletedDaily() {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsComplete()) return nullptr;
        return AdvanceCounter(*_challenges, challenge, goal->Complete,
                              [](DailyChallengeCompleteGoal& complete, ChallengeStepsUndo& undo) {
                                undo.Add(complete, &DailyChallengeCompleteGoal::CompletedCount, 1);
                              });
      },
      false);
}

}  // namespace game
