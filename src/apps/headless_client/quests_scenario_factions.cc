// The quests scenario's Defenders' steps: the faction quest with its envoy, the medal and the note.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/quests_scenario_steps.h"
#include "apps/headless_client/scripted_steps.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_task_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_total_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_achievement_reward.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward.h"
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"
#include "game/models/gameplay/modules/factions/faction_achievement_type_id.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_notes_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_for_adventure_quest_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace apps {

namespace {

using game::SpUserWrapper;

// These ids are matched against what the player's storages hold. When neither the pockets nor the
// backpack has the item, UseOne returns null and the step is skipped with a reason.
constexpr auto kQuestsMedal = static_cast<game::InventoryItemTypeId>(60001);
constexpr auto kQuestsNote = static_cast<game::InventoryItemTypeId>(60002);
// The check, the claim command and the completion test of the last step share this constant, so
// that all three speak of the same achievement.
constexpr auto kNotes = game::FactionAchievementTypeId::CollectNotesD;
// The cells between the player and the envoy it supplies.
constexpr double kQuestsBesideEnvoy = 2;

// The pointer is non-owning and null when the player has no factions or no Defenders entry.
// Callers fetch it again for each read and never keep it between a step's callbacks.
const game::ISpFactionWrapperReadonly* Defenders(const SpUserWrapper& user) {
  const game::ISpFactionsWrapperReadonly* factions = user.Factions();
  if (!factions) return nullptr;
  return factions->One(game::FactionType::Defenders).get();
}

// The adventure quest of the Defenders' event: the player's last one with a giver whose reward is
// not claimed.
std::shared_ptr<game::AdventureQuest> EventQuest(const SpUserWrapper& user) {
  // Null covers both a missing wrapper and no matching quest. A non-null result has a giver, which
  // is why callers read Giver->Id without testing it.
  const game::ISpAdventureQuestsWrapper* quests = user.AdventureQuests();
  if (!quests) return nullptr;
  std::shared_ptr<game::AdventureQuest> open;
  for (const auto& quest : quests->All()) {
    // There is no break, so a later match replaces an earlier one: with open event quests at
    // positions 0 and 2, the one at 2 is returned.
    if (quest && quest->Giver && !quest->RewardClaimed) open = quest;
  }
  return open;
}

// An item use of one unit of `typeId` from the pockets or the backpack; null when none is held.
std::shared_ptr<game::ApplyItemCmd> UseOne(const SpUserWrapper& user,
                                           game::InventoryItemTypeId typeId) {
  const game::IInventoryWrapperReadonly* inventory = user.Inventory();
  if (!inventory) return nullptr;
  // Pockets come first, so the backpack is touched only when no pocket slot holds the item.
  for (const auto& storage : {inventory->Pockets(), inventory->Backpack()}) {
    if (!storage) continue;
    if (const std::optional<int32_t> slot = SlotHolding(*storage, typeId, 1)) {
      // The command is bound to one storage and slot as they are now. It is therefore built afresh
      // when the step starts instead of being kept from the step's check, since the item may have
      // moved in between.
      return std::make_shared<game::ApplyItemCmd>(inventory->Id(), storage->Id(), *slot, 1);
    }
  }
  return nullptr;
}

// The first free place of the campfire's row in the current scene; null when none is free.
// A step that uses one Defenders' item; it holds once `counted` moved on from its value before.
ScriptedPlayer::Step UseItemStep(std::string name, const std::string& item,
                                 game::InventoryItemTypeId typeId,
                                 const std::function<int32_t(const SpUserWrapper&)>& counted) {
  // The count lives on the heap because two separate closures need it: the start callback writes
  // it and the completion test reads it after this function has returned.
  auto before = std::make_shared<int32_t>(0);
  // The callbacks follow the order used by all steps here: the check, where nullopt lets the step
  // run and a text is the reason to skip it; the start; then the completion test, where nullopt
  // means keep waiting and an empty text means done. The last field is an optional label that
  // replaces the name once it is known.
  return {std::move(name),
          [item, typeId](const SpUserWrapper& user) -> QuestsRule {
            // The command built here serves only as a test and is dropped.
            if (!UseOne(user, typeId)) return "no " + item + " is left";
            if (!Defenders(user)) return "the player has no Defenders' faction";
            return std::nullopt;
          },
          ReadAndStart([typeId, counted, before](const SpUserWrapper& user) {
            *before = counted(user);
            // The count is read before the command exists, so the baseline cannot already include
            // the effect of this use.
            return UseOne(user, typeId);
          }),
          [counted, before](const SpUserWrapper& user) -> QuestsRule {
            // Any difference ends the wait, not just an increase. With 3 before, the step waits
            // while the count is 3 and finishes at 4.
            if (counted(user) == *before) return std::nullopt;
            return "";
          },
          nullptr};
}

// The HUD's faction quest watcher asks for the next event's quest: no faction quest with a close
// time is held.
bool WatcherAsks(const SpUserWrapper& user) {
  // Without static data a quest's type cannot be resolved. The answer is then false, which leaves
  // the asking to the step itself.
  const auto statics = core::Pull<game::IStaticDataService>();
  const auto data = statics ? statics->Data() : nullptr;
  const game::ISpAdventureQuestsWrapper* quests = user.AdventureQuests();
  if (!data || !quests) return false;
  for (const auto& quest : quests->All()) {
    const auto type = quest ? quest->Type(*data) : nullptr;
    // Claimed quests count here too, as RewardClaimed is not looked at. A faction quest that is
    // claimed but still has its close time makes this false while EventQuest also finds nothing;
    // that is the case in which the step sends its own command.
    if (type && type->IsFaction() && quest->WillBeClosedAt) return false;
  }
  return true;
}

}  // namespace

