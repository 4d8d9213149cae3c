// The goal tracking of the challenges (Tracking, declared with the challenges' wrapper).

#include <algorithm>
#include <memory>

#include "base/format.h"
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

// Applies the step to every entry the predicate picks, announcing the challenge once per entry.
template <class T, class Match, class Step>
State AdvanceEntries(SpChallengesWrapper& wrapper, const ChallengePtr& challenge,
                     const std::vector<std::shared_ptr<T>>& entries, Match&& match, Step&& step) {
  State undo;
  for (const auto& entry : entries) {
    if (!entry || !match(*entry)) continue;
    UndoState::SaveTo(step(*entry), undo);
    UndoState::SaveTo(
        Undo::Enqueue(wrapper.OnChallengeChanged, std::shared_ptr<const Challenge>(challenge)),
        undo);
  }
  return undo;
}

// Applies the counter goal's step once and announces the challenge; none without the goal.
template <class T, class Step>
State AdvanceCounter(SpChallengesWrapper& wrapper, const ChallengePtr& challenge,
                     const std::shared_ptr<T>& goal, Step&& step) {
  if (!goal) return nullptr;
  State undo = step(*goal);
  UndoState::SaveTo(
      Undo::Enqueue(wrapper.OnChallengeChanged, std::shared_ptr<const Challenge>(challenge)), undo);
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
  State undo = UndoState::EmptyGameplay();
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
    const State advanced = advance(challenge);
    if (!advanced) return;
    UndoState::SaveTo(advanced, undo);
    if (challenge->TryIsCompleted() != std::optional<bool>(true)) return;
    if (GameNotificationWrapper* notifications = wrapper.User().Notifications()) {
      notifications->Enqueue(std::make_shared<ChallengeCompletedNotification>());
    }
    wrapper.OnChanged.Enqueue();
    if (payCards && onCard) UndoState::SaveTo(wrapper.Complete(challenge), undo);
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
  return undo;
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
        return AdvanceCounter(
            *_challenges, challenge, goal->BeOnline,
            [&](DailyChallengeBeOnlineGoal& online) { return online.Gain(seconds); });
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
            [&](DailyChallengeCollectGoal::Resource& resource) {
              return resource.Complete(count);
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
            [&](CraftChallengeGoal::InventoryItem& item) { return item.Crafted(count); });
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
        [](KillChallengeGoal::Npc& npc) { return npc.Complete(1); });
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
            [](BuildChallengeGoal::Object& object) { return object.MakeBuilt(); });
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
            [](DailyChallengeLootGoal::Chest& chest) { return chest.Complete(1); });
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
            [](DailyChallengeLearnBlueprintGoal& learn) { return learn.Learn(); });
      },
      false);
}

State Tracking::OpenedSessionChest() {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsOpenSessionChest()) return nullptr;
        return AdvanceCounter(*_challenges, challenge, goal->OpenSessionChest,
                              [](DailyChallengeOpenSessionChestGoal& open) { return open.Open(); });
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
        [](VisitChallengeGoal::Location& location) { return location.Visit(); });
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
                              [&](DailyChallengeGainXpGoal& xp) { return xp.Gain(points); });
      },
      false);
}

State Tracking::CompletedDaily() {
  return Walk(
      [&](const ChallengePtr& challenge) -> State {
        const DailyChallengeGoal* goal = DailyGoal(*challenge);
        if (!goal || !goal->IsComplete()) return nullptr;
        return AdvanceCounter(
            *_challenges, challenge, goal->Complete,
            [](DailyChallengeCompleteGoal& complete) { return complete.Complete(); });
      },
      false);
}

}  // namespace game
