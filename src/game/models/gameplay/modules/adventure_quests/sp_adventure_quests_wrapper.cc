/*
 * Looks up the player's adventure quests, checks claims on them, and adds, closes and claims them.
 * A quest can point to a giver object in a scene, so adding and closing edit the scene as well as
 * the quest list, and a failure halfway takes back what was already done. The EnsureCan methods
 * change nothing and hold the rules on items, room and repeated claims; the claim methods do not
 * test these again, so the checks must run first. ClaimReward goes on to ClaimTotalReward when it
 * claims the last task of a quest that has no total reward.
 */
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/faction_event_expire_soon_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/quest_giver_type.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/user_game_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AdventureQuestsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpAdventureQuestsWrapper");
  return log;
}

const std::vector<ISpAdventureQuestsWrapper::QuestPtr>& NoQuests() {
  static const std::vector<ISpAdventureQuestsWrapper::QuestPtr> none;
  return none;
}

// Collects one number from each held quest, skipping null entries, for the lists shown in the
// failure messages of the Required methods.
template <class TKey>
std::vector<int32_t> HeldKeys(const std::vector<ISpAdventureQuestsWrapper::QuestPtr>& all,
                              TKey key) {
  std::vector<int32_t> keys;
  keys.reserve(all.size());
  for (const auto& quest : all) {
    if (quest) keys.push_back(key(*quest));
  }
  return keys;
}

// The task of the index; the list's own out-of-range failure otherwise.
const AdventureQuestTaskType& TaskAt(const AdventureQuestType& type, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= type.Tasks.size()) {
    throw base::ArgumentOutOfRangeException(
        "index",
        "Index was out of range. Must be non-negative and less than the size of the collection.");
  }
  return type.Tasks[static_cast<size_t>(index)];
}

// The record's quest list, resolved again on undo: a full refresh may have replaced the part.
std::function<std::vector<ISpAdventureQuestsWrapper::QuestPtr>&()> QuestsOf(
    std::shared_ptr<UserGameData> record) {
  return [record = std::move(record)]() -> std::vector<ISpAdventureQuestsWrapper::QuestPtr>& {
    // The closure holds the record and not the list. An absent part is created because a reference
    // has to be returned.
    if (!record->AdventureQuests) {
      record->AdventureQuests = std::make_shared<UserAdventureQuestsData>();
    }
    return record->AdventureQuests->All;
  };
}

}  // namespace

UserAdventureQuestsData* ISpAdventureQuestsWrapper::AdventureQuests() const {
  const auto& record = GameData();
  return record ? record->AdventureQuests.get() : nullptr;
}

// Returns a reference to the live list, so quests must not be added or removed while a caller
// walks it. Without the part it refers to a static empty list, which outlives the call.
const std::vector<ISpAdventureQuestsWrapper::QuestPtr>& ISpAdventureQuestsWrapper::All() const {
  const auto* data = AdventureQuests();
  return data ? data->All : NoQuests();
}

bool ISpAdventureQuestsWrapper::Have(
    const std::function<bool(const AdventureQuest&)>& predicate) const {
  return std::any_of(All().begin(), All().end(),
                     [&](const QuestPtr& quest) { return quest && predicate(*quest); });
}

bool ISpAdventureQuestsWrapper::Have(const SceneObject& withGiver) const {
  SpScenesWrapper* scenes = User().Scenes();
  if (!scenes) return false;
  return Have([&](const AdventureQuest& quest) {
    if (!quest.Giver) return false;
    const SpSceneWrapper* scene = scenes->One(quest.Giver->SceneId);
    // Compares addresses: `withGiver` has to be the very object that the scene holds, and a copy
    // with the same id does not match.
    return scene && scene->Object(quest.Giver->Id).get() == &withGiver;
  });
}

ISpAdventureQuestsWrapper::QuestPtr ISpAdventureQuestsWrapper::One(int32_t id) const {
  for (const auto& quest : All()) {
    if (quest && quest->Id == id) return quest;
  }
  return nullptr;
}

