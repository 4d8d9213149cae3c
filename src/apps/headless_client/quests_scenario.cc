/*
 * Builds the ordered step list of a headless player's run through its goals: the adviser's hint,
 * challenges, daily quests, crafting and placing, a trip to another scene, reward claims and the
 * faction steps. A step pairs a precondition, a start action and an effect check, and either rule
 * or both may be left null. A precondition returns a reason when the step cannot run and nullopt
 * when it can, while a check returns nullopt as long as the effect is missing and an empty string
 * once the model shows it. The start action stores an id or a count in a shared value, and the
 * check compares the model with it later. The list order matters, since crafting and placing come
 * before the claims and the forest visit is counted while the player stands there. The run
 * finishes with a whole-state comparison of the goals' digest.
 */
#include "apps/headless_client/quests_scenario.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/quests_scenario_steps.h"
#include "apps/headless_client/scripted_steps.h"
#include "core/app/app.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_task_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_total_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/adviser/commands/wizard_trigger_cmds.h"
#include "game/models/gameplay/modules/adviser/condition_context.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_condition.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/commands/challenges_track_scene_visit_cmd.h"
#include "game/models/gameplay/modules/challenges/commands/get_challenge_reward_cmd.h"
#include "game/models/gameplay/modules/challenges/commands/open_chest_cmd.h"
#include "game/models/gameplay/modules/challenges/commands/open_daily_card_cmd.h"
#include "game/models/gameplay/modules/challenges/commands/reroll_challenge_cmd.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/commands/daily_quest_reward_cmds.h"
#include "game/models/gameplay/modules/daily_quests/commands/reroll_daily_quest_cmd.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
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
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/place_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_for_adventure_quest_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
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

// Recipe ids and item type ids are separate numberings, so each crafted thing needs a pair: the
// recipe to run and the item type expected from it. Both go to HeroCraftingStep, and the
// campfire's item type also finds the item in the containers.
constexpr auto kQuestsStoneAxeRecipe = static_cast<game::ItemRecipeId>(901);
constexpr auto kQuestsStoneAxe = static_cast<game::InventoryItemTypeId>(11);
constexpr auto kQuestsCampfireRecipe = static_cast<game::ItemRecipeId>(123);
constexpr auto kQuestsCampfire = static_cast<game::InventoryItemTypeId>(200001);
// Where the campfire may go: the first cell of the row with no object within reach of it.
constexpr double kQuestsCampfireRowY = 24;
// Both ends are tried in steps of 1, so the scan covers at most thirteen cells, from x = 4 to x =
// 16.
constexpr double kQuestsCampfireFirstX = 4;
constexpr double kQuestsCampfireLastX = 16;
// The distance is compared strictly and on each axis by itself, so the blocked area is a square.
// For the cell at x = 4, an object on the row at x = 5.5 blocks it, while one at x = 6 does not,
// because 2 is not less than 2.
constexpr double kQuestsCampfireClearance = 2;

// Gives null when the app has no static data service, so a caller has to test the result before it
// reads a table.
std::shared_ptr<const game::StaticData> QuestsStatics() {
  auto service = core::App::Get<game::IStaticDataService>();
  return service ? service->Data() : nullptr;
}

// The player's first challenge `matches` picks; null when none does.
std::shared_ptr<game::Challenge> ChallengeWhere(
    const SpUserWrapper& user, const std::function<bool(const game::Challenge&)>& matches) {
  // The precondition and the start of a step both search through here. They agree on the same
  // challenge as long as the list does not change between the two calls, because the first match
  // in the list's order wins.
  const game::ISpChallengesWrapperReadonly* challenges = user.Challenges();
  if (!challenges) return nullptr;
  for (const auto& challenge : challenges->All()) {
    if (challenge && matches(*challenge)) return challenge;
  }
  return nullptr;
}

// The player's first daily quest `matches` picks; null when none does.
std::shared_ptr<game::DailyQuest> QuestWhere(
    const SpUserWrapper& user, const std::function<bool(const game::DailyQuest&)>& matches) {
  // A player without a daily set is treated like one whose set has no match: both give null, and
  // the calling step reports that as its reason.
  const game::DailyQuestsWrapperReadonly* quests = user.DailyQuests();
  if (!quests) return nullptr;
  for (const auto& quest : quests->Get()) {
    if (quest && matches(*quest)) return quest;
  }
  return nullptr;
}

