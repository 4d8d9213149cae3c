// The goal tracking of the challenges (Tracking, declared with the challenges' wrapper).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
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

// One step of a tracking action: a field of a goal record written, with its old value, and the
// challenge whose announcement the step queued.
struct ChallengeFieldStep {
  enum class Kind : uint8_t { Count, Amount, Flag };
  union Old {
    int32_t count;
    double amount;
    bool flag;
  };

  template <class V>
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<V, int32_t>) {
      return Kind::Count;
    } else if constexpr (std::is_same_v<V, double>) {
      return Kind::Amount;
    } else {
      static_assert(std::is_same_v<V, bool>,
                    "a goal record's field is a count, an amount or a flag");
      return Kind::Flag;
    }
  }
  template <class V>
  static Old OldOf(V value) {
    Old old{};
    if constexpr (std::is_same_v<V, int32_t>) {
      old.count = value;
    } else if constexpr (std::is_same_v<V, double>) {
      old.amount = value;
    } else {
      old.flag = value;
    }
    return old;
  }

  // Writes the old value back while the record lives (a record a full update has dropped is the
  // server's state already).
  void WriteBack() const {
    const std::shared_ptr<void> held = record.lock();
    if (!held) return;
    switch (kind) {
      case Kind::Count:
        *static_cast<int32_t*>(field) = old.count;
        break;
      case Kind::Amount:
        *static_cast<double*>(field) = old.amount;
        break;
      case Kind::Flag:
        *static_cast<bool*>(field) = old.flag;
        break;
    }
  }

  std::weak_ptr<void> record;
  void* field = nullptr;  // inside the record
  Old old{};
  uint32_t challenge = 0;  // in the action's challenges
  Kind kind = Kind::Count;
};

// What one tracking action records, before its undo state takes it: the steps, the challenges
// they belong to, and the other states saved among them (each after the first `first` steps).
struct ChallengeStepLists {
  std::vector<ChallengeFieldStep> steps;
  std::vector<std::shared_ptr<const Challenge>> challenges;
  std::vector<std::pair<size_t, State>> others;
};

// The wrapper's step lists, lent to one action at a time and given back emptied with their room
// kept; an action that runs within another (a card payment's count of a completed daily
// challenge) borrows lists of its own.
struct ChallengeStepListPool {
  std::vector<std::unique_ptr<ChallengeStepLists>> spare;
};

// Items held in place up to Inline, the rest in blocks of at most N, each of its exact size: no
// block asks the allocator for a kilobyte or more (a request that large makes it merge all the
// small blocks freed before), and a short action's steps take no allocation of their own.
template <class T, size_t Inline, size_t N>
class ChallengeStepBlocks {
 public:
  explicit ChallengeStepBlocks(std::vector<T>& from) : _size(from.size()) {
    for (size_t at = 0; at < _size; ++at) {
      if (at < Inline) {
        _inline[at] = std::move(from[at]);
        continue;
      }
      if ((at - Inline) % N == 0) _rest.emplace_back().reserve(std::min(N, _size - at));
      _rest.back().push_back(std::move(from[at]));
    }
  }

  size_t size() const noexcept { return _size; }
  const T& operator[](size_t at) const {
    return at < Inline ? _inline[at] : _rest[(at - Inline) / N][(at - Inline) % N];
  }

 private:
  size_t _size;
  std::array<T, Inline> _inline {};
  std::vector<std::vector<T>> _rest;
};

// Up to Cap items in place, constructed only as many as given (an action of a step or two writes
// no room it does not use).
template <class T, size_t Cap>
class ChallengeInlineItems {
 public:
  explicit ChallengeInlineItems(std::vector<T>& from) : _size(from.size()) {
    for (size_t at = 0; at < _size; ++at) new (&_slots[at].item) T(std::move(from[at]));
  }
  ChallengeInlineItems(const ChallengeInlineItems&) = delete;
  ChallengeInlineItems& operator=(const ChallengeInlineItems&) = delete;
  ~ChallengeInlineItems() {
    for (size_t at = 0; at < _size; ++at) _slots[at].item.~T();
  }

  size_t size() const noexcept { return _size; }
  const T& operator[](size_t at) const { return _slots[at].item; }

 private:
  union Slot {
    Slot() {}   // leaves the item unconstructed
    ~Slot() {}  // the owner destroys the item
    T item;
  };
  size_t _size;
  std::array<Slot, Cap> _slots;
};

