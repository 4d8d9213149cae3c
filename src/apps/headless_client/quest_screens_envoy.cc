/*
 * Builds the steps that visit the faction envoy: wait for the quest and the envoy, walk there,
 * open the form, deliver the first task's item, claim both rewards and close. All of them share
 * one EnvoyVisit. The waiting step's skip rule decides whether the visit takes place at all and
 * stores the reason, which the skip rules of the later steps repeat, so it has to be asked first.
 * Its check then stores the quest and giver ids, and the walk's skip rule stores the place that
 * the form is opened with.
 */
#include "apps/headless_client/quest_screens_envoy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_form_navigation.h"

namespace apps {

namespace {

using game::SpUserWrapper;
using EnvoyRule = std::optional<std::string>;

constexpr const char* kEnvoyForm = "AdventureQuestForm";
constexpr const char* kEnvoyTasks = "TasksTab.ActualTasks";
// The task the scenario delivers to and claims: the quest's first.
constexpr int32_t kEnvoyTask = 0;

// What the steps share: why they are skipped (empty: they run), the quest and the place beside
// its envoy.
struct EnvoyVisit {
  std::string skipped;
  // Both ids are filled in when EnvoyWaitStep's check holds; the later steps find the quest and
  // the envoy by them.
  int32_t questId = 0;
  int32_t giverId = 0;
  // Null until the walk's skip rule has been asked, which copies the place here for EnvoyOpenStep.
  std::shared_ptr<game::SceneObjectPlace> beside;
};

// Looks up the quest's type in the static data. The result is null when the service or its data is
// missing; callers then pass the quest over or treat it as having no item.
std::shared_ptr<const game::AdventureQuestType> EnvoyQuestType(const game::AdventureQuest& quest) {
  const auto statics = core::Pull<game::IStaticDataService>();
  const auto data = statics ? statics->Data() : nullptr;
  return data ? quest.Type(*data) : nullptr;
}

// The faction quests the player holds with a giver; `open` picks those whose reward is not
// claimed, else those claimed and not closed yet.
std::shared_ptr<game::AdventureQuest> EnvoyFactionQuest(const SpUserWrapper& user, bool open) {
  const game::ISpAdventureQuestsWrapper* quests = user.AdventureQuests();
  if (!quests) return nullptr;
  std::shared_ptr<game::AdventureQuest> found;
  for (const auto& quest : quests->All()) {
    // A quest without a giver is passed over, since EnvoyWaitStep follows Giver->Id to find the
    // envoy.
    if (!quest || !quest->Giver) continue;
    const auto type = EnvoyQuestType(*quest);
    if (!type || !type->IsFaction()) continue;
    // With `open` an unclaimed quest fits; without it the quest must be claimed and also have a
    // closing time. The loop goes on after a match, so the last fitting quest is the one returned.
    if (open ? !quest->RewardClaimed : quest->RewardClaimed && quest->WillBeClosedAt.has_value()) {
      found = quest;
    }
  }
  return found;
}

// Null without a current scene. EnvoyWaitStep takes a result as the sign that the envoy has
// arrived, and the walk uses the same lookup to find its target.
std::shared_ptr<game::SceneObject> EnvoyObject(const SpUserWrapper& user, int32_t giverId) {
  const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
  return scene ? scene->Object(giverId) : nullptr;
}

// The task's first item: its type and the units asked.
std::optional<game::AdventureQuestTaskType::Item> EnvoyTaskItem(const SpUserWrapper& user,
                                                                int32_t questId) {
  // AdventureQuests() is followed without a test. When it is null, EnvoyWaitStep has already
  // stored a reason to skip, and the drop step that calls this is skipped with it.
  const auto quest = user.AdventureQuests()->One(questId);
  const auto type = quest ? EnvoyQuestType(*quest) : nullptr;
  // The size is tested before the index is used: with kEnvoyTask at 0, an empty task list ends
  // here, and so does a task that asks for no items.
  if (!type || type->Tasks.size() <= static_cast<size_t>(kEnvoyTask) ||
      type->Tasks[kEnvoyTask].Items.empty()) {
    return std::nullopt;
  }
  return type->Tasks[kEnvoyTask].Items.front();
}

// The task's cell: a quest whose every task pays a reward shows one cell per task.
std::string EnvoyTaskCell(const std::string& member = {}) {
  std::string path =
      std::string(kEnvoyTasks) + ".MultiTaskItems[" + std::to_string(kEnvoyTask) + "]";
  // Without a member this is the cell itself, "TasksTab.ActualTasks.MultiTaskItems[0]", which is
  // the target of the drop. With "IsCompleted" the path goes on as ".IsCompleted".
  return member.empty() ? path : path + "." + member;
}

// The skip rule of the steps after the walk. It reads the reason through `visit` when it is asked
// and not when the step is built, because EnvoyWaitStep settles it only during the run.
ScriptedPlayer::Rule EnvoySkip(const std::shared_ptr<EnvoyVisit>& visit) {
  return [visit](const SpUserWrapper&) -> EnvoyRule {
    if (visit->skipped.empty()) return std::nullopt;
    return visit->skipped;
  };
}

// Its skip rule decides for the whole visit, and its check waits until the quest is held and the
// envoy stands in the scene.
ScriptedPlayer::Step EnvoyWaitStep(const std::shared_ptr<EnvoyVisit>& visit) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "wait for the faction envoy";
  step.skip = [visit](const SpUserWrapper& user) -> EnvoyRule {
    // Cleared first, so that a reason from an earlier asking does not outlast the state it
    // described.
    visit->skipped.clear();
    if (!user.Factions() || !user.AdventureQuests()) visit->skipped = "the player has no factions";
    // An unclaimed quest takes precedence: a claimed one that is still open is a reason to skip
    // only when no unclaimed faction quest is held.
    if (!EnvoyFactionQuest(user, true) && EnvoyFactionQuest(user, false)) {
      visit->skipped =
          "the last event's quest is claimed and still open (the HUD's watcher asks for no other)";
    }
    if (visit->skipped.empty()) return std::nullopt;
    return visit->skipped;
  };
  step.start = [] { return FinishedPending(true); };
  step.check = WithinFrames(3600, "the faction envoy in the scene",
                            [visit, detail](const SpUserWrapper& user) -> EnvoyRule {
                              const auto quest = EnvoyFactionQuest(user, true);
                              // The quest may be held before its envoy is in the current scene.
                              // Waiting for both gives the walk a target and makes the stored
                              // giver id usable.
                              if (!quest || !EnvoyObject(user, quest->Giver->Id))
                                return std::nullopt;
                              visit->questId = quest->Id;
                              visit->giverId = quest->Giver->Id;
                              *detail = "wait for the faction envoy: quest " +
                                        std::to_string(quest->TypeId) +
                                        " given by the HUD's watcher";
                              return "";
                            });
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step EnvoyOpenStep(const std::shared_ptr<EnvoyVisit>& visit) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = OpenWindowStep(
      "open the envoy's quest window", kEnvoyForm,
      [visit] {
        // The form gets a clone, so the place in `visit` stays its own object. Without a place the
        // form is opened with null.
        std::make_shared<game::AdventureQuestFormNavigation>(
            visit->beside ? visit->beside->Clone() : nullptr, visit->giverId,
            game::AdventureQuestFormNavigation::Tab::Info)
            ->Open();
      },
      [detail](const SpUserWrapper&) -> EnvoyRule {
        const ShownMember tab = ReadMember(kEnvoyForm, "TabIndex");
        const ShownMember giver = ReadMember(kEnvoyForm, "InfoTab.GiverName");
        if (auto unshown = UnshownMember({&tab, &giver})) return *unshown;
        // Tab 0 is the one expected after opening at Tab::Info; EnvoyTasksStep waits for 1 after
        // its press.
        if (*tab.value != "0") return std::nullopt;
        const int32_t required = ShownRows(kEnvoyForm, "InfoTab.RequiredItems");
        // Covers both an empty list and one that is not shown, which counts below zero. Either way
        // the tab has not been filled yet.
        if (required <= 0) return std::nullopt;
        *detail = "open the envoy's quest window: " + *giver.value + ", " +
                  std::to_string(required) + " required items";
        return "";
      });
  step.skip = EnvoySkip(visit);
  step.detail = detail;
  return step;
}

// Moves the form on to its tasks and makes sure that it shows a cell for each task, since the drop
// and the claim both address EnvoyTaskCell.
ScriptedPlayer::Step EnvoyTasksStep(const std::shared_ptr<EnvoyVisit>& visit) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = PressStep(
      "go to the tasks", kEnvoyForm, "OnTasksClick", [detail](const SpUserWrapper&) -> EnvoyRule {
        const ShownMember tab = ReadMember(kEnvoyForm, "TabIndex");
        const ShownMember one = ReadMember(kEnvoyForm, std::string(kEnvoyTasks) + ".HasOneReward");
        if (auto unshown = UnshownMember({&tab, &one})) return *unshown;
        if (*tab.value != "1") return std::nullopt;
        // A quest with a single reward does not become another kind by waiting, so this is
        // reported as a problem.
        if (*one.value != "false") return "the quest pays no reward of a task";
        const int32_t tasks = ShownRows(kEnvoyForm, std::string(kEnvoyTasks) + ".MultiTaskItems");
        // The list must reach the index kEnvoyTask: for task 0 a single row is enough, while 0
        // rows or a list not shown is waited for.
        if (tasks <= kEnvoyTask) return std::nullopt;
        *detail = "go to the tasks: " + std::to_string(tasks) + " tasks";
        return "";
      });
  step.skip = EnvoySkip(visit);
  step.detail = detail;
  return step;
}

