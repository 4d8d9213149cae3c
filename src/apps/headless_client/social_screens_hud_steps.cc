/*
 * Builds scripted player steps that open the alliance missions tab, the ratings window and the
 * factions window and check what they show. A step pairs a gesture, which presses or writes a
 * window's members by their paths, with a rule that reads members or the model and gives an empty
 * string once the step holds, nullopt before that. State that must last from one call to the next
 * sits behind shared pointers captured by the lambdas, and a rule hands its report text to the
 * step the same way. The steps depend on order: the ratings steps need the window that the first
 * of them opens, and the tooltip steps need the Defenders page.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/headless_client/scripted_windows.h"
#include "apps/headless_client/social_screens_steps.h"
#include "base/date_time.h"
#include "core/app/app.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/property.h"
#include "core/view_models/trigger.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/factions/faction_events.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_data.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_navigation.h"
#include "game/view_models/modules/factions/navigation/factions_form_navigation.h"
#include "game/view_models/modules/ratings/navigation/ratings_form_navigation.h"
#include "game/view_models/modules/ratings/rating_filter_type.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using HudStepRule = std::optional<std::string>;

// The part after the slash picks the tab's own view, so paths used with this name start at the tab
// ("IsMissionActive"), while the tab number is read from the form itself.
constexpr const char* kHudStepsMissions = "AllianceForm/MissionsTab";
constexpr const char* kHudStepsRatings = "RatingsForm";
constexpr const char* kHudStepsFactions = "FactionsForm";
constexpr const char* kHudStepsAchievementTooltip = "FactionAchievementTooltip";

// Rows count from zero: "Ratings.Items" and 2 give "Ratings.Items[2]", to which callers append a
// dot and the member's name.
std::string HudStepsRow(const std::string& list, int32_t row) {
  return list + "[" + std::to_string(row) + "]";
}

// The shown texts of `member` in every row of the window's `list`, joined by commas; none while a
// row shows none.
std::optional<std::string> HudStepsRowTexts(const std::string& window, const std::string& list,
                                            const std::string& member) {
  // A negative count means the list cannot be read yet and gives nullopt. Zero rows are different:
  // the loop does not run and the result is an empty text, so a caller that needs rows must check
  // the count itself.
  const int32_t rows = ShownRows(window, list);
  if (rows < 0) return std::nullopt;
  std::string texts;
  for (int32_t i = 0; i < rows; ++i) {
    const ShownMember shown = ReadMember(window, HudStepsRow(list, i) + "." + member);
    // One unread row discards the whole text, so a half-filled list does not end up in a report.
    if (!shown.value) return std::nullopt;
    // The separator is left out while nothing is collected yet. String members read with their
    // quotes, so two rows give "Ash", "Elm" with the quote marks kept.
    texts += (texts.empty() ? "" : ", ") + *shown.value;
  }
  return texts;
}

// A command pressed once; then `shown` is waited for.
Gesture HudStepsPressOnce(const std::string& window, const std::string& path, bool& pressed,
                          const std::string& waiting) {
  // The flag belongs to the caller and outlives this call, so a gesture that runs many times
  // presses the command once.
  if (!pressed) {
    Gesture press = PressMember(window, path);
    if (!press.problem.empty()) return press;
    // Set only after a press without a problem; a press that failed is tried again at the next
    // call.
    pressed = true;
  }
  // Reports waiting even right after a good press. This function has no result for success, so the
  // caller has to test whether its screen already shows before calling it.
  return {waiting, true};
}

// Gives null when there is no service, and whatever Data() holds otherwise, so callers test the
// result. The shared pointer keeps the data alive while raw pointers into it are in use.
std::shared_ptr<const game::StaticData> HudStepsStatics() {
  const auto service = core::App::Get<game::IStaticDataService>();
  return service ? service->Data() : nullptr;
}

// The running faction event quest's given time, as the factions' next event (set a cooldown
// after the quest was given) tells it; none while none runs.
std::optional<base::DateTime> HudStepsEventGivenAt(const SpUserWrapper& user) {
  const auto statics = HudStepsStatics();
  const game::IGameplayModelReadonly& model = SocialScreensModel(user);
  // The statics are tested first because their raw pointer goes into the next call, and the
  // factions wrapper is tested here because it is dereferenced below.
  if (!statics || !game::RunningFactionEvent(model, statics.get()) || !user.Factions()) {
    return std::nullopt;
  }
  // Without faction statics the cooldown counts as zero, and the result is then the next event's
  // time itself.
  const int64_t cooldown = statics->Factions ? statics->Factions->EventCooldownSeconds : 0;
  // A next event at 15:00 with a cooldown of 3600 seconds gives 14:00 as the time the running
  // quest was given.
  return user.Factions()->NextEventWillAppearAt() - base::TimeSpan::FromSeconds(cooldown);
}

}  // namespace

// The gesture brings the form to the missions tab and the rule waits for an active mission with a
// name. The alliance form has to be open already, as nothing here opens it.
ScriptedPlayer::Step SocialScreensMissionsStep() {
  // Held by shared pointer because the lambda outlives this function, and copies of it must see
  // the same flag.
  auto pressed = std::make_shared<bool>(false);
  // The rule fills this text just before it holds. The step keeps the same pointer, so it sees the
  // text without another call.
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the missions tab",
      [pressed]() -> Gesture {
        const int32_t missions = static_cast<int32_t>(game::AllianceFormTabs::Missions);
        // Tested before the press, so a form that already stands on the tab gets no click.
        if (SocialScreensShownInt(kSocialScreensForm, "TabIndex") == missions) return {};
        return HudStepsPressOnce(kSocialScreensForm, "OnMissionTabClick", *pressed,
                                 "the missions tab is not shown yet");
      },
      [detail](const SpUserWrapper&) -> HudStepRule {
        const ShownMember active = ReadMember(kHudStepsMissions, "IsMissionActive");
        const ShownMember name = ReadMember(kHudStepsMissions, "ActiveMission.MissionName");
        const ShownMember points = ReadMember(kHudStepsMissions, "ActiveMission.EarnedPoints");
        const ShownMember total = ReadMember(kHudStepsMissions, "ActiveMission.Progress");
        // The four values are dereferenced without a check below this line, so a member added to
        // the reads above has to be added to this list too.
        if (auto unshown = UnshownMember({&active, &name, &points, &total})) return *unshown;
        // An unfilled name reads as two quote marks with nothing between them; it is waited for
        // like an inactive mission.
        if (*active.value != "true" || *name.value == "\"\"") return std::nullopt;
        *detail = "open the missions tab: the active mission " + *name.value + ", the player's " +
                  *points.value + ", the alliance " + *total.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// The rule only asks that ShowMembers is false, which is also so before the list was opened. The
// proof that the contributors were listed therefore lies in the gesture, which reports a problem
// until it has read their names.
ScriptedPlayer::Step SocialScreensContributorsStep() {
  struct Contributors {
    bool opened = false;
    bool seen = false;
    bool back = false;
  };
  auto state = std::make_shared<Contributors>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "list the mission's contributors and go back",
      [state, detail]() -> Gesture {
        // Once the names are read this part is skipped for good. Without the flag, the gesture
        // would find the list closed after going back and would try to open it again.
        if (!state->seen) {
          if (ReadMember(kHudStepsMissions, "ActiveMission.ShowMembers").value != "true") {
            return HudStepsPressOnce(kHudStepsMissions, "ActiveMission.ViewAllMembers",
                                     state->opened, "the contributors are not shown yet");
          }
          const std::optional<std::string> names =
              HudStepsRowTexts(kHudStepsMissions, "ActiveMission.Members", "Name");
          if (!names) return {"the contributors' rows are not shown yet", true};
          *detail = "list the mission's contributors and go back: " +
                    std::to_string(ShownRows(kHudStepsMissions, "ActiveMission.Members")) +
                    " contributors" + (names->empty() ? "" : " (" + *names + ")");
          // An empty list gets here too: its names are an empty text, not nullopt, and the report
          // then says "0 contributors" without brackets.
          state->seen = true;
        }
        // The call that read the names goes straight on to this press.
        return PressMember(kHudStepsMissions, "ActiveMission.OnBackButtonClick");
      },
      MemberShows(kHudStepsMissions, "ActiveMission.ShowMembers", "false"));
  step.detail = detail;
  return step;
}

// The window has to come up on its titles tab with the first three places filled; the gesture
// presses only the HUD button and chooses no tab.
ScriptedPlayer::Step SocialScreensRatingsStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the ratings from the HUD button",
      []() -> Gesture { return PressMember(kHudWindow, "RatingsButton.OnRatingsClick"); },
      [detail](const SpUserWrapper&) -> HudStepRule {
        const ShownMember tab = ReadMember(kHudStepsRatings, "TabIndex");
        if (auto unshown = UnshownMember({&tab})) return *unshown;
        // Members are read as text, so the tab's enum number is turned into text before comparing.
        if (*tab.value != std::to_string(static_cast<int32_t>(game::RatingsTab::Titles))) {
          return std::nullopt;
        }
        std::string places;
        for (const char* place : {"FirstPlace", "SecondPlace", "ThirdPlace"}) {
          const ShownMember name =
              ReadMember(kHudStepsRatings, std::string("Titles.") + place + ".Name");
          // A missing value, "none" and an empty quoted text all count as a place not filled yet.
          if (!name.value || *name.value == "none" || *name.value == "\"\"") return std::nullopt;
          places += (places.empty() ? "" : ", ") + *name.value;
        }
        *detail = "open the ratings from the HUD button: last week's " + places;
        return "";
      });
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step SocialScreensWoodTopStep() {
  auto pressed = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  // Computed once and copied into both lambdas, so the gesture and the rule look for the same tab.
  const std::string week = std::to_string(static_cast<int32_t>(game::RatingsTab::Ratings));
  ScriptedPlayer::Step step = GestureStep(
      "this week's wood top",
      [pressed, week]() -> Gesture {
        if (ReadMember(kHudStepsRatings, "TabIndex").value == week) return {};
        // The button is found by the tab number it shows, not by its position, so the order of the
        // buttons does not matter.
        const int32_t button =
            SocialScreensRowShowing(kHudStepsRatings, "TabButtons", "TabIndex", week);
        if (button < 0) return {"no tab button shows this week's tops", true};
        return HudStepsPressOnce(kHudStepsRatings, HudStepsRow("TabButtons", button) + ".Select",
                                 *pressed, "this week's tops are not shown yet");
      },
      [detail, week](const SpUserWrapper&) -> HudStepRule {
        const std::string wood = std::to_string(static_cast<int32_t>(game::RatingFilterType::Wood));
        // The gesture only changes the tab. The wood filter must already be the one in effect
        // there, otherwise the rule goes on waiting.
        if (ReadMember(kHudStepsRatings, "TabIndex").value != week ||
            ReadMember(kHudStepsRatings, "Ratings.Filter.FilterType").value != wood) {
          return std::nullopt;
        }
        const int32_t own =
            SocialScreensRowShowing(kHudStepsRatings, "Ratings.Items", "IsCurrentUser", "true");
        // The player's own row is required, and the show me step after this one looks for the same
        // row. Finding it also proves that row 0, read next, exists.
        if (own < 0) return std::nullopt;
        const ShownMember first =
            ReadMember(kHudStepsRatings, HudStepsRow("Ratings.Items", 0) + ".Name");
        const ShownMember place =
            ReadMember(kHudStepsRatings, HudStepsRow("Ratings.Items", own) + ".NumberString");
        if (auto unshown = UnshownMember({&first, &place})) return *unshown;
        *detail = "this week's wood top: " +
                  std::to_string(ShownRows(kHudStepsRatings, "Ratings.Items")) + " rows, " +
                  *first.value + " first, the player's row at " + *place.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// Makes the list believe the player's row is out of sight, waits until the button is offered,
// presses it and holds when the row's scroll trigger has fired. The calls advance one stage at a
// time through the shared state.
ScriptedPlayer::Step SocialScreensShowMeStep() {
  struct ShowMe {
    // Negative until the player's row is found; then kept, so the later stages address the same
    // row.
    int32_t row = -1;
    bool hidden = false;
    bool pressed = false;
    std::shared_ptr<core::ViewTrigger> trigger;
    base::HandlerId handler = 0;
    // A pointer of its own, so that the trigger's handler captures just this flag. If the handler
    // captured the whole state, the state would own the trigger and the trigger's handler would
    // own the state, and neither would be released before the handler is unsubscribed.
    std::shared_ptr<bool> scrolled = std::make_shared<bool>(false);
  };
  auto state = std::make_shared<ShowMe>();
  ScriptedPlayer::Step step = GestureStep(
      "show me",
      [state]() -> Gesture {
        if (state->row < 0) {
          state->row =
              SocialScreensRowShowing(kHudStepsRatings, "Ratings.Items", "IsCurrentUser", "true");
          if (state->row < 0) return {"no row of the top is the player's", true};
        }
        const std::string row = HudStepsRow("Ratings.Items", state->row);
        if (!state->hidden) {
          // The list scrolled the player's row out of sight, as its item view reports it.
          Gesture write = WriteMember(kHudStepsRatings, row + ".IsVisible", false);
          if (!write.problem.empty()) return write;
          state->hidden = true;
          // Ends the call after the write, so whether the button is offered is read at a later
          // call.
          return {"show me is not offered yet", true};
        }
        if (ReadMember(kHudStepsRatings, "Ratings.CanShowMe").value != "true") {
          return {"show me is not offered yet", true};
        }
        // Subscribed once and before the press, so a scroll that fires during the press itself is
        // not missed.
        if (!state->trigger) {
          const WindowTarget target = FindInWindow(kHudStepsRatings, row + ".ScrollToItTrigger");
          if (!target.problem.empty()) return {target.problem, target.later};
          // The lookup gives a general member. The cast yields null when it is no trigger, and
          // that problem is given without the later mark used for waiting.
          const auto* trigger = dynamic_cast<core::ITrigger*>(target.member);
          if (!trigger) return {"the player's row has no scroll trigger"};
          state->trigger = trigger->GetViewTrigger();
          state->handler = state->trigger->OnChange().Subscribe(
              [scrolled = state->scrolled] { *scrolled = true; });
        }
        return PressMember(kHudStepsRatings, "Ratings.ShowMeClick");
      },
      [state](const SpUserWrapper&) -> HudStepRule {
        if (!*state->scrolled) return std::nullopt;
        // The flag is set only by the handler, so the trigger exists whenever this line is
        // reached. The handler id belongs to the trigger, so it is given back before the trigger
        // is let go; the flag stays true afterwards, so the rule can hold only once.
        state->trigger->OnChange().Unsubscribe(state->handler);
        state->trigger.reset();
        return "";
      });
  auto detail = std::make_shared<std::string>(
      "show me: the player's row out of sight, show me offered, the list scrolled to it");
  step.detail = detail;
  return step;
}

// Uses the ratings tab left open by the earlier steps and changes just its filter.
ScriptedPlayer::Step SocialScreensJuniorsStep() {
  auto pressed = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  const std::string juniors = std::to_string(static_cast<int32_t>(game::RatingFilterType::Juniors));
  ScriptedPlayer::Step step = GestureStep(
      "the junior top",
      [pressed, juniors]() -> Gesture {
        const int32_t choice = SocialScreensRowShowing(
            kHudStepsRatings, "Ratings.Filter.FilterTypes", "FilterType", juniors);
        if (choice < 0) return {"the filter offers no junior top", true};
        // Already selected: the gesture has nothing more to do, and the rule waits for the filter
        // and its rows.
        if (*pressed) return {};
        *pressed = true;
        return PressMember(kHudStepsRatings,
                           HudStepsRow("Ratings.Filter.FilterTypes", choice) + ".Select");
      },
      [detail, juniors](const SpUserWrapper&) -> HudStepRule {
        if (ReadMember(kHudStepsRatings, "Ratings.Filter.FilterType").value != juniors) {
          return std::nullopt;
        }
        // Needed because an empty list would give an empty text below and pass as a filled top.
        if (ShownRows(kHudStepsRatings, "Ratings.Items") <= 0) return std::nullopt;
        const std::optional<std::string> names =
            HudStepsRowTexts(kHudStepsRatings, "Ratings.Items", "Name");
        if (!names) return std::nullopt;
        *detail = "the junior top: " + *names;
        return "";
      });
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step SocialScreensFactionsStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the factions window",
      []() -> Gesture { return PressMember(kHudWindow, "FactionButton.OnClick"); },
      [detail](const SpUserWrapper&) -> HudStepRule {
        // Any count but three keeps the step waiting, including the negative count of a list that
        // cannot be read.
        if (ShownRows(kHudStepsFactions, "FactionStatus.FactionInfoItems") != 3) {
          return std::nullopt;
        }
        const std::optional<std::string> names =
            HudStepsRowTexts(kHudStepsFactions, "FactionStatus.FactionInfoItems", "FactionName");
        const ShownMember active = ReadMember(kHudStepsFactions, "FactionStatus.HasActiveEvent");
        if (auto unshown = UnshownMember({&active})) return *unshown;
        // Two countdowns exist and the event flag picks the one to read, so the flag has to be
        // known first.
        const std::string countdown = *active.value == "true" ? "FactionStatus.ActiveEventCountdown"
                                                              : "FactionStatus.NextEventCountdown";
        const ShownMember time = ReadMember(kHudStepsFactions, countdown + ".Time");
        if (!names || !time.value || *time.value == "\"\"") return std::nullopt;
        *detail = "open the factions window: " + *names + ", " +
                  (*active.value == "true" ? "the event closes in " : "the next event in ") +
                  *time.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// The gesture does nothing, since the quest is to come without a press. The rule needs the quest
// in the model and the info tab with every tab unlocked in the window.
ScriptedPlayer::Step SocialScreensEventQuestStep(base::DateTime runStart) {
  auto detail = std::make_shared<std::string>();
  const std::string info = std::to_string(static_cast<int32_t>(game::FactionFormTabs::Info));
  ScriptedPlayer::Step step = GestureStep(
      "wait for the faction event quest", []() -> Gesture { return {}; },
      [detail, info](const SpUserWrapper& user) -> HudStepRule {
        if (!HudStepsEventGivenAt(user)) return std::nullopt;
        if (SocialScreensRowShowing(kHudStepsFactions, "FactionTabs.Tabs", "IconIndex", info) < 0) {
          return std::nullopt;
        }
        const std::optional<std::string> locks =
            HudStepsRowTexts(kHudStepsFactions, "FactionTabs.Tabs", "IsLocked");
        // The joined texts are searched as a whole: "false, true, false" still contains a locked
        // tab. The list is not empty here, because the info tab was found in it.
        if (!locks || locks->find("true") != std::string::npos) return std::nullopt;
        *detail =
            "wait for the faction event quest: the HUD's watcher got it, the info tab shows, " +
            std::to_string(ShownRows(kHudStepsFactions, "FactionTabs.Tabs")) + " tabs unlocked";
        return "";
      });
  // A text given here is the reason to pass over the step; nullopt lets it run.
  step.skip = [runStart](const SpUserWrapper& user) -> HudStepRule {
    const std::optional<base::DateTime> given = HudStepsEventGivenAt(user);
    // With a run start of 12:00:00, a quest given at 11:59:50 skips the step and one given at
    // 12:00:03 does not. With no quest running there is nothing to compare, and the step waits for
    // one.
    if (given && *given < runStart) return "the faction event quest of an earlier run still runs";
    return std::nullopt;
  };
  step.detail = detail;
  return step;
}

// Finds the tab by the icon number it shows and reports the faction page behind it. The tooltip
// step that follows needs this page open.
ScriptedPlayer::Step SocialScreensDefendersStep() {
  auto pressed = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  const std::string defenders =
      std::to_string(static_cast<int32_t>(game::FactionFormTabs::Defenders));
  ScriptedPlayer::Step step = GestureStep(
      "open the Defenders page",
      [pressed, defenders]() -> Gesture {
        const int32_t tab =
            SocialScreensRowShowing(kHudStepsFactions, "FactionTabs.Tabs", "IconIndex", defenders);
        if (tab < 0) return {"no tab shows the Defenders", true};
        if (*pressed) return {};
        *pressed = true;
        return PressMember(kHudStepsFactions, HudStepsRow("FactionTabs.Tabs", tab) + ".OnTabClick");
      },
      [detail, defenders](const SpUserWrapper&) -> HudStepRule {
        if (ReadMember(kHudStepsFactions, "FactionTabs.SelectedTab").value != defenders) {
          return std::nullopt;
        }
        const ShownMember name = ReadMember(kHudStepsFactions, "Faction.FactionName");
        const ShownMember rank = ReadMember(kHudStepsFactions, "Faction.RankName");
        const ShownMember points = ReadMember(kHudStepsFactions, "Faction.UserPoints");
        if (auto unshown = UnshownMember({&name, &rank, &points})) return *unshown;
        const int32_t steps = ShownRows(kHudStepsFactions, "Faction.RewardSteps");
        const int32_t achievements = ShownRows(kHudStepsFactions, "Faction.FactionAchievements");
        // At least one achievement must show, as the next step opens the tooltip of row 0.
        if (*name.value == "\"\"" || steps <= 0 || achievements <= 0) return std::nullopt;
        *detail = "open the Defenders page: " + *name.value + ", rank " + *rank.value + ", " +
                  *points.value + " points, " + std::to_string(steps) + " steps, " +
                  std::to_string(achievements) + " achievements";
        return "";
      });
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step SocialScreensAchievementTooltipStep() {
  auto opened = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the first achievement's tooltip",
      [opened]() -> Gesture {
        // The member itself is fetched, not its shown text, because the tooltip's navigation is
        // made from the typed data it holds.
        const WindowTarget target =
            FindInWindow(kHudStepsFactions, "Faction.FactionAchievements[0].Tooltip");
        if (!target.problem.empty()) return {target.problem, target.later};
        const auto* tooltip =
            dynamic_cast<core::IProperty<game::FactionAchievementTooltipData>*>(target.member);
        if (!tooltip) return {"the first achievement has no tooltip"};
        // The member is looked up at each call, but the tooltip is opened just once.
        if (*opened) return {};
        *opened = true;
        // As the achievement's click tooltip binding opens it, with no target to follow.
        std::make_shared<game::FactionAchievementTooltipNavigation>(tooltip->Value(), nullptr)
            ->Open();
        return {};
      },
      [detail](const SpUserWrapper&) -> HudStepRule {
        const ShownMember name = ReadMember(kHudStepsAchievementTooltip, "Name");
        const ShownMember progress = ReadMember(kHudStepsAchievementTooltip, "Progress");
        const ShownMember page =
            ReadMember(kHudStepsFactions, "Faction.FactionAchievements[0].Name");
        if (auto unshown = UnshownMember({&name, &progress, &page})) return *unshown;
        // A tooltip for another achievement gives a text that names it, unlike the nullopt used
        // for waiting.
        if (*name.value != *page.value) return "the tooltip names " + *name.value;
        *detail = "open the first achievement's tooltip: " + *name.value + ", progress " +
                  *progress.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// The tooltip is closed through its service and not by a press on a window member; the rule then
// waits until the tooltip's view model is gone.
ScriptedPlayer::Step SocialScreensCloseTooltipStep() {
  return GestureStep(
      "close the tooltip",
      []() -> Gesture {
        const auto tooltips = core::App::Get<core::ITooltipService>();
        if (!tooltips) return {"no tooltip service runs"};
        tooltips->Close();
        return {};
      },
      [](const SpUserWrapper&) -> HudStepRule {
        if (WindowViewModel(kHudStepsAchievementTooltip)) return std::nullopt;
        return "";
      });
}

}  // namespace apps
