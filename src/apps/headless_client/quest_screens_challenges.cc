/*
 * Builds the run of steps that claims a craft challenge and then a daily challenge through the
 * main quest window. AddQuestScreensChallengeSteps appends them in the order they depend on, and
 * they pass what they learn through one shared ClaimRoad: the craft cell step records the
 * challenge, its item and the units carried, the craft step measures against these, the waiting
 * step records the daily challenge, and each claim press records the points and the chest. A step
 * pairs a gesture on the shown forms with a check on the model, the view or both. A check that
 * returns no value is not met yet and is asked again.
 */
#include "apps/headless_client/quest_screens_challenges.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenge_goals.h"
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/challenge_chest/challenge_chest_tab_data_provider.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"

namespace apps {

namespace {

using game::SpUserWrapper;
using ClaimRule = std::optional<std::string>;

constexpr const char* kClaimQuestForm = "MainQuestForm";
constexpr const char* kClaimActivityForm = "MainActivityForm";
// The craft tab's first cell: the player holds one craft challenge.
constexpr const char* kClaimCraftCell = "DailyChallenges.Craft.Items[0]";
// The daily list's first cell: a completed challenge sorts first.
constexpr const char* kClaimDailyCell = "DailyChallenges.Daily.Items[0]";
// The hero crafting tab's shown recipe.
constexpr const char* kClaimRecipe = "Craft.SelectedRecipes.CurrentRecipe";

// Joins a path and a member into the path that the window readers take: kClaimRecipe with "Name"
// gives "Craft.SelectedRecipes.CurrentRecipe.Name".
std::string ClaimMember(const char* part, const std::string& member) {
  return std::string(part) + "." + member;
}

// The player's first challenge of the list whose reward is not taken and that `matches` picks.
template <class F>
std::shared_ptr<game::Challenge> ClaimChallenge(const SpUserWrapper& user, F&& matches) {
  // Without a challenges object the result is the same as without a match, so callers have a
  // single null case to handle.
  const game::ISpChallengesWrapperReadonly* challenges = user.Challenges();
  if (!challenges) return nullptr;
  for (const auto& challenge : challenges->All()) {
    // The null and reward tests come first, so `matches` gets a real challenge that is still
    // unclaimed. The first match in the order of All() wins.
    if (challenge && !challenge->IsRewardTaken && matches(*challenge)) return challenge;
  }
  return nullptr;
}

// Picks a craft challenge whose goal names at least one item and whose first item is not null.
// ClaimCraftCellStep relies on this and follows Craft->Goal->Items.front()->TypeId without testing
// it again. IsCraft() has to stay in front, because Craft is followed right after it.
std::shared_ptr<game::Challenge> ClaimCraftChallenge(const SpUserWrapper& user) {
  return ClaimChallenge(user, [](const game::Challenge& challenge) {
    return challenge.IsCraft() && challenge.Craft->Goal && !challenge.Craft->Goal->Items.empty() &&
           challenge.Craft->Goal->Items.front();
  });
}

std::shared_ptr<game::Challenge> ClaimCompletedDaily(const SpUserWrapper& user) {
  return ClaimChallenge(user, [](const game::Challenge& challenge) {
    // Completion can be unknown; TryIsCompleted then has no value and the challenge counts as not
    // completed.
    return challenge.IsDaily() && challenge.TryIsCompleted().value_or(false);
  });
}

// Gives 0 without a challenges object, so the claim and chest steps need no null case of their
// own.
int32_t ClaimPoints(const SpUserWrapper& user) {
  return user.Challenges() ? user.Challenges()->Points() : 0;
}

// The current points chest's id; 0 without one.
int32_t ClaimChestId(const SpUserWrapper& user) {
  const auto* challenges = user.Challenges();
  const auto chest = challenges ? challenges->Chest().Current() : nullptr;
  return chest ? static_cast<int32_t>(chest->Id) : 0;
}

// What the steps share: the craft challenge and its item, the units carried before the craft,
// and the points and chest before the daily claim.
struct ClaimRoad {
  // Stays 0 until ClaimCraftCellStep finds the challenge. The craft step, the reopening and the
  // first claim then look the challenge up by it.
  int32_t craftId = 0;
  game::InventoryItemTypeId item{};
  // The base for counting the craft: with 3 units carried before and 5 after, ClaimCraftStep
  // reports 2 crafted.
  int32_t carried = 0;
  // Set by ClaimWaitDailyStep in the pass in which that step holds, and read by the daily claim.
  int32_t dailyId = 0;
  // Written by each claim press together with the chest. The daily claim overwrites what the craft
  // claim recorded, so ClaimChestStep compares with the state just before the daily claim.
  int32_t pointsBefore = 0;
  int32_t chestBefore = 0;
};

// Presses the first craft cell's button, which should replace the quest window with the main
// activity form at its craft tab. The challenge is taken from the model before the press, because
// the later steps need its id, its item and the units carried at this moment.
ScriptedPlayer::Step ClaimCraftCellStep(const std::shared_ptr<ClaimRoad>& road) {
  // Held by the step and its lambdas together: they run after this function has returned, and the
  // text they write has to reach the step's report.
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "press the craft cell's button",
      [road, detail]() -> Gesture {
        const ShownMember title =
            ReadMember(kClaimQuestForm, ClaimMember(kClaimCraftCell, "Title"));
        if (!title.value) return {title.problem, title.later};
        // Two failures are kept apart here. No value means that the model could not be read now,
        // and the gesture is marked for later; false means that the player has no such challenge,
        // which is a plain problem.
        const std::optional<bool> read = ReadPlayer([road](const SpUserWrapper& user) {
          const auto challenge = ClaimCraftChallenge(user);
          if (!challenge) return false;
          road->craftId = challenge->Id;
          road->item = challenge->Craft->Goal->Items.front()->TypeId;
          road->carried = UnitsCarried(user, road->item);
          return true;
        });
        if (!read) return {"the model is busy", true};
        if (!*read) return {"the player holds no craft challenge to claim"};
        *detail = "press the craft cell's button: " + *title.value;
        return PressMember(kClaimQuestForm, ClaimMember(kClaimCraftCell, "Build"));
      },
      [detail](const SpUserWrapper&) -> ClaimRule {
        // While the quest window still stands, the press has not had its effect, so the activity
        // form is not looked at yet.
        if (WindowViewModel(kClaimQuestForm)) return std::nullopt;
        const ShownMember tab = ReadMember(kClaimActivityForm, "SelectedTabIndex");
        // Returns UnshownMember's own answer while the member cannot be read. Only past this line
        // may tab.value be dereferenced.
        if (auto unshown = UnshownMember({&tab})) return *unshown;
        // Shown members are read as text, so the enumerator is turned into its decimal number for
        // the comparison.
        if (*tab.value !=
            std::to_string(static_cast<int32_t>(game::MainActivityFormTabs::CraftTab))) {
          return std::nullopt;
        }
        *detail += ", the main activity form at its craft tab";
        return "";
      });
  step.detail = detail;
  return step;
}

// The recipe cells, shown as the craft tab's list shows them: a cell shows itself by its path,
// and the one of the item the tab was opened at selects itself when it refreshes.
void ClaimShowRecipeCells() {
  const std::string levels = "Craft.Recipes.CraftingLeveltems";
  // If the levels are empty or not shown, the loop does nothing, and ClaimCraftStep finds out when
  // it compares the shown recipe with the item it wants.
  const int32_t rows = ShownRows(kClaimActivityForm, levels);
  for (int32_t row = 0; row < rows; ++row) {
    const std::string cells = levels + "[" + std::to_string(row) + "].CraftingItems";
    const int32_t count = ShownRows(kClaimActivityForm, cells);
    // The cells are read for the effect of the reading, which makes them refresh; the values
    // themselves are dropped.
    for (int32_t cell = 0; cell < count; ++cell) {
      (void)ReadMember(kClaimActivityForm, cells + "[" + std::to_string(cell) + "].IsSelected");
    }
  }
}

// The craft tab's view shows the tab, whose recipe list selects the challenge item's recipe; its
// craft button starts the hero's order, which the normalization finishes.
ScriptedPlayer::Step ClaimCraftStep(const std::shared_ptr<ClaimRoad>& road) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "craft the challenge's item",
      [road, detail]() -> Gesture {
        // The order counts: the tab has to be shown before its recipe cells are read, and the
        // cells have to refresh before the selected recipe can be the challenge item's.
        Gesture shown = ShowPart(kClaimActivityForm, "Craft");
        if (!shown.problem.empty()) return shown;
        ClaimShowRecipeCells();
        const ShownMember item =
            ReadMember(kClaimActivityForm, ClaimMember(kClaimRecipe, "ItemTypeId.TypeId"));
        const ShownMember name = ReadMember(kClaimActivityForm, ClaimMember(kClaimRecipe, "Name"));
        const ShownMember active =
            ReadMember(kClaimActivityForm, ClaimMember(kClaimRecipe, "CraftButtonIsActive"));
        if (!item.value) return {item.problem, item.later};
        if (!name.value) return {name.problem, name.later};
        if (!active.value) return {active.problem, active.later};
        // Another item or an inactive button is marked for later, since the selection may still
        // settle. The press is made only when both fit, so no other recipe gets crafted by
        // mistake.
        if (*item.value != std::to_string(static_cast<int32_t>(road->item)) ||
            *active.value != "true") {
          return {
              "the craft tab shows item " + *item.value + ", its button active " + *active.value,
              true};
        }
        *detail = "craft the challenge's item: " + *name.value;
        return PressMember(kClaimActivityForm, ClaimMember(kClaimRecipe, "OnCraftClick"));
      },
      [road, detail](const SpUserWrapper& user) -> ClaimRule {
        // A missing challenge is a problem here, unlike in ClaimPressStep: nothing has claimed it
        // yet, so it should still be in the model when the craft completes it.
        const auto challenge = user.Challenges() ? user.Challenges()->One(road->craftId) : nullptr;
        if (!challenge) return "the craft challenge " + std::to_string(road->craftId) + " is gone";
        if (!challenge->TryIsCompleted().value_or(false)) return std::nullopt;
        // Completion alone does not end the step. The crafted units must also have reached what
        // the player carries, or there would be nothing to count.
        const int32_t crafted = UnitsCarried(user, road->item) - road->carried;
        if (crafted < 1) return std::nullopt;
        *detail += ", " + std::to_string(crafted) + " crafted, the challenge completed";
        return "";
      });
  step.detail = detail;
  return step;
}