ISpAdventureQuestsWrapper::QuestPtr ISpAdventureQuestsWrapper::OneWithType(int32_t typeId) const {
  for (const auto& quest : All()) {
    if (quest && quest->TypeId == typeId) return quest;
  }
  return nullptr;
}

ISpAdventureQuestsWrapper::QuestPtr ISpAdventureQuestsWrapper::Required(int32_t id) const {
  if (auto quest = One(id)) return quest;
  throw core::LogicException(
      "Couldn't find [ {0} ] adventure quest. There are only {1}.", id,
      core::AsFormattedString(HeldKeys(All(), [](const AdventureQuest& q) { return q.Id; })));
}

ISpAdventureQuestsWrapper::QuestPtr ISpAdventureQuestsWrapper::RequiredWithType(
    int32_t typeId) const {
  if (auto quest = OneWithType(typeId)) return quest;
  throw core::LogicException(
      "Couldn't find [ TypeId: {0} ] adventure quest. There are only {1}.", typeId,
      core::AsFormattedString(HeldKeys(All(), [](const AdventureQuest& q) { return q.TypeId; })));
}

ISpAdventureQuestsWrapper::QuestPtr ISpAdventureQuestsWrapper::Required(
    const SceneObject& giver, const ISceneWrapperReadonly& at) const {
  for (const auto& quest : All()) {
    // Each scene counts its object ids on its own, so the id identifies a giver only together with
    // the scene.
    if (quest && quest->Giver && quest->Giver->Id == giver.Id && quest->Giver->SceneId == at.Id()) {
      return quest;
    }
  }
  throw core::LogicException("Couldn't find quest with [ {0} ] giver.", giver.Id);
}

std::shared_ptr<const AdventureQuestType> ISpAdventureQuestsWrapper::TypeOf(
    const AdventureQuest& quest) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data) throw base::InvalidOperationException("Adventure quests need the static data.");
  // Without the section the lookup runs on an empty one, so an unknown type goes through the same
  // Required either way.
  return data->AdventureQuests ? data->AdventureQuests->Required(quest.TypeId)
                               : StaticAdventureQuestsData().Required(quest.TypeId);
}

void ISpAdventureQuestsWrapper::EnsureCanClaimReward(int32_t id, int32_t taskIndex) const {
  const QuestPtr quest = Required(id);
  const auto fail = [&](const std::string& why) {
    throw core::LogicException(
        base::Format("Couldn't claim reward for [ {0} | Task: {1} ]: ", quest->TypeId, taskIndex) +
        why);
  };
  if (quest->RewardClaimed) fail("it is already claimed for whole quest.");
  if (quest->IsTaskClaimed(taskIndex)) fail("it is already claimed.");
  const auto type = TypeOf(*quest);
  // This also proves the index in range for the loop below, which reads the tasks before it.
  const AdventureQuestTaskType& task = TaskAt(*type, taskIndex);
  // The giver's storage keeps the items of the tasks one after another, one slot per item line, so
  // a task's first slot is the number of lines in the tasks before it. With tasks of 2, 3 and 1
  // lines, task 1 starts at slot 2 and its lines are looked up in slots 2, 3 and 4.
  int32_t slot = 0;
  for (size_t i = 0; i < static_cast<size_t>(taskIndex); ++i) {
    slot += static_cast<int32_t>(type->Tasks[i].Items.size());
  }
  const auto storage = quest->Giver ? quest->Giver->Storage(User()) : nullptr;
  for (const AdventureQuestTaskType::Item& line : task.Items) {
    // A missing giver, storage or item counts as 0, so a line that needs at least one item is
    // refused rather than skipped.
    const auto item = storage ? storage->Items().OneAt(slot) : nullptr;
    const int32_t count = item ? item->Count() : 0;
    if (count < line.Count) {
      fail(base::Format("expected [ {0} ] of [ {1} ], but got only [ {2} ].", line.Count,
                        ToString(line.TypeId), count));
    }
    ++slot;
  }
  if (task.Reward && !task.Reward->CanBeGiven(User())) {
    fail("not enough space in pockets and backpack.");
  }
}