// The undo of the walks of one tracking action in one state, made from the action's step lists
// once it ends. Undoing queues each step's challenge announcement again, as the step queued it,
// and writes the step's old value back; the other states the walks saved (the card payments) are
// undone at their places among the steps: the latest first. Steps and Challenges hold the
// action's steps and challenges (in place for a short action, in blocks for a long one).
template <class Steps, class Challenges>
class ChallengeWalkUndo final : public IUndoState<IGameplayModel> {
 public:
  ChallengeWalkUndo(std::shared_ptr<const ChallengeEventCore> event, ChallengeStepLists& lists)
      : _event(std::move(event)),
        _steps(lists.steps),
        _challenges(lists.challenges),
        _others(std::move(lists.others)) {}

  void Undo(IGameplayModel& model) const override {
    const auto queue = core::Pull<core::IEventQueue<IGameplayModelReadonly>>();
    size_t end = _steps.size();
    for (auto other = _others.rbegin(); other != _others.rend(); ++other) {
      UndoSteps(*queue, other->first, end);
      end = other->first;
      other->second->Undo(model);
    }
    UndoSteps(*queue, 0, end);
  }

 private:
  void UndoSteps(core::IEventQueue<IGameplayModelReadonly>& queue, size_t from, size_t end) const {
    for (size_t at = end; at-- > from;) {
      const ChallengeFieldStep& step = _steps[at];
      queue.Enqueue(_event, _challenges[step.challenge]);
      step.WriteBack();
    }
  }

  const std::shared_ptr<const ChallengeEventCore> _event;
  const Steps _steps;
  const Challenges _challenges;
  const std::vector<std::pair<size_t, State>> _others;
};

// The undo state of the lists, of the smallest form that holds them: in place up to 16 steps
// (the challenges fewer or as many), so that the object asks the allocator for what the action
// needs and never for a kilobyte or more; past that in blocks.
template <size_t StepCap, size_t ChallengeCap>
State ChallengeWalkUndoIn(std::shared_ptr<const ChallengeEventCore> event,
                          ChallengeStepLists& lists) {
  using Steps = ChallengeInlineItems<ChallengeFieldStep, StepCap>;
  using Challenges = ChallengeInlineItems<std::shared_ptr<const Challenge>, ChallengeCap>;
  return std::make_shared<const ChallengeWalkUndo<Steps, Challenges>>(std::move(event), lists);
}

template <size_t StepCap>
State ChallengeWalkUndoOfSteps(std::shared_ptr<const ChallengeEventCore> event,
                               ChallengeStepLists& lists) {
  const size_t challenges = lists.challenges.size();
  if constexpr (StepCap > 4) {
    if (challenges > StepCap / 2)
      return ChallengeWalkUndoIn<StepCap, StepCap>(std::move(event), lists);
    if (challenges > StepCap / 4) {
      return ChallengeWalkUndoIn<StepCap, StepCap / 2>(std::move(event), lists);
    }
    return ChallengeWalkUndoIn<StepCap, StepCap / 4>(std::move(event), lists);
  } else {
    (void)challenges;
    return ChallengeWalkUndoIn<StepCap, StepCap>(std::move(event), lists);
  }
}

State MakeChallengeWalkUndo(std::shared_ptr<const ChallengeEventCore> event,
                            ChallengeStepLists& lists) {
  const size_t steps = lists.steps.size();
  if (steps <= 2) return ChallengeWalkUndoOfSteps<2>(std::move(event), lists);
  if (steps <= 4) return ChallengeWalkUndoOfSteps<4>(std::move(event), lists);
  if (steps <= 8) return ChallengeWalkUndoOfSteps<8>(std::move(event), lists);
  if (steps <= 16) return ChallengeWalkUndoOfSteps<16>(std::move(event), lists);
  using Steps = ChallengeStepBlocks<ChallengeFieldStep, 10, 24>;                    // 40 bytes each
  using Challenges = ChallengeStepBlocks<std::shared_ptr<const Challenge>, 6, 60>;  // 16 bytes each
  return std::make_shared<const ChallengeWalkUndo<Steps, Challenges>>(std::move(event), lists);
}

const DailyChallengeGoal* DailyGoal(const Challenge& challenge) {
  return challenge.Daily ? challenge.Daily->Goal.get() : nullptr;
}