// Turns the text of a model check into a step check: an empty text becomes nullopt, so the step
// may run, and any other text becomes the skip reason. Don't use it for completion tests, where an
// empty text means done and nullopt means wait.
QuestsRule Refused(std::string refusal) {
  if (refusal.empty()) return std::nullopt;
  return refusal;
}

// Appends the steps in the order they depend on each other: the quest and its envoy's place, the
// walk, the supply, the two claims, then the medal before the reputation step and the note before
// the notes achievement. The steps run after this function returns, so whatever they share is held
// by shared_ptr and captured by value; captured references to locals would dangle.
void AddQuestsFactionSteps(std::vector<ScriptedPlayer::Step>& steps) {
  // The faction's event quest: its envoy comes to the sector. The HUD's faction quest watcher asks
  // for it while no faction quest with a close time is held; the step then sends nothing, waits
  // for it and says so. Else (the last event's quest claimed but not closed yet) it asks itself.
  auto questsBefore = std::make_shared<size_t>(0);
  // The outer pointer is a box shared by the steps, the inner one the place itself. It stays null
  // until the asking step has seen the envoy in the scene.
  auto besideEnvoy = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  auto askLabel = std::make_shared<std::string>();
  steps.push_back(
      {"ask for the faction quest",
       [](const SpUserWrapper& user) -> QuestsRule {
         if (!user.Factions()) return "the player has no factions";
         // A quest already held, or one the watcher will request, lets the step run without the
         // model's check, because no command is sent in those cases.
         if (EventQuest(user) || WatcherAsks(user)) return std::nullopt;
         return Refused(RefusalOf(
             [&] { user.Factions()->EnsureCanGiveNewQuest(user.Normalization()->Time()); }));
       },
       [questsBefore, askLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         bool watcher = false;
         // The result has two levels: an empty outer value means the player could not be read,
         // while a null command inside means the watcher route was chosen.
         auto cmd = ReadPlayer([&](const SpUserWrapper& user) {
           *questsBefore = user.AdventureQuests() ? user.AdventureQuests()->All().size() : 0;
           // The route is decided again at the start, since the quests may have changed after the
           // check.
           watcher = EventQuest(user) || WatcherAsks(user);
           return watcher ? std::shared_ptr<game::GiveFactionQuest>()
                          : std::make_shared<game::GiveFactionQuest>();
         });
         if (!cmd) return nullptr;
         if (watcher) {
           *askLabel = "ask for the faction quest: given by the HUD's watcher";
           *questsBefore = 0;
           // On this route the quest may already be in the list, so the baseline was set to 0.
           // Holding one quest then passes as 1 > 0, whereas a baseline of 1 would wait for a
           // second quest that nobody asked for.
           return FinishedPending(true);
         }
         *askLabel = "ask for the faction quest";
         return *cmd ? StartedCommand(*cmd) : nullptr;
       },
       [questsBefore, besideEnvoy](const SpUserWrapper& user) -> QuestsRule {
         // On the step's own route the list has to grow: with one old quest still held, the
         // baseline is 1 and the wait lasts until there are two.
         if (!user.AdventureQuests() || user.AdventureQuests()->All().size() <= *questsBefore) {
           return std::nullopt;
         }
         const auto quest = EventQuest(user);
         const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
         const auto envoy = quest && scene ? scene->Object(quest->Giver->Id) : nullptr;
         // The quest can be known before its envoy stands in the scene, so the step waits for the
         // object and its place. The target is offset along X only: an envoy at (10, 7) gives (12,
         // 7).
         if (!envoy || !envoy->Place) return std::nullopt;
         *besideEnvoy = game::SceneObjectPlace::Create(envoy->Place->X() + kQuestsBesideEnvoy,
                                                       envoy->Place->Y());
         return "";
       },
       askLabel});
  // The place is passed as a function because it is still null while the steps are being built; it
  // is read when the walk needs it.
  steps.push_back(WalkStep("walk to the envoy", [besideEnvoy] { return *besideEnvoy; }));
  // Both claims find the quest by this id. EventQuest would not do, as it stops returning the
  // quest once its reward is claimed and could pick another one.
  auto supplied = std::make_shared<int32_t>(0);
  steps.push_back({"supply the envoy",
                   [](const SpUserWrapper& user) -> QuestsRule {
                     if (!EventQuest(user)) return "the player holds no event quest";
                     return std::nullopt;
                   },
                   ReadAndStart([supplied, besideEnvoy](const SpUserWrapper& user) {
                     const auto quest = EventQuest(user);
                     // The quest is looked up again at the start. The null is typed because both
                     // returns of the lambda must deduce the same pointer type.
                     if (!quest) return std::shared_ptr<game::SupplyItemsForAdventureQuestCmd>();
                     *supplied = quest->Id;
                     auto cmd =
                         std::make_shared<game::SupplyItemsForAdventureQuestCmd>(quest->Giver->Id);
                     // The command carries the place the walk step was sent to, not a position
                     // read from the player here.
                     cmd->SetPlayerPlace(*besideEnvoy);
                     return cmd;
                   }),
                   [supplied](const SpUserWrapper& user) -> QuestsRule {
                     // The supply counts as done when the model no longer refuses the claim of
                     // task 0, the same check that guards the next step.
                     if (!RefusalOf([&] {
                            user.AdventureQuests()->EnsureCanClaimReward(*supplied, 0);
                          }).empty()) {
                       return std::nullopt;
                     }
                     return "";
                   },
                   nullptr});
  steps.push_back({"claim the task's reward",
                   [supplied](const SpUserWrapper& user) -> QuestsRule {
                     // The lookup comes first so that a vanished quest gets its own skip reason
                     // instead of the model's refusal.
                     if (!user.AdventureQuests()->One(*supplied)) return "the event quest is gone";
                     return Refused(RefusalOf(
                         [&] { user.AdventureQuests()->EnsureCanClaimReward(*supplied, 0); }));
                   },
                   ReadAndStart([supplied](const SpUserWrapper&) {
                     return std::make_shared<game::ClaimAdventureQuestTaskRewardCmd>(*supplied, 0);
                   }),
                   [supplied](const SpUserWrapper& user) -> QuestsRule {
                     const auto quest = user.AdventureQuests()->One(*supplied);
                     // A quest that has left the list also ends the wait; only one that is present
                     // with task 0 unclaimed keeps it going.
                     if (quest && !quest->IsTaskClaimed(0)) return std::nullopt;
                     return "";
                   },
                   nullptr});
  steps.push_back({"claim the quest's reward",
                   [supplied](const SpUserWrapper& user) -> QuestsRule {
                     if (!user.AdventureQuests()->One(*supplied)) return "the event quest is gone";
                     return Refused(RefusalOf(
                         [&] { user.AdventureQuests()->EnsureCanClaimTotalReward(*supplied); }));
                   },
                   ReadAndStart([supplied](const SpUserWrapper&) {
                     return std::make_shared<game::ClaimAdventureQuestTotalRewardCmd>(*supplied);
                   }),
                   [supplied](const SpUserWrapper& user) -> QuestsRule {
                     const auto quest = user.AdventureQuests()->One(*supplied);
                     // As with the task, a quest removed after the claim counts as claimed, so the
                     // step does not wait for a flag it can no longer read.
                     if (quest && !quest->RewardClaimed) return std::nullopt;
                     return "";
                   },
                   nullptr});

  steps.push_back(UseItemStep("use a Defenders medal", "Defenders' medal", kQuestsMedal,
                              [](const SpUserWrapper& user) {
                                const auto* defenders = Defenders(user);
                                // The medal is judged by the reputation it moves. The next step
                                // then picks its reward from that new value.
                                return defenders ? defenders->Reputation() : 0;
                              }));
  auto claimedBefore = std::make_shared<int32_t>(0);
  // Title and stars are known only when the step starts, so the label is filled there and shown in
  // place of the plain name.
  auto stepLabel = std::make_shared<std::string>();
  const auto reachedStep = [](const SpUserWrapper& user) {
    const auto* defenders = Defenders(user);
    // Yields the reward step that the faction's data gives for the current reputation, or null
    // when there is none or no Defenders entry. A non-null result thus proves that Defenders(user)
    // is non-null, which the callers below rely on.
    return defenders ? defenders->Meta().Reward(defenders->Reputation()) : nullptr;
  };
  steps.push_back({"claim the reputation step",
                   [reachedStep](const SpUserWrapper& user) -> QuestsRule {
                     const auto step = reachedStep(user);
                     if (!step) return "no reputation step is reached";
                     return Refused(RefusalOf(
                         [&] { Defenders(user)->EnsureCanClaimReward(step->Title, step->Stars); }));
                   },
                   ReadAndStart([reachedStep, claimedBefore, stepLabel](const SpUserWrapper& user) {
                     const auto step = reachedStep(user);
                     if (!step) return std::shared_ptr<game::ClaimFactionProgressReward>();
                     *claimedBefore = Defenders(user)->ClaimedReputation();
                     *stepLabel = "claim the reputation step " + game::ToString(step->Title) + " " +
                                  std::to_string(step->Stars);
                     return std::make_shared<game::ClaimFactionProgressReward>(
                         game::FactionType::Defenders, step->Title, step->Stars);
                   }),
                   [claimedBefore](const SpUserWrapper& user) -> QuestsRule {
                     // Progress is seen in the claimed reputation, not in the reputation itself,
                     // which is what the medal step watches.
                     if (Defenders(user)->ClaimedReputation() == *claimedBefore)
                       return std::nullopt;
                     return "";
                   },
                   stepLabel});

  steps.push_back(UseItemStep(
      "read a Defenders note", "Defenders' note", kQuestsNote, [](const SpUserWrapper& user) {
        // Factions() is not tested because UseItemStep's check has already required a Defenders
        // entry, which is reached through it.
        return user.Factions()->Notes().CountOf(game::FactionNoteType::Defenders);
      }));
  auto levelBefore = std::make_shared<int32_t>(0);
  steps.push_back(
      {"claim the notes achievement",
       [](const SpUserWrapper& user) -> QuestsRule {
         const auto* defenders = Defenders(user);
         if (!defenders) return "the player has no Defenders' faction";
         return Refused(RefusalOf([&] { defenders->Achievements().EnsureCanClaimReward(kNotes); }));
       },
       ReadAndStart([levelBefore](const SpUserWrapper& user) {
         // An achievement without an entry counts as level 0, so a first claim is noticed when an
         // entry with another level appears.
         const auto achievement = Defenders(user)->Achievements().One(kNotes);
         *levelBefore = achievement ? achievement->ClaimedLevel : 0;
         return std::make_shared<game::ClaimFactionAchievementReward>(kNotes);
       }),
       [levelBefore](const SpUserWrapper& user) -> QuestsRule {
         const auto achievement = Defenders(user)->Achievements().One(kNotes);
         // Unlike the quest claims, a missing entry means keep waiting here. With level 1 noted at
         // the start, the step ends once the claimed level reads 2.
         if (!achievement || achievement->ClaimedLevel == *levelBefore) return std::nullopt;
         return "";
       },
       nullptr});
}

}  // namespace apps