void ISpAdventureQuestsWrapper::EnsureCanClaimTotalReward(int32_t id) const {
  const QuestPtr quest = Required(id);
  const auto fail = [&](const std::string& why) {
    throw core::LogicException(
        base::Format("Couldn't claim reward for [ {0} | Id: {1} ]: ", quest->TypeId, quest->Id) +
        why);
  };
  if (quest->RewardClaimed) fail("it is already claimed.");
  const auto type = TypeOf(*quest);
  // No list yet means no task claimed: a fresh quest has every task outstanding, unless no task
  // has a reward of its own (the quest pays only its total reward, and no claim can be lost).
  static const std::vector<int32_t> kNone;
  const std::vector<int32_t>& claimed =
      quest->ClaimedTasksRewards ? *quest->ClaimedTasksRewards : kNone;
  const bool taskRewards =
      std::any_of(type->Tasks.begin(), type->Tasks.end(),
                  [](const AdventureQuestTaskType& task) { return task.HasReward(); });
  // Comparing sizes is enough because EnsureCanClaimReward refuses to claim a task twice. With 3
  // tasks and the claims 0 and 2, the sizes 2 and 3 differ and the claim is refused. Once a list
  // exists it has to be full, even when no task has a reward.
  if ((quest->ClaimedTasksRewards || taskRewards) && claimed.size() != type->Tasks.size()) {
    fail(base::Format("expected to complete all of [ {0} ], ", type->Tasks.size()) +
         base::Format("but got [ {0} ]:{1}.", claimed.size(), core::AsFormattedString(claimed)));
  }
  if (type->Reward && !type->Reward->CanBeGiven(User())) {
    fail("not enough space in pockets and backpack.");
  }
}

// Brings the expire-soon push of each held faction quest in line with the quest's present state:
// it is either scheduled anew or cancelled.
void SpAdventureQuestsWrapper::OnCreated() {
  // A process without the push service (a tool, a test) plans no push.
  if (!core::Pull<ILocalNotificationService>()) return;
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data || !data->AdventureQuests) return;
  const auto* normalization = User().Normalization();
  for (const auto& quest : All()) {
    if (!quest) continue;
    const auto type = data->AdventureQuests->One(quest->TypeId);
    if (!type || !type->IsFaction()) continue;
    auto push = std::make_shared<FactionEventExpireSoonNotification>(quest->Id);
    // Stays empty for a quest without a closing time, or when the normalization is absent; both
    // lead to the cancel below.
    std::optional<base::TimeSpan> remaining;
    if (quest->WillBeClosedAt && normalization) {
      remaining = *quest->WillBeClosedAt - normalization->Time();
    }
    // The time left must be strictly more than the minimum delay. A quest that closes at 15:00 has
    // three hours left when the normalization time is 12:00.
    if (remaining && *remaining > FactionEventExpireSoonNotification::MinDelayToPlay &&
        !quest->RewardClaimed) {
      push->Delta(*remaining);
      push->Schedule(Model());
    } else {
      // Also reached for a claimed quest, so a push planned before the claim does not stay behind.
      push->Cancel();
    }
  }
}

// Appends the quest alone: it creates no giver object and gives back no undo state.
void SpAdventureQuestsWrapper::Add(QuestPtr quest) {
  const auto& record = GameData();
  if (!record) throw base::InvalidOperationException("The player has no record to add a quest to.");
  if (!record->AdventureQuests)
    record->AdventureQuests = std::make_shared<UserAdventureQuestsData>();
  record->AdventureQuests->All.push_back(std::move(quest));
}