// Where the walks of one tracking action record what they change: step lists borrowed from the
// wrapper's pool at the first step (given back at the end), or, for an action nobody undoes,
// nothing (the steps only write).
class ChallengeWalkSteps final {
 public:
  // `pool` is the wrapper's slot of its step lists; null to record nothing.
  ChallengeWalkSteps(SpChallengesWrapper& wrapper, std::shared_ptr<void>* pool)
      : _wrapper(wrapper), _pool(pool) {}
  ChallengeWalkSteps(const ChallengeWalkSteps&) = delete;
  ChallengeWalkSteps& operator=(const ChallengeWalkSteps&) = delete;
  ~ChallengeWalkSteps() { GiveBack(); }

  // The challenge the walk visits; Visit names the next one.
  void Visit(const ChallengePtr& challenge) {
    _challenge = &challenge;
    _announced = nullptr;
    _begun = false;
  }

  // Writes the visited challenge's record field, recording the old value.
  template <class T, class V>
  void Set(T& record, V T::*field, V value) {
    V& held = record.*field;
    if (!_pool) {
      held = value;
      return;
    }
    ChallengeStepLists& lists = Lists();
    if (!_begun) {
      // The list's copy is the one the announcements carry: one shared pointer per challenge.
      lists.challenges.emplace_back(*_challenge);
      _announced = &lists.challenges.back();
      _begun = true;
    }
    lists.steps.push_back(ChallengeFieldStep{
        record.weak_from_this(), &held, ChallengeFieldStep::OldOf(held),
        static_cast<uint32_t>(lists.challenges.size() - 1), ChallengeFieldStep::KindOf<V>()});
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
  // Queues the visited challenge's change event.
  void Announce() { _wrapper.OnChallengeChanged.Enqueue(Announced()); }
  // A state to undo after the steps recorded so far.
  void Save(State state) {
    if (!_pool || !state) return;
    ChallengeStepLists& lists = Lists();
    lists.others.emplace_back(lists.steps.size(), std::move(state));
  }

  // The undo of everything recorded; the empty state when nothing was.
  State Take() {
    if (!_lists) return UndoState::EmptyGameplay();
    State undo = MakeChallengeWalkUndo(_wrapper.OnChallengeChanged.Core(), *_lists);
    GiveBack();
    return undo;
  }

 private:
  ChallengeStepLists& Lists() {
    if (_lists) return *_lists;
    if (!*_pool) *_pool = std::make_shared<ChallengeStepListPool>();
    auto& spare = static_cast<ChallengeStepListPool*>(_pool->get())->spare;
    if (spare.empty()) {
      _lists = std::make_unique<ChallengeStepLists>();
    } else {
      _lists = std::move(spare.back());
      spare.pop_back();
    }
    return *_lists;
  }
  // The lists emptied (their room kept) and back in the pool.
  void GiveBack() noexcept {
    if (!_lists) return;
    _lists->steps.clear();
    _lists->challenges.clear();
    _lists->others.clear();
    auto& spare = static_cast<ChallengeStepListPool*>(_pool->get())->spare;
    try {
      spare.push_back(std::move(_lists));
    } catch (...) {
      _lists.reset();  // out of memory: the lists go, the pool stays as it was
    }
  }
  // The visited challenge as its event carries it, shared once per challenge (the step list's
  // copy once a step is recorded: no later challenge is added to the list before Visit).
  const std::shared_ptr<const Challenge>& Announced() {
    if (!_announced) {
      _announcedHeld = *_challenge;
      _announced = &_announcedHeld;
    }
    return *_announced;
  }

  SpChallengesWrapper& _wrapper;
  std::shared_ptr<void>* const _pool;
  std::unique_ptr<ChallengeStepLists> _lists;  // borrowed at the first step
  const ChallengePtr* _challenge = nullptr;
  std::shared_ptr<const Challenge> _announcedHeld;
  const std::shared_ptr<const Challenge>* _announced = nullptr;
  bool _begun = false;
};

// HasSamePrototype's answers for one crafted item type, remembered for the first few types asked
// about (the rest asked afresh).
class SamePrototypeAnswers final {
 public:
  bool Of(InventoryItemTypeId id, InventoryItemTypeId crafted, const IStaticDataService& statics) {
    for (size_t at = 0; at < _count; ++at) {
      if (_answers[at].first == id) return _answers[at].second;
    }
    const bool same = HasSamePrototype(id, crafted, statics);
    if (_count < _answers.size()) _answers[_count++] = {id, same};
    return same;
  }