// Opens the quest window with the craft challenge's id, which is taken from `road` when the window
// opens and not when the step is built. Holds once the challenge panel is at its craft tab and the
// first craft cell shows itself completed.
ScriptedPlayer::Step ClaimReopenStep(const std::shared_ptr<ClaimRoad>& road) {
  return OpenWindowStep(
      "open the quest window at the craft challenge", kClaimQuestForm,
      [road] {
        std::make_shared<game::MainQuestFormNavigation>(game::MainQuestFormTabs::ChallengeForm,
                                                        road->craftId)
            ->Open();
      },
      [](const SpUserWrapper&) -> ClaimRule {
        const ShownMember tab = ReadMember(kClaimQuestForm, "DailyChallenges.SelectedTabIndex");
        const ShownMember done =
            ReadMember(kClaimQuestForm, ClaimMember(kClaimCraftCell, "IsCompleted"));
        if (auto unshown = UnshownMember({&tab, &done})) return *unshown;
        // A wrong tab is reported at once, as the window was asked for this very challenge. A cell
        // that is not completed yet is only waited for.
        if (*tab.value != std::to_string(static_cast<int32_t>(game::ChallengeTabId::Craft))) {
          return "the challenge panel shows tab " + *tab.value + ", not the craft tab";
        }
        if (*done.value != "true") return std::nullopt;
        return "";
      });
}