// Drops the carried stack of the first task's first item on the task's cell. Holds once the model
// would accept the claim and the cell shows itself completed, so that the next step can press the
// claim button.
ScriptedPlayer::Step EnvoyDropStep(const std::shared_ptr<EnvoyVisit>& visit) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "drop the pine logs on the task cell",
      [visit]() -> Gesture {
        // Two optionals with different meanings: the outer one is empty when the model could not
        // be read, and the gesture is marked for later; the inner one is empty when no stack was
        // found, which is a problem.
        std::optional<std::optional<std::string>> cell =
            ReadPlayer([visit](const SpUserWrapper& user) {
              const auto item = EnvoyTaskItem(user, visit->questId);
              return item ? CarriedStackCell(user, item->TypeId, "TasksTab.Inventory")
                          : std::nullopt;
            });
        if (!cell) return {"the model is busy", true};
        if (!*cell) return {"no carried stack of the task's item"};
        return DropCell(kEnvoyForm, **cell, EnvoyTaskCell());
      },
      [visit, detail](const SpUserWrapper& user) -> EnvoyRule {
        // The model's own claim test is used as a question. A refusal means that the delivery has
        // not been completed yet, so it is waited for and not reported.
        if (!RefusalOf([&] {
               user.AdventureQuests()->EnsureCanClaimReward(visit->questId, kEnvoyTask);
             }).empty()) {
          return std::nullopt;
        }
        const ShownMember completed = ReadMember(kEnvoyForm, EnvoyTaskCell("IsCompleted"));
        const ShownMember required = ReadMember(kEnvoyForm, EnvoyTaskCell("RequiredCount"));
        if (auto unshown = UnshownMember({&completed, &required})) return *unshown;
        if (*completed.value != "true") return std::nullopt;
        *detail = "drop the pine logs on the task cell: " + *required.value + " delivered";
        return "";
      });
  step.skip = EnvoySkip(visit);
  step.detail = detail;
  return step;
}

}  // namespace

void AddQuestScreensEnvoySteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto visit = std::make_shared<EnvoyVisit>();
  steps.push_back(EnvoyWaitStep(visit));
  // The walk finds the place beside the envoy when it starts; the form's moves carry it.
  auto beside = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  ScriptedPlayer::Step walk = WalkBesideStep(
      "walk to the envoy", "the envoy",
      [visit](const SpUserWrapper& user) { return EnvoyObject(user, visit->giverId); }, beside);
  // Copied before walk.skip is replaced below, so that the new rule can still call the walk's own.
  ScriptedPlayer::Rule walkSkip = walk.skip;
  walk.skip = [visit, beside, walkSkip](const SpUserWrapper& user) -> EnvoyRule {
    // The visit's reason comes first; the walk's rule would otherwise look for an envoy by a giver
    // id that was never stored.
    if (!visit->skipped.empty()) return visit->skipped;
    EnvoyRule why = walkSkip(user);
    // Copied only after the walk's rule has run, since that is what fills in `beside`. The copy is
    // made even when the rule finds a reason to skip the walk, as the form still needs the place.
    visit->beside = *beside;
    return why;
  };
  steps.push_back(std::move(walk));
  steps.push_back(EnvoyOpenStep(visit));
  steps.push_back(EnvoyTasksStep(visit));
  steps.push_back(EnvoyDropStep(visit));

  ScriptedPlayer::Step task = AnsweredPressStep(
      "claim the task's reward", kEnvoyForm, EnvoyTaskCell("ClaimReward"),
      [visit](const SpUserWrapper& user) -> EnvoyRule {
        const auto quest = user.AdventureQuests()->One(visit->questId);
        if (!quest) return "the event quest is gone";
        // The model has to record the claim before the cell is read, so the step does not end on
        // the view's word alone.
        if (!quest->IsTaskClaimed(kEnvoyTask)) return std::nullopt;
        return MemberShows(kEnvoyForm, EnvoyTaskCell("IsRewardClaimed"), "true")(user);
      });
  task.skip = EnvoySkip(visit);
  steps.push_back(std::move(task));

  // The same two-sided test for the quest as a whole. A quest that has left the model is a problem
  // here, because the step reads RewardClaimed from it.
  ScriptedPlayer::Step total = AnsweredPressStep(
      "claim the quest's reward", kEnvoyForm, std::string(kEnvoyTasks) + ".ClaimReward",
      [visit](const SpUserWrapper& user) -> EnvoyRule {
        const auto quest = user.AdventureQuests()->One(visit->questId);
        if (!quest) return "the event quest is gone";
        if (!quest->RewardClaimed) return std::nullopt;
        return MemberShows(kEnvoyForm, std::string(kEnvoyTasks) + ".IsRewardClaimed", "true")(user);
      });
  total.skip = EnvoySkip(visit);
  steps.push_back(std::move(total));

  ScriptedPlayer::Step close =
      PressStep("close the envoy's quest window", kEnvoyForm, "Close", WindowClosed(kEnvoyForm));
  // Skipped along with the opening, as there would be no window to close.
  close.skip = EnvoySkip(visit);
  steps.push_back(std::move(close));
}

}  // namespace apps