 private:
  std::array<std::pair<InventoryItemTypeId, bool>, 16> _answers{};
  size_t _count = 0;
};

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

// Whether Challenge::TryIsCompleted answers for the challenge (a goal decides), without judging
// the goal's entries.
bool CanJudgeChallenge(const Challenge& challenge) {
  if (const DailyChallenge* daily = challenge.Daily.get()) {
    const DailyChallengeGoal* goal = daily->Goal.get();
    return goal &&
           (goal->Collect || goal->Kill || goal->Loot || goal->Complete || goal->LearnBlueprint ||
            goal->GainXp || goal->BeOnline || goal->OpenSessionChest || goal->Visit);
  }
  if (challenge.Build) return challenge.Build->Goal != nullptr;
  if (challenge.Craft) return challenge.Craft->Goal != nullptr;
  if (challenge.Kill) return challenge.Kill->Goal != nullptr;
  if (challenge.Visit) return challenge.Visit->Goal != nullptr;
  return false;
}

// Whether the challenge has the goal of the kind (the record's Goal set).
template <auto Kind>
bool GoalOf(const Challenge& challenge) {
  return challenge.*Kind && (challenge.*Kind)->Goal;
}
// Whether the challenge is daily with the goal of the kind.
template <auto Kind>
bool DailyOf(const Challenge& challenge) {
  const DailyChallengeGoal* goal = DailyGoal(challenge);
  return goal && goal->*Kind;
}

// Where the challenges that a later walk of the same action can touch stand in the lists, as an
// earlier walk found them: an index of the list of all challenges, or a card's and an index in
// it. Past its room it holds no answer, and the later walk reads the lists whole.
class WalkSpots final {
 public:
  static constexpr uint32_t kAll = UINT32_MAX;  // the card of a spot in the list of all
  struct Spot {
    uint32_t card = kAll;
    uint32_t at = 0;
  };

  void Add(uint32_t card, size_t at) {
    if (_count < _spots.size()) _spots[_count] = Spot{card, static_cast<uint32_t>(at)};
    ++_count;
  }
  // Whether every spot was kept.
  bool Whole() const noexcept { return _count <= _spots.size(); }
  size_t size() const noexcept { return _count; }
  const Spot& operator[](size_t at) const { return _spots[at]; }

  const UserChallengesData* data = nullptr;  // the lists the spots index