// The best hint that holds now: the reachable trigger of the highest priority whose condition is
// satisfied with the empty context, the first in data order among equals.
std::shared_ptr<const game::WizardTrigger> BestHint(const SpUserWrapper& user) {
  const auto statics = QuestsStatics();
  const game::WizardWrapperReadonly* wizard = user.Wizard();
  // The trigger conditions are evaluated against the gameplay model's interface, which the user's
  // model has to be cast to. When the cast fails, no hint can be judged and the result is null.
  const auto* model = dynamic_cast<const game::IGameplayModelReadonly*>(&user.Model());
  if (!statics || !statics->Wizard || !statics->Wizard->Triggers || !wizard || !model) {
    return nullptr;
  }
  std::shared_ptr<const game::WizardTrigger> best;
  for (const auto& trigger : *statics->Wizard->Triggers) {
    // Using <= keeps the first trigger among equals and spares the condition test for those that
    // cannot win. With priorities 5, 8, 8 that all hold, the first 8 replaces the 5 and the second
    // 8 is skipped before its condition is looked at.
    if (!trigger || (best && trigger->Priority <= best->Priority)) continue;
    const auto condition = wizard->Condition(trigger);
    // Reachability is tested first, so Satisfied is evaluated only for a reachable trigger.
    if (condition->Reachable(*model) &&
        condition->Satisfied(*model, game::ConditionContext::Empty)) {
      best = trigger;
    }
  }
  return best;
}

// Scans the campfire's row from left to right in the scene the player stands in and returns the
// first cell with enough clearance. Null means that there is no current scene or that the whole
// row is taken.
std::shared_ptr<game::SceneObjectPlace> FreeCampfirePlace(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
  if (!scene) return nullptr;
  for (double x = kQuestsCampfireFirstX; x <= kQuestsCampfireLastX; x += 1) {
    // Finds an object that blocks this cell. Objects without a place cannot block one, and both
    // axes must be within the clearance, so an object at (10, 27) leaves the cell (10, 24) free.
    const auto near = scene->Object([x](const game::SceneObject& object) {
      return object.Place && std::abs(object.Place->X() - x) < kQuestsCampfireClearance &&
             std::abs(object.Place->Y() - kQuestsCampfireRowY) < kQuestsCampfireClearance;
    });
    if (!near) return game::SceneObjectPlace::Create(x, kQuestsCampfireRowY);
  }
  return nullptr;
}

// The containers of the player's items: its own, then the current scene's.
std::vector<const game::IInventoryWrapperReadonly*> ItemContainers(const SpUserWrapper& user) {
  // The pointers are borrowed from the user's wrappers, so the list is meant for use at once and
  // must not be kept in a step. Its order also sets the search order of PlaceCampfire: the
  // player's own items come before the scene's.
  std::vector<const game::IInventoryWrapperReadonly*> containers;
  if (user.Inventory()) containers.push_back(user.Inventory());
  const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
  if (scene && scene->Inventory()) containers.push_back(scene->Inventory());
  return containers;
}

// Units of the campfire item in the player's containers.
int32_t CampfiresHeld(const SpUserWrapper& user) {
  int32_t units = 0;
  for (const auto* container : ItemContainers(user)) {
    for (const auto& storage : container->Storages()) {
      if (!storage || !storage->Storage()) continue;
      for (const auto& [id, item] : storage->Storage()->Items) {
        // Adds the stack's units rather than one per entry, so taking one campfire out of a stack
        // of 3 shows as 3 to 2. The placing step relies on this to see its effect.
        if (item && item->TypeId == kQuestsCampfire) units += item->Count();
      }
    }
  }
  return units;
}