// Creates the giver object in its scene and then adds the quest, with one undo state for both. The
// quest must already carry its Giver, whose scene and id decide where the object goes and under
// which id.
UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::Add(
    QuestPtr quest, SceneObjectTypeId giverTypeId, std::shared_ptr<SceneObjectPlace> giverPlace) {
  if (!quest || !quest->Giver) throw base::ArgumentNullException("quest");
  if (!GameData()) throw base::InvalidOperationException("The player has no record.");
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  const auto type = data && data->UserScene ? data->UserScene->Object(giverTypeId) : nullptr;
  if (!type) {
    throw core::LogicException("Couldn't find [ {0} ] scene object type.", ToString(giverTypeId));
  }
  SpSceneWrapper& scene = quest->Giver->Scene(User());
  UndoStatePtr<ISharedModel> shared;
  if (scene.Data() && scene.Data()->NextObjectId == quest->Giver->Id) {
    // The server gave the scene's next id, as it does: the counter moves on with it.
    shared = scene.CreateObject(*type, std::move(giverPlace));
  } else {
    // Another id than the scene's next one has to be kept as given, so the object is built here
    // and added under that id, and its storage is created as a separate step.
    auto giver = type->CreateObject(std::move(giverPlace), GameData()->NormalizationTime);
    shared = scene.AddObject(giver, quest->Giver->Id);
    // The object is already in the scene at this point; if creating its storage throws, it is
    // taken out again.
    UndoOnFailure<ISharedModel> rollback(shared, Model());
    UndoState::SaveTo(scene.TryCreateStorage(*giver), shared);
    rollback.Dismiss();
  }
  auto record = GameData();
  if (!record->AdventureQuests)
    record->AdventureQuests = std::make_shared<UserAdventureQuestsData>();
  // The quest enters the list only after its giver stands in the scene, so a failure above leaves
  // no quest without a giver. A part created just before stays after an undo, empty.
  return UndoState::With(UndoState::AsGameplay(shared),
                         Undo::Add<QuestPtr>(std::move(quest), QuestsOf(record)));
}

// Finds the quest by pointer, since the removal works by position: the third quest of the list
// gives index 2. An object that is not in the list fails, even if a held quest has the same id.
UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::RemoveQuest(const QuestPtr& quest) {
  auto record = GameData();
  const auto& all = All();
  const auto found = std::find(all.begin(), all.end(), quest);
  if (found == all.end()) throw base::InvalidOperationException("The quest is not the player's.");
  return Undo::Remove<QuestPtr>(static_cast<int32_t>(found - all.begin()), QuestsOf(record));
}

UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::Close(int32_t id) {
  return Close(Required(id));
}

UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::Close(const QuestPtr& quest) {
  if (!quest) throw base::ArgumentNullException("quest");
  UndoStatePtr<IGameplayModel> undo =
      quest->Giver ? quest->Giver->Remove(User()) : UndoState::EmptyGameplay();
  // The giver has already left the scene here. If the quest is then not found in the list, the
  // giver is put back before the failure goes on.
  UndoOnFailure rollback(undo, Model());
  undo = UndoState::With(undo, RemoveQuest(quest));
  rollback.Dismiss();
  return undo;
}

UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::CloseWithType(int32_t typeId) {
  return Close(RequiredWithType(typeId));
}

// Looks for the giver's scene and object before closing. When either is gone, the giver's removal
// is left out and the quest alone leaves the list, so the timed close can still finish.
UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::CloseOnTime(const QuestPtr& quest) {
  if (!quest) throw base::ArgumentNullException("quest");
  if (quest->Giver) {
    SpScenesWrapper* scenes = User().Scenes();
    SpSceneWrapper* scene = scenes ? scenes->One(quest->Giver->SceneId) : nullptr;
    if (!scene || !scene->Object(quest->Giver->Id)) {
      AdventureQuestsLog().Warn(base::Format(
          "Adventure quest [ {0} ] closes without its giver [ {1} ] of scene [ {2} ], which is "
          "gone.",
          quest->Id, quest->Giver->Id, quest->Giver->SceneId));
      return RemoveQuest(quest);
    }
  }
  return Close(quest);
}