 private:
  std::array<Spot, 64> _spots{};
  size_t _count = 0;
};

// Answers false for every challenge: a walk that gathers no spots for a later one.
struct NoLaterWalk {
  bool operator()(const Challenge& /*challenge*/) const { return false; }
};

// Walks the open challenges: `advance(challenge, steps)` makes one challenge's steps through
// `steps`, which records them, and answers whether it touched the challenge; `applies(challenge)`
// answers false only for a challenge `advance` would not touch (a goal of another kind), whose
// completion then needs no judging. Completions are
// announced and, with `payCards`, card challenges paid (their states recorded in `steps` too). A
// challenge in an undefined state is warned of once (`warned` holds the ids warned of) and skipped.
//
// With `gather`, the walk also notes where the judgeable challenges stand that `later` picks (the
// `applies` of a later walk of the same action). With `only`, the walk visits just the spots an
// earlier walk of the action gathered, which stand as they were: tracking changes goal entries'
// progress, never the lists, a card's opening or a challenge's goal records. Paying a card
// challenge may change them, so after a payment the walk goes on over the lists themselves, by
// index from the next place, as a whole walk would.
template <class Applies, class Advance, class Later = NoLaterWalk>
void WalkOpen(SpChallengesWrapper& wrapper, std::vector<int32_t>& warned, ChallengeWalkSteps& steps,
              Applies&& applies, Advance&& advance, bool payCards, WalkSpots* gather = nullptr,
              const WalkSpots* only = nullptr, Later&& later = {}) {
  UserChallengesData* data = wrapper.Challenges();
  if (!data) return;
  if (gather) gather->data = data;
  // Whether the visit paid a card challenge.
  const auto visit = [&](const ChallengePtr& challenge, uint32_t card, size_t at)
      __attribute__((always_inline)) {
    if (!challenge) return false;
    if (!CanJudgeChallenge(*challenge)) {
      if (std::find(warned.begin(), warned.end(), challenge->Id) == warned.end()) {
        warned.push_back(challenge->Id);
        Log().Warn(
            base::Format("Challenge [ {0} ] is in undefined state and is not tracked. "
                         "Json: {1}.",
                         challenge->Id, json::ToJsonStr(*challenge)));
      }
      return false;
    }
    if (gather && later(*challenge)) gather->Add(card, at);
    if (!applies(*challenge)) return false;
    if (challenge->TryIsCompleted() != std::optional<bool>(false)) return false;
    steps.Visit(challenge);
    if (!advance(*challenge, steps)) return false;
    if (challenge->TryIsCompleted() != std::optional<bool>(true)) return false;
    if (GameNotificationWrapper* notifications = wrapper.User().Notifications()) {
      notifications->Enqueue(std::make_shared<ChallengeCompletedNotification>());
    }
    wrapper.OnChanged.Enqueue();
    if (!payCards || card == WalkSpots::kAll) return false;
    steps.Save(wrapper.Complete(challenge));
    return true;
  };
  // The lists by index from the place (card, at): a card's payment reports a completed daily
  // challenge, which walks again.
  const auto walkFrom = [&](uint32_t fromCard, size_t fromAt) __attribute__((always_inline)) {
    if (fromCard == WalkSpots::kAll && data->All) {
      for (size_t at = fromAt; at < data->All->size(); ++at) {
        (void)visit((*data->All)[at], WalkSpots::kAll, at);
      }
    }
    if (!data->OldDaily) return;
    const auto& cards = data->OldDaily->Cards;
    for (size_t card = fromCard == WalkSpots::kAll ? 0 : fromCard; card < cards.size(); ++card) {
      if (!cards[card] || !cards[card]->IsOpened) continue;
      const auto& challenges = cards[card]->Challenges;
      for (size_t at = card == fromCard ? fromAt : 0; at < challenges.size(); ++at) {
        (void)visit(challenges[at], static_cast<uint32_t>(card), at);
      }
    }
  };
  if (!only || !only->Whole() || only->data != data) {
    walkFrom(WalkSpots::kAll, 0);
    return;
  }
  for (size_t spot = 0; spot < only->size(); ++spot) {
    const WalkSpots::Spot place = (*only)[spot];
    const ChallengePtr* challenge = nullptr;
    if (place.card == WalkSpots::kAll) {
      if (data->All && place.at < data->All->size()) challenge = &(*data->All)[place.at];
    } else if (data->OldDaily && place.card < data->OldDaily->Cards.size()) {
      const auto& card = data->OldDaily->Cards[place.card];
      if (card && card->IsOpened && place.at < card->Challenges.size()) {
        challenge = &card->Challenges[place.at];
      }
    }
    if (!challenge) continue;
    if (visit(*challenge, place.card, place.at)) {
      walkFrom(place.card, size_t{place.at} + 1);
      return;
    }
  }
}

}  // namespace

std::shared_ptr<void>& Tracking::StepLists() const { return _challenges->_trackingSteps; }

void Tracking::Online(double seconds, UndoSink<IGameplayModel>& undo) {
  if (undo.Records()) {
    undo.Save(Online(seconds));
    return;
  }
  // Nobody undoes these steps: the goals advance and the events go out without undo states.
  ChallengeWalkSteps steps(*_challenges, nullptr);
  WalkOpen(*_challenges, _challenges->_warnedUndefined, steps,
           DailyOf<&DailyChallengeGoal::BeOnline>, OnlineStep(seconds), false);
}

State Tracking::Online(double seconds) {
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(*_challenges, _challenges->_warnedUndefined, steps,
           DailyOf<&DailyChallengeGoal::BeOnline>, OnlineStep(seconds), false);
  return steps.Take();
}

State Tracking::Collected(int32_t itemTypeId, int32_t count) {
  const auto typeId = static_cast<InventoryItemTypeId>(itemTypeId);
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, DailyOf<&DailyChallengeGoal::Collect>,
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
  return steps.Take();
}