// A press of a cell's claim button: it holds once the challenge has left the model.
ScriptedPlayer::Step ClaimPressStep(const std::string& name, const std::string& cell,
                                    std::function<int32_t()> claimed,
                                    const std::shared_ptr<ClaimRoad>& road) {
  // `claimed` is a function and not an id, because the steps are built before the ids are known:
  // dailyId is still 0 when the list is put together. The check calls it later, when `road` holds
  // the id.
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      name,
      [cell, road]() -> Gesture {
        const ShownMember done =
            ReadMember(kClaimQuestForm, ClaimMember(cell.c_str(), "IsCompleted"));
        if (!done.value) return {done.problem, done.later};
        // The brackets make the space and the cell a std::string first; two plain character
        // pointers could not be added.
        if (*done.value != "true")
          return {kClaimQuestForm + (" " + cell) + " is not completed", true};
        // Points and chest are read in one access to the model right before the press, so that
        // both describe the same state.
        const std::optional<std::pair<int32_t, int32_t>> before =
            ReadPlayer([](const SpUserWrapper& user) {
              return std::make_pair(ClaimPoints(user), ClaimChestId(user));
            });
        if (!before) return {"the model is busy", true};
        road->pointsBefore = before->first;
        road->chestBefore = before->second;
        return PressMember(kClaimQuestForm, ClaimMember(cell.c_str(), "OnTakeReward"));
      },
      [name, claimed = std::move(claimed), road, detail](const SpUserWrapper& user) -> ClaimRule {
        const auto* challenges = user.Challenges();
        // Without a challenges object the lookup says nothing about the claim, so the step waits
        // instead of taking the challenge as claimed.
        if (!challenges || challenges->One(claimed())) return std::nullopt;
        *detail = name + ": " + std::to_string(road->pointsBefore) + " points before";
        return "";
      });
  step.detail = detail;
  return step;
}