// Records the task as claimed, gives its reward and, where this finishes the quest, claims the
// whole of it. It fails for an unknown quest, type or task but not for a task already claimed or
// for missing items, which EnsureCanClaimReward must have ruled out.
UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::ClaimReward(int32_t id, int32_t taskIndex) {
  const QuestPtr quest = Required(id);
  const auto type = TypeOf(*quest);
  const AdventureQuestTaskType& task = TaskAt(*type, taskIndex);
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  if (!quest->ClaimedTasksRewards) {
    quest->ClaimedTasksRewards.emplace();
    // The undo makes the list absent again and not just empty, because EnsureCanClaimTotalReward
    // treats the two differently.
    undo = UndoState::Gameplay([quest]() { quest->ClaimedTasksRewards.reset(); });
  }
  quest->ClaimedTasksRewards->push_back(taskIndex);
  // Takes back the last entry and not a given index, so later claims on the same quest have to be
  // undone before this one.
  undo = UndoState::With(undo, UndoState::Gameplay([quest]() {
                           if (quest->ClaimedTasksRewards && !quest->ClaimedTasksRewards->empty())
                             quest->ClaimedTasksRewards->pop_back();
                         }));
  // From here on, a failure while giving the reward or claiming the whole quest also takes back
  // the claim recorded above.
  UndoOnFailure rollback(undo, Model());
  if (task.Reward) undo = UndoState::With(undo, task.Reward->Give(User()));
  // The size includes the claim just added: with 3 tasks the third claim makes it 3 and the quest
  // is marked claimed within the same undo state. A quest with a total reward waits for its own
  // claim instead.
  if (!type->Reward && quest->ClaimedTasksRewards->size() == type->Tasks.size()) {
    undo = UndoState::With(undo, ClaimTotalReward(id));
  }
  rollback.Dismiss();
  return undo;
}

UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::ClaimTotalReward(int32_t id) {
  const QuestPtr quest = Required(id);
  const auto type = TypeOf(*quest);
  // The former value is kept for the undo, which restores it rather than assuming false.
  const bool was = quest->RewardClaimed;
  quest->RewardClaimed = true;
  UndoStatePtr<IGameplayModel> undo =
      UndoState::Gameplay([quest, was]() { quest->RewardClaimed = was; });
  UndoOnFailure rollback(undo, Model());
  if (type->Reward) undo = UndoState::With(undo, type->Reward->Give(User()));
  // A quest type can name a giver that replaces the current one; without that name, or without a
  // current giver, the claim ends with the reward.
  if (type->NextGiverTypeId && quest->Giver) {
    const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
    const auto next =
        data && data->UserScene ? data->UserScene->Object(*type->NextGiverTypeId) : nullptr;
    // Tested before the old giver is touched. The flag is set and the reward given by now, and the
    // rollback takes both back when this throws.
    if (!next) {
      throw core::LogicException("Couldn't find [ {0} ] scene object type.",
                                 ToString(*type->NextGiverTypeId));
    }
    SpSceneWrapper& scene = quest->Giver->Scene(User());
    const std::shared_ptr<SceneObject> giver = quest->Giver->Object(User());
    const auto giverType = data->UserScene->Object(*giver);
    // The place is copied before the old giver's quests are removed, so the new object gets a
    // place of its own that does not depend on what that step does to the giver.
    auto place = giver->Place ? giver->Place->Clone() : nullptr;
    // A current giver whose type has no quest giver part keeps its quests as they are, and the
    // next giver is still created.
    if (giverType && giverType->QuestGiver) {
      undo = UndoState::With(undo, giverType->QuestGiver->RemoveQuests(User()));
    }
    undo = UndoState::With(undo, UndoState::AsGameplay(scene.CreateObject(*next, place)));
  }
  rollback.Dismiss();
  return undo;
}

}  // namespace game