State Tracking::Crafted(int32_t itemTypeId, int32_t count) {
  const auto typeId = static_cast<InventoryItemTypeId>(itemTypeId);
  const auto statics = _challenges->Static.Get();
  // The goals name a few item types many times: each one's chain is walked once per action.
  SamePrototypeAnswers same;
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, GoalOf<&Challenge::Craft>,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        if (!challenge.Craft || !challenge.Craft->Goal) return false;
        return AdvanceEntries(
            into, challenge.Craft->Goal->Items,
            [&](const CraftChallengeGoal::InventoryItem& item) {
              return item.TypeId == typeId || (statics && same.Of(item.TypeId, typeId, *statics));
            },
            [&](CraftChallengeGoal::InventoryItem& item, ChallengeWalkSteps& undo) {
              undo.Add(item, &CraftChallengeGoal::InventoryItem::CompletedCount, count);
            });
      },
      false);
  return steps.Take();
}

State Tracking::Killed(const SceneWrapper& scene, SceneObjectTypeId typeId,
                       std::optional<InventoryItemTypeId> weaponTypeId) {
  const auto statics = _challenges->Static.Get();
  if (!statics) return UndoState::EmptyGameplay();
  const auto advance = [&](const std::shared_ptr<KillChallengeGoal>& goal,
                           ChallengeWalkSteps& into) {
    if (!goal) return false;
    return AdvanceEntries(
        into, goal->Npcs,
        [&](const KillChallengeGoal::Npc& npc) {
          return npc.IsSuitable(scene, typeId, weaponTypeId, *statics);
        },
        [](KillChallengeGoal::Npc& npc, ChallengeWalkSteps& undo) {
          undo.Add(npc, &KillChallengeGoal::Npc::CompletedCount, 1);
        });
  };
  // Both walks into one state: the daily ones' steps are undone first. The first notes where the
  // daily kill challenges stand, and the second visits those.
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkSpots daily;
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, GoalOf<&Challenge::Kill>,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        return challenge.Kill && advance(challenge.Kill->Goal, into);
      },
      false, &daily, nullptr, DailyOf<&DailyChallengeGoal::Kill>);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, DailyOf<&DailyChallengeGoal::Kill>,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        return goal && advance(goal->Kill, into);
      },
      true, nullptr, &daily);
  return steps.Take();
}

State Tracking::Built(SceneObjectTypeId typeId) {
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, GoalOf<&Challenge::Build>,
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
  return steps.Take();
}

State Tracking::Looted(SceneObjectTypeId typeId) {
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, DailyOf<&DailyChallengeGoal::Loot>,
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
  return steps.Take();
}

State Tracking::LearnedBlueprint() {
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      DailyOf<&DailyChallengeGoal::LearnBlueprint>,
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
  return steps.Take();
}

State Tracking::OpenedSessionChest() {
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps,
      DailyOf<&DailyChallengeGoal::OpenSessionChest>,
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
  return steps.Take();
}

State Tracking::Visited(SceneTypeId typeId) {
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
  // Both walks into one state: the daily ones' steps are undone first. The first notes where the
  // daily visit challenges stand, and the second visits those.
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkSpots daily;
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, GoalOf<&Challenge::Visit>,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        return challenge.Visit && advance(challenge.Visit->Goal, into);
      },
      false, &daily, nullptr, DailyOf<&DailyChallengeGoal::Visit>);
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, DailyOf<&DailyChallengeGoal::Visit>,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        return goal && advance(goal->Visit, into);
      },
      false, nullptr, &daily);
  return steps.Take();
}

State Tracking::GainedXp(int32_t points) {
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, DailyOf<&DailyChallengeGoal::GainXp>,
      [&](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        if (!goal || !goal->IsGainXp()) return false;
        return AdvanceCounter(into, goal->GainXp,
                              [&](DailyChallengeGainXpGoal& xp, ChallengeWalkSteps& undo) {
                                undo.Add(xp, &DailyChallengeGainXpGoal::CompletedAmount, points);
                              });
      },
      false);
  return steps.Take();
}

State Tracking::CompletedDaily() {
  ChallengeWalkSteps steps(*_challenges, &StepLists());
  WalkOpen(
      *_challenges, _challenges->_warnedUndefined, steps, DailyOf<&DailyChallengeGoal::Complete>,
      [](const Challenge& challenge, ChallengeWalkSteps& into) {
        const DailyChallengeGoal* goal = DailyGoal(challenge);
        if (!goal || !goal->IsComplete()) return false;
        return AdvanceCounter(into, goal->Complete,
                              [](DailyChallengeCompleteGoal& complete, ChallengeWalkSteps& undo) {
                                undo.Add(complete, &DailyChallengeCompleteGoal::CompletedCount, 1);
                              });
      },
      false);
  return steps.Take();
}

}  // namespace game