// The campfire placed, a freshly crafted one (which counts as built) before any other; null
// without one or a free place.
std::shared_ptr<game::PlaceItemCmd> PlaceCampfire(const SpUserWrapper& user) {
  // The place is settled before the items are searched, and every command built below uses it. A
  // full row therefore gives null even when the player holds a campfire.
  const auto place = FreeCampfirePlace(user);
  if (!place) return nullptr;
  // Fallback for when no fresh campfire turns up: the command for the first other one found.
  std::shared_ptr<game::PlaceItemCmd> other;
  for (const auto* container : ItemContainers(user)) {
    for (const auto& storage : container->Storages()) {
      if (!storage || !storage->Storage()) continue;
      // Walks the slots rather than the item map because the command addresses an item by
      // container, storage and slot index. The slot leads to the item through its ItemId, and a
      // slot whose id is not in the map is passed over.
      for (const auto& slot : storage->Storage()->Slots) {
        std::shared_ptr<game::InventoryItem> item;
        if (!slot || !storage->Storage()->Items.TryGetValue(slot->ItemId, item) || !item ||
            item->TypeId != kQuestsCampfire) {
          continue;
        }
        auto cmd = std::make_shared<game::PlaceItemCmd>(container->Id(), storage->Id(), slot->Index,
                                                        place, nullptr);
        // A fresh campfire ends the search at once, while an older one is only remembered. With an
        // old one in slot 0 and a fresh one in slot 3, the command for slot 0 is kept first and
        // the one for slot 3 is returned.
        if (item->IsFreshlyCrafted) return cmd;
        if (!other) other = cmd;
      }
    }
  }
  return other;
}

// A step that claims the player's first challenge `matches` picks.
ScriptedPlayer::Step ClaimChallengeStep(
    std::string name, const std::string& kind,
    const std::function<bool(const game::Challenge&)>& matches) {
  // Holds the id of the claimed challenge between start and check. It is shared because both
  // lambdas outlive this function, and for the same reason they capture `matches` and `kind` by
  // copy.
  auto claimed = std::make_shared<int32_t>(0);
  return {
      std::move(name),
      [matches, kind](const SpUserWrapper& user) -> QuestsRule {
        const auto challenge = ChallengeWhere(user, matches);
        if (!challenge) return "the player holds no " + kind + " challenge";
        // The model's own claim check decides, and RefusalOf with Refused turns its objection into
        // the step's reason. The rule for claiming is thus not repeated here.
        return Refused(RefusalOf([&] { user.Challenges()->EnsureCanClaimReward(challenge->Id); }));
      },
      ReadAndStart([matches, claimed](const SpUserWrapper& user) {
        const auto challenge = ChallengeWhere(user, matches);
        // The challenge is looked up again at the start, since the model may have changed after
        // the precondition. The empty result is spelled with the command's type because both
        // returns of the lambda must have the same type.
        if (!challenge) return std::shared_ptr<game::GetChallengeRewardCmd>();
        *claimed = challenge->Id;
        return std::make_shared<game::GetChallengeRewardCmd>(challenge->Id);
      }),
      [claimed](const SpUserWrapper& user) -> QuestsRule {
        // A claimed challenge leaves the player's list, so the step waits until its id is no
        // longer found. Searching with `matches` again would not do, as another challenge of the
        // same kind could still be there.
        if (user.Challenges()->One(*claimed)) return std::nullopt;
        return "";
      },
      nullptr};
}

// A step that takes the reward of the player's first daily quest `matches` picks.
template <class TCmd>
ScriptedPlayer::Step QuestRewardStep(std::string name, const std::string& kind,
                                     const std::function<bool(const game::DailyQuest&)>& matches) {
  // Keeps the quest's id for the check. TCmd chooses what the start sends, either taking the
  // reward or taking and opening it, and the rest of the step is the same for both.
  auto taken = std::make_shared<int32_t>(0);
  return {std::move(name),
          [matches, kind](const SpUserWrapper& user) -> QuestsRule {
            const auto quest = QuestWhere(user, matches);
            if (!quest) return "the daily set holds no " + kind + " quest";
            // DailyQuests() is known to be set here, because QuestWhere found a quest in it.
            if (!user.DailyQuests()->CanGetReward(quest->Id)) {
              return "the " + kind + " quest has no reward to take";
            }
            return std::nullopt;
          },
          ReadAndStart([matches, taken](const SpUserWrapper& user) {
            const auto quest = QuestWhere(user, matches);
            if (!quest) return std::shared_ptr<TCmd>();
            *taken = quest->Id;
            return std::make_shared<TCmd>(quest->Id);
          }),
          [taken](const SpUserWrapper& user) -> QuestsRule {
            const auto quest = user.DailyQuests()->GetQuest(*taken);
            // Unlike a claimed challenge, a quest may stay in the set after its reward is taken.
            // The step therefore holds either when the quest is marked as taken or when its id is
            // gone.
            if (quest && !quest->IsRewardTaken) return std::nullopt;
            return "";
          },
          nullptr};
}

}  // namespace