// Holds once the model and the server's whole state asked for after it show a completed daily
// challenge: each side counts online time by its own clock.
ScriptedPlayer::Step ClaimWaitDailyStep(const std::shared_ptr<ClaimRoad>& road) {
  // Tells whether the whole state has been asked for since the daily challenge was last found
  // uncompleted.
  auto asked = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "wait for a completed daily challenge";
  // There is nothing to send at the start; the check does all the work, frame by frame.
  step.start = [] { return FinishedPending(true); };
  step.check =
      WithinFrames(3600, "a completed daily challenge",
                   [road, asked, detail](const SpUserWrapper& user) -> ClaimRule {
                     const auto daily = ClaimCompletedDaily(user);
                     auto refresh = core::App::Get<game::IAutoRefresh>();
                     // Starts the exchange over. If the challenge looks completed in frame 10 and
                     // the state is asked for, but the state arriving in frame 14 shows it
                     // uncompleted, the request is forgotten and made again at the next
                     // completion.
                     if (!daily || !refresh) {
                       *asked = false;
                       return std::nullopt;
                     }
                     if (!*asked) {
                       refresh->SetForceRefreshRequired(true);
                       *asked = true;
                       return std::nullopt;
                     }
                     // The flag stays up while the requested state is awaited. Once it is down and
                     // the challenge above is still completed, the refreshed model agrees.
                     if (refresh->ForceRefreshRequired()) return std::nullopt;
                     const ShownMember title =
                         ReadMember(kClaimQuestForm, ClaimMember(kClaimDailyCell, "Title"));
                     const ShownMember done =
                         ReadMember(kClaimQuestForm, ClaimMember(kClaimDailyCell, "IsCompleted"));
                     if (auto unshown = UnshownMember({&title, &done})) return *unshown;
                     // The next step presses this cell's button, so the view must show the
                     // completion as well as the model.
                     if (*done.value != "true") return std::nullopt;
                     road->dailyId = daily->Id;
                     *detail = "wait for a completed daily challenge: " + *title.value;
                     return "";
                   });
  step.detail = detail;
  return step;
}

// The window opens the chest by itself once the points reach it, while its challenge tab shows.
ScriptedPlayer::Step ClaimChestStep(const std::shared_ptr<ClaimRoad>& road) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "see the window open the chest";
  step.start = [] { return FinishedPending(true); };
  step.check = WithinFrames(
      600, "the points chest opened", [road, detail](const SpUserWrapper& user) -> ClaimRule {
        const int32_t chest = ClaimChestId(user);
        // The chest's id is the sign, not the points: if chest 4 was current before the daily
        // claim and chest 5 is now, then 4 has been opened.
        if (chest == road->chestBefore) return std::nullopt;
        const ShownMember points = ReadMember(kClaimQuestForm, "DailyChallenges.CurrentProgress");
        const ShownMember need = ReadMember(kClaimQuestForm, "DailyChallenges.NeedProgress");
        if (auto unshown = UnshownMember({&points, &need})) return *unshown;
        // Waits until the window's progress has caught up with the model, so that the report does
        // not pair the new chest with old points.
        if (*points.value != std::to_string(ClaimPoints(user))) return std::nullopt;
        *detail = "see the window open the chest: chest " + std::to_string(road->chestBefore) +
                  " opened, chest " + std::to_string(chest) + " at " + *points.value + " of " +
                  *need.value;
        return "";
      });
  step.detail = detail;
  return step;
}

}  // namespace

void AddQuestScreensChallengeSteps(std::vector<ScriptedPlayer::Step>& steps) {
  // The steps' lambdas share the ownership of `road`, so it outlives this function.
  auto road = std::make_shared<ClaimRoad>();
  steps.push_back(ClaimCraftCellStep(road));
  steps.push_back(ClaimCraftStep(road));
  steps.push_back(PressStep("close the main activity form", kClaimActivityForm, "Close",
                            WindowClosed(kClaimActivityForm)));
  steps.push_back(ClaimReopenStep(road));
  steps.push_back(ClaimPressStep(
      "claim the craft challenge", kClaimCraftCell, [road] { return road->craftId; }, road));
  // Has to come before the daily claim, since it is the step that fills in dailyId.
  steps.push_back(ClaimWaitDailyStep(road));
  steps.push_back(ClaimPressStep(
      "claim the daily challenge", kClaimDailyCell, [road] { return road->dailyId; }, road));
  steps.push_back(ClaimChestStep(road));
}

}  // namespace apps