// Fills the step list from top to bottom and hands it over together with the final check. The
// values shared between a step's lambdas are held by shared_ptr, because the steps run after this
// function has returned.
ScriptedPlayer MakeQuestsScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;

  // The adviser does what its service does each second: the best hint that holds is shown, and
  // its showing counted.
  struct Hint {
    std::shared_ptr<const game::WizardTrigger> trigger;
    // The trigger's session exposures read just before the command, so that the check can tell
    // when the count has moved.
    int32_t shown = 0;
  };
  auto hint = std::make_shared<Hint>();
  // The step's label, empty until the start fills in the chosen trigger. Later labels work the
  // same way wherever a detail is known only while the step runs.
  auto hintLabel = std::make_shared<std::string>();
  steps.push_back({"show the adviser's best hint",
                   [](const SpUserWrapper& user) -> QuestsRule {
                     if (!BestHint(user)) return "no hint holds";
                     return std::nullopt;
                   },
                   ReadAndStart([hint, hintLabel](const SpUserWrapper& user) {
                     // The trigger is chosen once and stored. The check must go on with this one,
                     // because a new call of BestHint could pick another trigger whose count never
                     // moved.
                     hint->trigger = BestHint(user);
                     if (!hint->trigger) return std::shared_ptr<game::WizardTriggerShownCmd>();
                     const auto id = static_cast<int32_t>(hint->trigger->Id);
                     hint->shown = user.Wizard()->GetSessionExposures(id);
                     *hintLabel =
                         "show the adviser's best hint " + game::ToString(hint->trigger->Id);
                     return std::make_shared<game::WizardTriggerShownCmd>(hint->trigger);
                   }),
                   [hint](const SpUserWrapper& user) -> QuestsRule {
                     const auto id = static_cast<int32_t>(hint->trigger->Id);
                     // An unchanged count means that the showing has not reached the model yet. If
                     // the count was 2 at the start, the step waits at 2 and holds at 3.
                     if (user.Wizard()->GetSessionExposures(id) == hint->shown) return std::nullopt;
                     return "";
                   },
                   hintLabel});

  auto goalsLabel = std::make_shared<std::string>();
  // This step only reads, so it has neither a precondition nor an effect check. Its start returns
  // null when the player could not be read, and otherwise an action that is already finished.
  steps.push_back(
      {"read the goals", nullptr,
       [goalsLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         std::optional<std::string> goals = ReadPlayer([](const SpUserWrapper& user) {
           const auto* challenges = user.Challenges();
           const auto* quests = user.DailyQuests();
           const auto* factions = user.Factions();
           const auto* adventures = user.AdventureQuests();
           // A missing part of the player counts as 0 instead of failing the step, so the label
           // may read "0 factions" both for an empty list and for no faction data at all.
           return std::to_string(challenges ? challenges->All().size() : 0) + " challenges, " +
                  std::to_string(challenges ? challenges->OldCards().All().size() : 0) +
                  " daily cards, " + std::to_string(quests ? quests->Get().size() : 0) +
                  " daily quests, " + std::to_string(factions ? factions->All().size() : 0) +
                  " factions, " + std::to_string(adventures ? adventures->All().size() : 0) +
                  " adventure quests";
         });
         if (!goals) return nullptr;
         *goalsLabel = "read the goals: " + *goals;
         return FinishedPending(true);
       },
       nullptr, goalsLabel});

  // The id of the challenge given up. The reroll shows in the model as this id no longer being
  // found, whatever challenge takes its place.
  auto rerolled = std::make_shared<int32_t>(0);
  const auto isKill = [](const game::Challenge& challenge) { return challenge.IsKill(); };
  steps.push_back({"reroll the kill challenge",
                   [isKill](const SpUserWrapper& user) -> QuestsRule {
                     const auto challenge = ChallengeWhere(user, isKill);
                     if (!challenge) return "the player holds no kill challenge";
                     return Refused(
                         RefusalOf([&] { user.Challenges()->EnsureCanReroll(challenge->Id); }));
                   },
                   ReadAndStart([isKill, rerolled](const SpUserWrapper& user) {
                     const auto challenge = ChallengeWhere(user, isKill);
                     if (!challenge) return std::shared_ptr<game::RerollChallengeCmd>();
                     *rerolled = challenge->Id;
                     return std::make_shared<game::RerollChallengeCmd>(challenge->Id);
                   }),
                   [rerolled](const SpUserWrapper& user) -> QuestsRule {
                     if (user.Challenges()->One(*rerolled)) return std::nullopt;
                     return "";
                   },
                   nullptr});

  auto rerolledQuest = std::make_shared<int32_t>(0);
  // A daily quest's kind is told by which of its info members is set. The craft, build and online
  // quests are picked in the same way further down.
  const auto isKillQuest = [](const game::DailyQuest& quest) { return quest.KillInfo != nullptr; };
  steps.push_back({"reroll the kill quest",
                   [isKillQuest](const SpUserWrapper& user) -> QuestsRule {
                     const auto quest = QuestWhere(user, isKillQuest);
                     if (!quest) return "the daily set holds no kill quest";
                     const game::DailyQuestsWrapperReadonly& quests = *user.DailyQuests();
                     const auto table = quests.StaticSection();
                     // The limit applies only when the static section is available. With a maximum
                     // of 3, a count of 2 still allows the reroll and a count of 3 refuses it.
                     if (table && quests.RerollsCount() >= table->MaxRerollsCount) {
                       return "the rerolls are used up";
                     }
                     // A completed quest is left alone even when rerolls remain.
                     if (quests.IsCompleted(*quest)) return "the kill quest is completed";
                     return std::nullopt;
                   },
                   ReadAndStart([isKillQuest, rerolledQuest](const SpUserWrapper& user) {
                     const auto quest = QuestWhere(user, isKillQuest);
                     if (!quest) return std::shared_ptr<game::RerollDailyQuestCmd>();
                     *rerolledQuest = quest->Id;
                     return std::make_shared<game::RerollDailyQuestCmd>(quest->Id);
                   }),
                   [rerolledQuest](const SpUserWrapper& user) -> QuestsRule {
                     if (user.DailyQuests()->GetQuest(*rerolledQuest)) return std::nullopt;
                     return "";
                   },
                   nullptr});

  // The first card of the row that is not opened yet.
  const auto nextCard = [](const SpUserWrapper& user) -> std::shared_ptr<game::DailyChallengeCard> {
    // Cards are opened in row order, so the first unopened one is the next. Null stands for both
    // no challenges and a fully opened row, and the step reports either as every card being
    // opened.
    const game::ISpChallengesWrapperReadonly* challenges = user.Challenges();
    if (!challenges) return nullptr;
    for (const auto& card : challenges->OldCards().All()) {
      if (card && !card->IsOpened) return card;
    }
    return nullptr;
  };
  auto opened = std::make_shared<int32_t>(0);
  auto openedLabel = std::make_shared<std::string>();
  steps.push_back({"open the next daily card",
                   [nextCard](const SpUserWrapper& user) -> QuestsRule {
                     const auto card = nextCard(user);
                     if (!card) return "every card is opened";
                     return Refused(
                         RefusalOf([&] { user.Challenges()->OldCards().EnsureCanOpen(card->Id); }));
                   },
                   ReadAndStart([nextCard, opened, openedLabel](const SpUserWrapper& user) {
                     const auto card = nextCard(user);
                     if (!card) return std::shared_ptr<game::OpenDailyCardCmd>();
                     *opened = card->Id;
                     *openedLabel = "open the next daily card " + std::to_string(card->Id);
                     return std::make_shared<game::OpenDailyCardCmd>(card->Id);
                   }),
                   [opened](const SpUserWrapper& user) -> QuestsRule {
                     const auto card = user.Challenges()->OldCards().One(*opened);
                     // The step goes on waiting only while the card is present and unopened, so a
                     // card that is gone from the row counts as done too.
                     if (card && !card->IsOpened) return std::nullopt;
                     return "";
                   },
                   openedLabel});

  steps.push_back(HeroCraftingStep("craft the stone axe", kQuestsStoneAxeRecipe, kQuestsStoneAxe));
  // The campfire has to be crafted before the next step, which places it and prefers a freshly
  // crafted one.
  steps.push_back(HeroCraftingStep("craft the campfire", kQuestsCampfireRecipe, kQuestsCampfire));
  // Units held before the placing, taken over the same containers that the check counts later.
  auto campfires = std::make_shared<int32_t>(0);
  auto placedLabel = std::make_shared<std::string>();
  steps.push_back({"place the campfire",
                   [](const SpUserWrapper& user) -> QuestsRule {
                     if (CampfiresHeld(user) < 1) return "the player holds no campfire";
                     if (!FreeCampfirePlace(user)) return "the campfire's row has no free place";
                     return std::nullopt;
                   },
                   ReadAndStart([campfires, placedLabel](const SpUserWrapper& user) {
                     *campfires = CampfiresHeld(user);
                     // Looked up here only for the label. PlaceCampfire searches again on the same
                     // user state and so arrives at the same cell, which keeps the label true to
                     // the command.
                     const auto place = FreeCampfirePlace(user);
                     if (place) {
                       *placedLabel = "place the campfire at (" +
                                      std::to_string(std::lround(place->X())) + ", " +
                                      std::to_string(std::lround(place->Y())) + ")";
                     }
                     return PlaceCampfire(user);
                   }),
                   [campfires](const SpUserWrapper& user) -> QuestsRule {
                     // Placing takes a unit out of the containers, so any change of the count is
                     // read as the effect, for example from 1 to 0.
                     if (CampfiresHeld(user) == *campfires) return std::nullopt;
                     return "";
                   },
                   placedLabel});

  // A trip is always three steps in this order: leave the scene, ride, then enter the new one. The
  // flag of RideStep tells the way, false for the forest and true for home.
  steps.push_back(LeaveSceneStep("leave the sector"));
  steps.push_back(RideStep("ride to the forest", false));
  steps.push_back(EnterSceneStep("enter the forest"));
  // The scene switch's own count of the visit, which pays the card's visit challenge.
  auto visitedLabel = std::make_shared<std::string>();
  steps.push_back({"count the forest's visit",
                   [](const SpUserWrapper& user) -> QuestsRule {
                     if (!user.Scenes()->Current()) return "the player stands in no scene";
                     return std::nullopt;
                   },
                   ReadAndStart([visitedLabel](const SpUserWrapper& user) {
                     // The scene type is read from where the player stands at this moment. The
                     // step must therefore stay between entering and leaving the forest, or
                     // another scene's visit would be counted.
                     const game::SceneTypeId type = user.Scenes()->Current()->TypeId();
                     *visitedLabel = "count the forest's visit of scene type " +
                                     std::to_string(static_cast<int32_t>(type));
                     return std::make_shared<game::ChallengesTrackSceneVisitCmd>(type);
                   }),
                   nullptr, visitedLabel});
  steps.push_back(LeaveSceneStep("leave the forest"));
  steps.push_back(RideStep("ride home", true));
  steps.push_back(EnterSceneStep("enter the sector"));

  // The claims follow the crafting, the placing and the trip, since the model refuses a challenge
  // that cannot be claimed yet.
  steps.push_back(ClaimChallengeStep("claim the craft challenge", "craft",
                                     [](const game::Challenge& c) { return c.IsCraft(); }));
  steps.push_back(ClaimChallengeStep("claim the build challenge", "build",
                                     [](const game::Challenge& c) { return c.IsBuild(); }));
  steps.push_back(ClaimChallengeStep("claim the daily challenge", "daily",
                                     [](const game::Challenge& c) { return c.IsDaily(); }));

  // Points held before the chest is opened. The check only looks for a different number and does
  // not test by how much it changed.
  auto pointsBefore = std::make_shared<int32_t>(0);
  steps.push_back({"open the points chest",
                   [](const SpUserWrapper& user) -> QuestsRule {
                     return Refused(RefusalOf([&] { user.Challenges()->Chest().EnsureCanOpen(); }));
                   },
                   ReadAndStart([pointsBefore](const SpUserWrapper& user) {
                     *pointsBefore = user.Challenges()->Points();
                     return std::make_shared<game::OpenChestCmd>();
                   }),
                   [pointsBefore](const SpUserWrapper& user) -> QuestsRule {
                     if (user.Challenges()->Points() == *pointsBefore) return std::nullopt;
                     return "";
                   },
                   nullptr});

  // The two rewards are taken in different ways on purpose of coverage: the craft quest's is only
  // taken, while the build quest's is taken and opened by one command.
  steps.push_back(QuestRewardStep<game::GetDailyQuestRewardCmd>(
      "take the craft quest's reward", "craft",
      [](const game::DailyQuest& quest) { return quest.CraftInfo != nullptr; }));
  steps.push_back(QuestRewardStep<game::GetAndOpenDailyQuestRewardCmd>(
      "take and open the build quest's reward", "build",
      [](const game::DailyQuest& quest) { return quest.BuildFurnitureInfo != nullptr; }));

  // The online quests count the time the player stays in the game. Both sides count it, each by
  // its own clock: the step holds once the quests are completed in the server's whole state too.
  const auto isOnline = [](const game::DailyQuest& quest) { return quest.BeOnlineInfo != nullptr; };
  // Remembers that the whole state was asked for after the quests looked completed locally.
  // Without it the check would ask again on each poll and never get past the request.
  auto onlineAsked = std::make_shared<bool>(false);
  steps.push_back({"wait for the online quests",
                   [isOnline](const SpUserWrapper& user) -> QuestsRule {
                     if (!QuestWhere(user, isOnline)) return "the daily set holds no online quest";
                     return std::nullopt;
                   },
                   [] { return FinishedPending(true); },
                   [isOnline, onlineAsked](const SpUserWrapper& user) -> QuestsRule {
                     const game::DailyQuestsWrapperReadonly& quests = *user.DailyQuests();
                     // Looks for any online quest that is still incomplete, not just the first
                     // online one, so all of them must be completed before the refresh is asked
                     // for.
                     const auto open = QuestWhere(user, [&](const game::DailyQuest& quest) {
                       return isOnline(quest) && !quests.IsCompleted(quest);
                     });
                     auto refresh = core::App::Get<game::IAutoRefresh>();
                     // An open quest withdraws the earlier request. If the refreshed state shows a
                     // quest incomplete again, the flag falls back to false and a new refresh is
                     // asked for once that quest completes.
                     if (open || !refresh) {
                       *onlineAsked = false;
                       return std::nullopt;
                     }
                     // In a usual run, the first poll with all quests completed asks for the
                     // refresh, the next polls wait while it is still required, and the first poll
                     // after that with the quests still completed lets the step hold.
                     if (!*onlineAsked) {
                       refresh->SetForceRefreshRequired(true);
                       *onlineAsked = true;
                       return std::nullopt;
                     }
                     // While the request is pending, the completed quests are known only by the
                     // client's own count, so the step may not hold yet.
                     if (refresh->ForceRefreshRequired()) return std::nullopt;
                     return "";
                   },
                   nullptr});

  // The rank before the reward, kept for both the check and the label.
  auto rankBefore = std::make_shared<game::DailyQuestRankTypeId>();
  auto rankLabel = std::make_shared<std::string>();
  steps.push_back(
      {"take and open the total reward",
       [](const SpUserWrapper& user) -> QuestsRule {
         if (!user.DailyQuests() || !user.DailyQuests()->CanGetTotalCompletionReward()) {
           return "the daily set's reward cannot be taken";
         }
         return std::nullopt;
       },
       ReadAndStart([rankBefore](const SpUserWrapper& user) {
         *rankBefore = user.DailyQuests()->Rank();
         return std::make_shared<game::GetAndOpenDailyTotalCompletionRewardCmd>();
       }),
       [rankBefore, rankLabel](const SpUserWrapper& user) -> QuestsRule {
         const game::DailyQuestsWrapperReadonly& quests = *user.DailyQuests();
         // Either sign is enough: a changed rank or the reward marked as taken. A reward that
         // leaves the rank as it was is therefore still noticed through the flag.
         if (quests.Rank() == *rankBefore && !quests.IsTotalCompletionRewardTaken()) {
           return std::nullopt;
         }
         *rankLabel = "take and open the total reward: rank " + game::ToString(*rankBefore) +
                      " to " + game::ToString(quests.Rank());
         // The label is filled in by the check rather than the start, because the new rank is
         // known only once the effect is there.
         return "";
       },
       rankLabel});

  // Appends to the same list, so it has to come before the list is moved into the player below.
  AddQuestsFactionSteps(steps);

  // The last steps' preliminary actions are taken before the whole state is asked; the run
  // reaches its target when the goals' digest is the same after that refresh. A part the player
  // held none of comes with the whole state (a new player's adviser counts, which the server keeps
  // from the first hand-off on).
  WholeStateCheck check;
  // The same digest function serves both sides of the comparison, so it decides which parts of the
  // model the final check covers.
  check.digest = QuestsModelDigest;
  check.asking = "quests ask for the whole state";
  check.reached = "quests reached";
  check.differs = "the goals differ from the server's state in their section ";
  check.absentComesWithIt = true;
  // The check is moved into the finish action and the steps into the player, so neither may be
  // changed after these lines.
  auto finish = WholeStateFinish(std::move(check));
  return ScriptedPlayer(output, "quests", std::move(steps), finish);
}

}  // namespace apps
