/*
 * Puts together a scripted player that goes through the loyalty popup, the quest window, the
 * premium purchases, the online quest's reward and the envoy's quest, with a whole-state check as
 * its finish. Most helpers build one step from a gesture, a check and sometimes a skip rule;
 * MakeQuestScreensScenario sets the order. Where a step depends on an earlier outcome, the two
 * share a value: `claimed`, `ultra` and `rewardsShown` are written by one step and read by the
 * skip rules of later ones. The premium purchases depend on what the bank storage holds, so the
 * player's state decides which of them run.
 */
#include "apps/headless_client/quest_screens_scenario.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/quest_screens_challenges.h"
#include "apps/headless_client/quest_screens_envoy.h"
#include "apps/headless_client/scripted_windows.h"
#include "base/date_time.h"
#include "core/app/app.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/commands/daily_quest_reward_cmds.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_popup_navigation.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/view_models/modules/popups/daily_quests_rewards_opener.h"

namespace apps {
namespace {

using game::OfferTypeId;
using game::SpUserWrapper;
using QuestScreensRule = std::optional<std::string>;

constexpr const char* kQuestForm = "MainQuestForm";
constexpr const char* kQuestLoyaltyPopup = "LoyaltyProgramPopup";
// The weekly program's view inside the loyalty popup, which makes its own view model.
constexpr const char* kQuestWeekly = "LoyaltyProgramPopup/WeeklyLoyaltyProgramView";
// The premium tab's view inside the main quest form.
constexpr const char* kQuestPremiumTab = "MainQuestForm/PremiumTab/PremiumProgramView";
// The loyalty tab's weekly view inside the main quest form.
constexpr const char* kQuestWeeklyTab = "MainQuestForm/LoyaltyTab/WeeklyLoyaltyProgramView";
constexpr const char* kQuestPremiumPopup = "PremiumProgramPopup";
constexpr const char* kQuestEffectsPopup = "PremiumEffectsPopup";
constexpr const char* kQuestUpgradePopup = "PremiumUpgradePopup";
constexpr const char* kQuestRewardPopup = "RewardPopup";
constexpr const char* kQuestRewardsPopup = "DailyQuestsRewardsPopup";
// The kill tab's first cell.
constexpr const char* kQuestKillCell = "DailyChallenges.Kill.Items[0]";
// The weekly day the new player has played, and claims.
constexpr int32_t kQuestWeeklyDay = 0;
// A weekly day's state that may be claimed (the step view model's CanClaim).
constexpr const char* kQuestDayCanClaim = "1";

// Null without loyalty programs. QuestWeeklyDayClaimed tests the program and its iteration before
// it uses them.
std::shared_ptr<game::LoyaltyProgram> QuestWeeklyProgram(const SpUserWrapper& user) {
  const auto* programs = user.LoyaltyPrograms();
  return programs ? programs->One(game::LoyaltyProgramTypeId::Weekly) : nullptr;
}

// A missing program or iteration counts as unclaimed: the claim step is then not skipped, and its
// check goes on waiting.
bool QuestWeeklyDayClaimed(const SpUserWrapper& user) {
  const auto program = QuestWeeklyProgram(user);
  return program && program->Iteration && program->Iteration->IsClaimed(kQuestWeeklyDay);
}

// The offer types that count as a premium here. The skip rules and the checks see the bank storage
// through this test, so a premium of another type would not exist for them until it is added.
bool QuestIsPremium(OfferTypeId id) {
  return id == OfferTypeId::Premium7D || id == OfferTypeId::Premium30D ||
         id == OfferTypeId::Ultra30D;
}

// The premiums the bank storage holds, in its order.
std::vector<OfferTypeId> QuestHeldPremiums(const SpUserWrapper& user) {
  std::vector<OfferTypeId> held;
  const auto* bank = user.BankStorage();
  if (!bank) return held;
  for (const auto& offer : bank->PurchasedOffers()) {
    // Duplicates are kept. Two 7-day offers give a list of two, which differs from the one-entry
    // lists that QuestHolds and QuestSkipUnless compare with.
    if (offer && QuestIsPremium(offer->TypeId)) held.push_back(offer->TypeId);
  }
  return held;
}

std::string QuestPremiumNames(const std::vector<OfferTypeId>& held) {
  std::string names;
  // The comma goes in front of each name but the first, so two names read "A, B".
  for (const OfferTypeId id : held) names += (names.empty() ? "" : ", ") + game::ToString(id);
  return names.empty() ? "none" : names;
}

// Holds once the premium `id` alone is held; asks for the server's whole state while it is not,
// as the store's credit reaches the model with it.
ScriptedPlayer::Rule QuestHolds(OfferTypeId id, std::shared_ptr<std::string> detail) {
  return [id, detail = std::move(detail)](const SpUserWrapper& user) -> QuestScreensRule {
    const std::vector<OfferTypeId> held = QuestHeldPremiums(user);
    // The whole list is compared, so an upgrade holds only once the old premium has gone: a list
    // with both the 7-day and the 30-day one still waits.
    if (held != std::vector<OfferTypeId>{id}) {
      if (auto refresh = core::App::Get<game::IAutoRefresh>()) {
        // The check is repeated while it waits, so the state is asked for again only when the flag
        // is down and no earlier request is outstanding.
        if (!refresh->ForceRefreshRequired()) refresh->SetForceRefreshRequired(true);
      }
      return std::nullopt;
    }
    *detail += ": " + QuestPremiumNames(held) + " held";
    return "";
  };
}

// Makes a skip rule that lets a step run only when `held` is the one premium the player has. The
// reason ends with what is held instead, or "none", which shows in the report why an upgrade was
// left out.
ScriptedPlayer::Rule QuestSkipUnless(OfferTypeId held, std::string why) {
  return [held, why = std::move(why)](const SpUserWrapper& user) -> QuestScreensRule {
    const std::vector<OfferTypeId> premiums = QuestHeldPremiums(user);
    if (premiums == std::vector<OfferTypeId>{held}) return std::nullopt;
    return why + " (" + QuestPremiumNames(premiums) + " held)";
  };
}

// The loyalty popup opened as the start-up chooser opens it, its weekly view read.
ScriptedPlayer::Step QuestOpenLoyaltyStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = OpenWindowStep(
      "open the loyalty popup", kQuestLoyaltyPopup,
      [] { std::make_shared<game::LoyaltyProgramPopupNavigation>()->Open(); },
      [detail](const SpUserWrapper&) -> QuestScreensRule {
        const ShownMember title = ReadMember(kQuestWeekly, "IterationTitle");
        const ShownMember featured = ReadMember(kQuestWeekly, "FeaturedDay.Title");
        const ShownMember chest = ReadMember(kQuestWeekly, "FeaturedDay.ChestTypeId");
        if (auto unshown = UnshownMember({&title, &featured, &chest})) return *unshown;
        const int32_t days = ShownRows(kQuestWeekly, "Steps");
        const int32_t logins = ShownRows(kQuestWeekly, "FeaturedDay.Logins");
        // At least one day has to be shown, while a featured day with 0 logins is accepted. A
        // count below zero means that the list is not shown yet.
        if (days <= 0 || logins < 0) return std::nullopt;
        *detail = "open the loyalty popup: week " + *title.value + ", " + std::to_string(days) +
                  " days, featured " + *featured.value + " (chest " + *chest.value + ", " +
                  std::to_string(logins) + " logins)";
        return "";
      });
  step.detail = detail;
  return step;
}

// Claims the first weekly day through its row and sets `claimed` when that has worked.
// MakeQuestScreensScenario closes the reward popup only in that case, because a skipped claim
// brings up no popup.
ScriptedPlayer::Step QuestClaimWeeklyStep(const std::shared_ptr<bool>& claimed) {
  const std::string day = "Steps[" + std::to_string(kQuestWeeklyDay) + "]";
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "claim the weekly day",
      [day]() -> Gesture {
        const ShownMember state = ReadMember(kQuestWeekly, day + ".StateId");
        if (!state.value) return {state.problem, state.later};
        // Marked for later, since the row may still reach the claimable state. The state that was
        // seen goes into the text, which shows what the step was stuck on.
        if (*state.value != kQuestDayCanClaim) {
          return {kQuestWeekly + std::string(" ") + day + " shows state " + *state.value, true};
        }
        return PressMember(kQuestWeekly, day + ".Claim");
      },
      [day, detail, claimed](const SpUserWrapper& user) -> QuestScreensRule {
        // The model must have the claim first, and then the row must have left its claimable state
        // too, so that the report gives the row's new state and not the old one.
        if (!QuestWeeklyDayClaimed(user)) return std::nullopt;
        const ShownMember state = ReadMember(kQuestWeekly, day + ".StateId");
        if (auto unshown = UnshownMember({&state})) return *unshown;
        if (*state.value == kQuestDayCanClaim) return std::nullopt;
        *detail = "claim the weekly day: day " + std::to_string(kQuestWeeklyDay + 1) +
                  " claimed, its row in state " + *state.value;
        *claimed = true;
        return "";
      });
  // A day that was claimed before the step is not claimed again. `claimed` then stays false, and
  // the reward step is skipped as well.
  step.skip = [](const SpUserWrapper& user) -> QuestScreensRule {
    if (QuestWeeklyDayClaimed(user)) return "the day is claimed";
    return std::nullopt;
  };
  step.detail = detail;
  return step;
}

// Moves the weekly view on by one week and recognizes the move by its title, which the gesture
// stores just before the press.
ScriptedPlayer::Step QuestNextWeekStep() {
  auto before = std::make_shared<std::string>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "look at the next week",
      [before]() -> Gesture {
        const ShownMember title = ReadMember(kQuestWeekly, "IterationTitle");
        const ShownMember next = ReadMember(kQuestWeekly, "CanShowNextIteration");
        if (!title.value) return {title.problem, title.later};
        if (!next.value) return {next.problem, next.later};
        // Not marked for later: by now the view is loaded, so a missing next week is a problem and
        // not a delay.
        if (*next.value != "true") return {"the weekly view offers no next week"};
        *before = *title.value;
        return PressMember(kQuestWeekly, "GoToNextIteration");
      },
      [before, detail](const SpUserWrapper&) -> QuestScreensRule {
        const ShownMember title = ReadMember(kQuestWeekly, "IterationTitle");
        const ShownMember previous = ReadMember(kQuestWeekly, "CanShowPreviousIteration");
        if (auto unshown = UnshownMember({&title, &previous})) return *unshown;
        // Both signs are needed: a new title shows that the content has changed, and a way back to
        // the previous week shows that the view has moved forward.
        if (*title.value == *before || *previous.value != "true") return std::nullopt;
        *detail = "look at the next week: " + *before + " to " + *title.value + ", " +
                  std::to_string(ShownRows(kQuestWeekly, "Steps")) + " days";
        return "";
      });
  step.detail = detail;
  return step;
}

// The main quest window opened at `tab` as its buttons open it.
ScriptedPlayer::Step QuestOpenFormStep(std::string name, game::MainQuestFormTabs tab,
                                       ScriptedPlayer::Rule check) {
  return OpenWindowStep(
      std::move(name), kQuestForm,
      [tab] { std::make_shared<game::MainQuestFormNavigation>(tab)->Open(); },
      [tab, check = std::move(check)](const SpUserWrapper& user) -> QuestScreensRule {
        // The selected tab is tested before `check` is called, so a caller's rule can read the
        // members of its tab knowing that the window is there.
        const ShownMember selected = ReadMember(kQuestForm, "SelectedTabIndex");
        if (auto unshown = UnshownMember({&selected})) return *unshown;
        if (*selected.value != std::to_string(static_cast<int32_t>(tab))) return std::nullopt;
        return check(user);
      });
}

// Opens the quest window at its challenge tab and puts what the panel shows into the report. The
// reroll and the challenge claims that follow work in this window.
ScriptedPlayer::Step QuestOpenChallengesStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = QuestOpenFormStep(
      "open the quest window at the challenges", game::MainQuestFormTabs::ChallengeForm,
      [detail](const SpUserWrapper&) -> QuestScreensRule {
        const ShownMember chest = ReadMember(kQuestForm, "DailyChallenges.ChestName");
        const ShownMember points = ReadMember(kQuestForm, "DailyChallenges.CurrentChestPoints");
        const ShownMember need = ReadMember(kQuestForm, "DailyChallenges.NeedProgress");
        const ShownMember weekly = ReadMember(kQuestForm, "WeeklyLoyaltyEnabled");
        if (auto unshown = UnshownMember({&chest, &points, &need, &weekly})) return *unshown;
        const int32_t tabs = ShownRows(kQuestForm, "Tabs");
        const int32_t challengeTabs = ShownRows(kQuestForm, "DailyChallenges.Tabs");
        if (tabs <= 0 || challengeTabs <= 0) return std::nullopt;
        std::string lists;
        // These counts are for the report and do not hold the step up. Counts of 3, 2, 1 and -1
        // read ", Daily 3, Kill 2, Craft 1, Build not shown".
        for (const char* list : {"Daily", "Kill", "Craft", "Build"}) {
          const int32_t rows =
              ShownRows(kQuestForm, std::string("DailyChallenges.") + list + ".Items");
          lists += std::string(", ") + list + " " + (rows < 0 ? "not shown" : std::to_string(rows));
        }
        *detail = "open the quest window at the challenges: " + std::to_string(tabs) + " tabs, " +
                  std::to_string(challengeTabs) + " challenge tabs, chest " + *chest.value +
                  " at " + *points.value + " of " + *need.value + lists + ", weekly loyalty " +
                  *weekly.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// Gives -1 without a challenges object, which keeps that case apart from a day with 0 rerolls.
int32_t QuestRerolls(const SpUserWrapper& user) {
  const auto* challenges = user.Challenges();
  return challenges ? challenges->Rerolls() : -1;
}

// The kill tab's first challenge rerolled with its cell's button: the day's rerolls count one
// more and the cell shows the new challenge.
ScriptedPlayer::Step QuestRerollStep() {
  // The count and the title from before the press belong together; a gesture that is tried again
  // replaces both at once.
  struct Before {
    int32_t rerolls = -1;
    std::string title;
  };
  auto before = std::make_shared<Before>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "reroll the kill challenge",
      [before]() -> Gesture {
        const ShownMember title = ReadMember(kQuestForm, std::string(kQuestKillCell) + ".Title");
        const ShownMember canReroll =
            ReadMember(kQuestForm, std::string(kQuestKillCell) + ".CanReroll");
        if (!title.value) return {title.problem, title.later};
        if (!canReroll.value) return {canReroll.problem, canReroll.later};
        if (*canReroll.value != "true") return {"the kill challenge cannot be rerolled"};
        // A gesture is not handed the player as a check is, so it reads the model through
        // ReadPlayer, which has no value while the model is busy.
        const std::optional<int32_t> rerolls = ReadPlayer(QuestRerolls);
        if (!rerolls) return {"the model is busy", true};
        *before = Before{*rerolls, *title.value};
        return PressMember(kQuestForm, std::string(kQuestKillCell) + ".OnReroll");
      },
      [before, detail](const SpUserWrapper& user) -> QuestScreensRule {
        const int32_t rerolls = QuestRerolls(user);
        // With 2 rerolls before the press, 2 means waiting, 3 is right, and 4 is reported as "2
        // rerolls counted", because one press must count exactly once.
        if (rerolls <= before->rerolls) return std::nullopt;
        if (rerolls != before->rerolls + 1) {
          return std::to_string(rerolls - before->rerolls) + " rerolls counted";
        }
        const ShownMember title = ReadMember(kQuestForm, std::string(kQuestKillCell) + ".Title");
        if (auto unshown = UnshownMember({&title})) return *unshown;
        *detail = "reroll the kill challenge: " + before->title + " to " + *title.value + ", " +
                  std::to_string(rerolls) + " rerolls today";
        return "";
      });
  step.detail = detail;
  return step;
}

// The loyalty tab chosen on the window's tab strip, its weekly view read.
ScriptedPlayer::Step QuestLoyaltyTabStep() {
  // As a constant whose value alone is used, `tab` needs no capture in the lambdas below.
  constexpr auto tab = static_cast<int32_t>(game::MainQuestFormTabs::LoyaltyForm);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "read the loyalty tab",
      []() -> Gesture {
        // The strip's cells are addressed by the enumerator's number, so the strip must list its
        // tabs in that order. The check compares the selected index with the same number.
        return PressMember(kQuestForm, "Tabs[" + std::to_string(tab) + "].OnTabClick");
      },
      [detail](const SpUserWrapper&) -> QuestScreensRule {
        const ShownMember selected = ReadMember(kQuestForm, "SelectedTabIndex");
        if (auto unshown = UnshownMember({&selected})) return *unshown;
        if (*selected.value != std::to_string(tab)) return std::nullopt;
        // The weekly view belongs to the tab, so it is read only after the tab is known to be
        // selected.
        const ShownMember title = ReadMember(kQuestWeeklyTab, "IterationTitle");
        if (auto unshown = UnshownMember({&title})) return *unshown;
        const int32_t days = ShownRows(kQuestWeeklyTab, "Steps");
        if (days <= 0) return std::nullopt;
        *detail =
            "read the loyalty tab: week " + *title.value + ", " + std::to_string(days) + " days";
        return "";
      });
  step.detail = detail;
  return step;
}

// Whether closing the window now should offer the ultra premium: the offer shown no later than a
// day ago and no ultra premium held (the session chests' part of the rule holds for this player).
struct QuestUltraExpected {
  bool expected = false;
  // The reason why no offer is expected; the steps around the offer return it as their reason to
  // be skipped.
  std::string why;
};

// Settles whether the ultra premium should be offered and then closes the window. The steps that
// read and close the offer's popups look at the answer through `ultra`, so this step has to come
// before them.
ScriptedPlayer::Step QuestCloseOfferingStep(const std::shared_ptr<QuestUltraExpected>& ultra) {
  return GestureStep(
      "close the quest window",
      [ultra]() -> Gesture {
        const std::optional<QuestUltraExpected> now =
            ReadPlayer([](const SpUserWrapper& user) -> QuestUltraExpected {
              const auto* offers = user.Offers();
              const std::optional<base::DateTime> shown =
                  offers ? offers->LastUltraShownTime() : std::nullopt;
              const std::vector<OfferTypeId> held = QuestHeldPremiums(user);
              // A single ultra premium among those held is enough to expect no offer, unlike the
              // skip rules, which compare the whole list.
              for (const OfferTypeId id : held) {
                if (id == OfferTypeId::Ultra30D) return {false, "the ultra premium is held"};
              }
              // The test is strict: an offer shown at 10:00 is still too recent at 10:00 the next
              // day and counts as due just after that. Without a recorded time the offer counts as
              // never shown and is due.
              if (shown && !(*shown + base::TimeSpan::FromDays(1) < base::DateTime::UtcNow())) {
                return {false, "the ultra premium was offered less than a day ago"};
              }
              return {true, {}};
            });
        // The answer is taken before the press, because it has to describe the state in which the
        // window closes and not what the offer leaves behind.
        if (!now) return {"the model is busy", true};
        *ultra = *now;
        return PressMember(kQuestForm, "Close");
      },
      WindowClosed(kQuestForm));
}

// Waits for the popup that closing the quest window should bring up, and reads its prices. Nothing
// here opens it; if it does not appear within the 600 frames given, the step does not hold.
ScriptedPlayer::Step QuestReadOfferStep(const std::shared_ptr<QuestUltraExpected>& ultra) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "read the premium program popup";
  step.skip = [ultra](const SpUserWrapper&) -> QuestScreensRule {
    if (ultra->expected) return std::nullopt;
    return ultra->why;
  };
  step.start = [] { return FinishedPending(true); };
  step.check = WithinFrames(
      600, "the premium program popup", [detail](const SpUserWrapper&) -> QuestScreensRule {
        if (!WindowViewModel(kQuestPremiumPopup)) return std::nullopt;
        const ShownMember ultraPrice = ReadMember(kQuestPremiumPopup, "UltraPremium.Price");
        const ShownMember ultraBuy = ReadMember(kQuestPremiumPopup, "UltraPremium.CanBeBought");
        const ShownMember standard = ReadMember(kQuestPremiumPopup, "StandardPremium.Price");
        if (auto unshown = UnshownMember({&ultraPrice, &ultraBuy, &standard})) return *unshown;
        // The popup can stand before its prices have been filled in. An empty price is waited for
        // in both of its forms, as plain text and as a pair of quotes.
        if (ultraPrice.value->empty() || *ultraPrice.value == "\"\"") return std::nullopt;
        *detail = "read the premium program popup: ultra " + *ultraPrice.value +
                  " (can be bought " + *ultraBuy.value + "), 30 days " + *standard.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// An effects popup opened by a card's "see all" button, read and closed.
ScriptedPlayer::Step QuestEffectsStep(const std::string& name, const std::string& window,
                                      const std::string& card,
                                      const std::shared_ptr<QuestUltraExpected>& ultra) {
  auto detail = std::make_shared<std::string>();
  // `window` and `card` say where the button is, so the same step serves the ultra card of the
  // popup and the 30-day card of the premium tab. Both lead to the same effects popup.
  ScriptedPlayer::Step step = GestureStep(
      name, [window, card]() -> Gesture { return PressMember(window, card + ".ShowAllEffects"); },
      [name, detail](const SpUserWrapper&) -> QuestScreensRule {
        const ShownMember canBuy = ReadMember(kQuestEffectsPopup, "CanBuy");
        const ShownMember price = ReadMember(kQuestEffectsPopup, "Price");
        if (auto unshown = UnshownMember({&canBuy, &price})) return *unshown;
        const int32_t effects = ShownRows(kQuestEffectsPopup, "Effects");
        // An empty or unshown effects list means that the popup is still loading. The price goes
        // into the report only if the popup says that it can buy.
        if (effects <= 0) return std::nullopt;
        *detail = name + ": " + std::to_string(effects) + " effects, can buy " + *canBuy.value +
                  (*canBuy.value == "true" ? " at " + *price.value : std::string());
        return "";
      });
  // Without `ultra` no skip rule is set here, and the caller can add its own, as it does for the
  // 30-day card.
  if (ultra) {
    step.skip = [ultra](const SpUserWrapper&) -> QuestScreensRule {
      if (ultra->expected) return std::nullopt;
      return ultra->why;
    };
  }
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step QuestClosePopupStep(std::string name, const std::string& window,
                                         const std::shared_ptr<QuestUltraExpected>& ultra) {
  // The press and the check name the same window: the step holds when the window it pressed in is
  // closed.
  ScriptedPlayer::Step step = PressStep(std::move(name), window, "Close", WindowClosed(window));
  // A popup that belongs to the offer is closed only if the offer was expected. Other callers pass
  // null and either set their own rule or always close.
  if (ultra) {
    step.skip = [ultra](const SpUserWrapper&) -> QuestScreensRule {
      if (ultra->expected) return std::nullopt;
      return ultra->why;
    };
  }
  return step;
}

ScriptedPlayer::Step QuestOpenPremiumStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = QuestOpenFormStep(
      "open the quest window at the premium", game::MainQuestFormTabs::PremiumForm,
      [detail](const SpUserWrapper& user) -> QuestScreensRule {
        std::string cards;
        // The first card that is not ready ends the pass. `cards` is local to the pass, so the
        // next one starts over and no card is listed twice.
        for (const char* card :
             {"WeeklyStandardPremium", "MonthlyStandardPremium", "UltraPremium"}) {
          const std::string path(card);
          const ShownMember active = ReadMember(kQuestPremiumTab, path + ".Active");
          const ShownMember canBuy = ReadMember(kQuestPremiumTab, path + ".CanBeBought");
          const ShownMember price = ReadMember(kQuestPremiumTab, path + ".Price");
          if (auto unshown = UnshownMember({&active, &canBuy, &price})) return *unshown;
          // Every card has a store price once the tab has refreshed.
          if (*price.value == "none" || *price.value == "\"\"") return std::nullopt;
          cards += ", " + path + " active " + *active.value + " can be bought " + *canBuy.value +
                   " " + *price.value;
        }
        *detail =
            "open the quest window at the premium: " + QuestPremiumNames(QuestHeldPremiums(user)) +
            " held" + cards;
        return "";
      });
  step.detail = detail;
  return step;
}

// A press of a premium card's buy button, holding once the premium `held` alone is held.
ScriptedPlayer::Step QuestBuyStep(const std::string& name, std::string window, std::string path,
                                  OfferTypeId before, OfferTypeId after) {
  // Starts out as the step's name, because QuestHolds appends the premiums held to whatever the
  // text already says.
  auto detail = std::make_shared<std::string>(name);
  ScriptedPlayer::Step step =
      AnsweredPressStep(name, std::move(window), std::move(path), QuestHolds(after, detail));
  step.detail = detail;
  // Equal types mean a first purchase, which runs only with no premium held. Different types mean
  // an upgrade, which runs only with `before` as the one held: 7-day to 30-day is skipped for a
  // player who already has the 30-day premium.
  if (before == after) {
    step.skip = [](const SpUserWrapper& user) -> QuestScreensRule {
      const std::vector<OfferTypeId> held = QuestHeldPremiums(user);
      if (held.empty()) return std::nullopt;
      return "a premium is held (" + QuestPremiumNames(held) + ")";
    };
  } else {
    step.skip = QuestSkipUnless(before, "the premium to upgrade is not the one held");
  }
  return step;
}

// Reads what the 30-day card offers to a holder of the 7-day premium. It has to run after the
// 7-day purchase and before the upgrade, as its skip rule wants the 7-day premium alone.
ScriptedPlayer::Step QuestReadUpgradeStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "read the 30-day card";
  step.start = [] { return FinishedPending(true); };
  step.check = [detail](const SpUserWrapper&) -> QuestScreensRule {
    const ShownMember upgrade = ReadMember(kQuestPremiumTab, "MonthlyStandardPremium.CanUpgrade");
    const ShownMember price = ReadMember(kQuestPremiumTab, "MonthlyStandardPremium.Price");
    const ShownMember left =
        ReadMember(kQuestPremiumTab, "MonthlyStandardPremium.CountdownToAvailability.Time");
    if (auto unshown = UnshownMember({&upgrade, &price, &left})) return *unshown;
    // The card may still show its state from before the purchase, so the step waits until it
    // offers the upgrade.
    if (*upgrade.value != "true") return std::nullopt;
    *detail = "read the 30-day card: upgrade at " + *price.value + ", available in " + *left.value;
    return "";
  };
  step.skip = QuestSkipUnless(OfferTypeId::Premium7D, "the 7-day premium is not the one held");
  step.detail = detail;
  return step;
}

// The ultra card's purchase over the 30-day premium: its upgrade popup opens, and its upgrade
// buys.
ScriptedPlayer::Step QuestUltraUpgradeStep() {
  auto detail = std::make_shared<std::string>("upgrade to the ultra premium");
  // Remembers between tries that the card's button has been pressed, because this one step
  // consists of two presses.
  auto pressed = std::make_shared<bool>(false);
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "upgrade to the ultra premium",
      [pressed]() -> Gesture {
        // The first try presses the card's buy button and reports itself as not done, to be tried
        // again. Later tries go straight to the popup's button, so the card is not pressed twice.
        if (!*pressed) {
          Gesture buy = PressMember(kQuestPremiumTab, "UltraPremium.BuyClicked");
          // `pressed` is still false here, so a press that failed on the card is made again on the
          // next try.
          if (!buy.problem.empty()) return buy;
          *pressed = true;
          return {"the upgrade popup is not open yet", true};
        }
        return PressMember(kQuestUpgradePopup, "Upgrade");
      },
      QuestHolds(OfferTypeId::Ultra30D, detail));
  step.skip = QuestSkipUnless(OfferTypeId::Premium30D, "the 30-day premium is not the one held");
  step.detail = detail;
  return step;
}

// The daily set's first online quest; null when it holds none.
std::shared_ptr<game::DailyQuest> QuestOnlineQuest(const SpUserWrapper& user) {
  const game::DailyQuestsWrapperReadonly* quests = user.DailyQuests();
  if (!quests) return nullptr;
  for (const auto& quest : quests->Get()) {
    if (quest && quest->IsBeOnline()) return quest;
  }
  return nullptr;
}

// Shared by the waiting step and the reward step, so both are left out for the same reasons. No
// value means that there is a reward still to be taken.
QuestScreensRule QuestOnlineRewardSkip(const SpUserWrapper& user) {
  const auto quest = QuestOnlineQuest(user);
  if (!quest) return "the daily set holds no online quest";
  if (quest->IsRewardTaken) return "the online quest's reward is taken";
  return std::nullopt;
}

// The online quest counts the time the player stays in the game, on both sides by their own
// clocks: the step holds once the server's whole state has it completed too.
ScriptedPlayer::Step QuestWaitOnlineStep() {
  // Set while a requested whole state has to confirm the completion, and cleared whenever the
  // quest is found not ready.
  auto asked = std::make_shared<bool>(false);
  ScriptedPlayer::Step step;
  step.name = "wait for the online quest";
  step.skip = QuestOnlineRewardSkip;
  step.start = [] { return FinishedPending(true); };
  step.check = WithinFrames(
      3600, "the online quest completed", [asked](const SpUserWrapper& user) -> QuestScreensRule {
        const auto quest = QuestOnlineQuest(user);
        auto refresh = core::App::Get<game::IAutoRefresh>();
        // The order of the tests counts: QuestOnlineQuest returns null without a quests object, so
        // DailyQuests() can be followed once a quest has been found.
        if (!quest || !refresh || !user.DailyQuests()->CanGetReward(quest->Id)) {
          *asked = false;
          return std::nullopt;
        }
        if (!*asked) {
          // The client's own clock has the quest completed; the server's may be behind. Its state
          // is asked for and the answer is judged in a later frame.
          refresh->SetForceRefreshRequired(true);
          *asked = true;
          return std::nullopt;
        }
        // Once the flag is down, the tests above have passed on the refreshed model. Had the
        // server's state shown the quest unfinished, they would have cleared `asked` and started
        // over.
        if (refresh->ForceRefreshRequired()) return std::nullopt;
        return "";
      });
  return step;
}

// No screen of this client takes a daily quest's reward: the step runs the quests model's command
// itself and chains the rewards popup's opener onto its success, as a screen running it would.
ScriptedPlayer::Step QuestOnlineRewardStep(const std::shared_ptr<bool>& shown) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "take and open the online quest's reward";
  step.skip = QuestOnlineRewardSkip;
  step.start = [detail]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    const std::optional<int32_t> id = ReadPlayer([](const SpUserWrapper& user) {
      const auto quest = QuestOnlineQuest(user);
      return quest ? quest->Id : 0;
    });
    // With a busy model no command is made, and null is returned in place of a pending result.
    if (!id) return nullptr;
    *detail =
        "take and open the online quest's reward (the model's command, which no screen "
        "runs)";
    // The callbacks are attached before Execute, so that a command which finishes during the call
    // is still noticed.
    auto cmd = std::make_shared<game::GetAndOpenDailyQuestRewardCmd>(*id);
    auto pending = std::make_shared<ScriptedPlayer::Pending>();
    // `pending` is shared with the callbacks and stays alive until they have run. Success and the
    // end are recorded apart: `ok` is set on success only, `finished` when the command has ended.
    cmd->IfOk([pending](auto& done) {
      pending->ok = true;
      const auto& output = done.Output();
      // The popup is opened from the command's output; without an output there is nothing to show.
      if (output) game::OpenDailyQuestsRewardsPopup(output->Value.Value);
    });
    cmd->IfFinished([pending] { pending->finished = true; });
    cmd->Execute();
    return pending;
  };
  step.check = [detail, shown](const SpUserWrapper& user) -> QuestScreensRule {
    const auto quest = QuestOnlineQuest(user);
    // The model has to have the reward as taken before the popup is read, so a popup alone does
    // not let the step pass.
    if (!quest || !quest->IsRewardTaken) return std::nullopt;
    const ShownMember title = ReadMember(kQuestRewardsPopup, "Title");
    if (auto unshown = UnshownMember({&title})) return *unshown;
    // A popup without rows is still being filled. `shown` is set only past this point, which lets
    // the closing step run.
    const int32_t rows = ShownRows(kQuestRewardsPopup, "Items");
    if (rows <= 0) return std::nullopt;
    *detail += ": the rewards popup " + *title.value + " with " + std::to_string(rows) + " rows";
    *shown = true;
    return "";
  };
  step.detail = detail;
  return step;
}

}  // namespace

ScriptedPlayer MakeQuestScreensScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  // The steps open windows and claim rewards, so they begin with the start-up popups closed and
  // the whole state taken.
  steps.push_back(CloseStartPopupsStep());
  steps.push_back(TakeWholeStateStep());

  steps.push_back(QuestOpenLoyaltyStep());
  // Created here and not inside a step, because the claim step writes it and the reward step's
  // skip rule reads it.
  auto claimed = std::make_shared<bool>(false);
  steps.push_back(QuestClaimWeeklyStep(claimed));
  // The claim shows what the day gave in the reward popup, which has no view of its own here: it
  // is closed through its navigation, as its close button's view would.
  ScriptedPlayer::Step reward = GestureStep(
      "close the day's reward",
      []() -> Gesture {
        auto popups = core::App::Get<core::IPopupService>();
        // Without a popup service the loop runs over an empty chain and ends at the message below,
        // which is marked for later.
        for (const auto& request : popups ? popups->Chain() : decltype(popups->Chain()){}) {
          // Looks for the reward popup among the requests in the chain by its name; requests that
          // are null or have no id are passed over.
          if (!request || !request->Id() || request->Name() != kQuestRewardPopup) continue;
          const std::shared_ptr<core::INavigation> navigation = request->Navigation();
          // The popup is in the chain but not open, so the search stops and the gesture is tried
          // again later.
          if (!navigation || !navigation->IsOpened()) break;
          // The navigation is held by its own pointer during the call, and the loop is left right
          // after it, so a chain changed by the closing is not walked further.
          navigation->Close();
          return {};
        }
        return {std::string("the window ") + kQuestRewardPopup + " is not open", true};
      },
      WindowClosed(kQuestRewardPopup));
  // Asked during the run, after the claim step has had its turn, so it sees what that step has
  // written.
  reward.skip = [claimed](const SpUserWrapper&) -> QuestScreensRule {
    if (*claimed) return std::nullopt;
    return "no day claimed";
  };
  steps.push_back(std::move(reward));
  steps.push_back(QuestNextWeekStep());
  steps.push_back(QuestClosePopupStep("close the loyalty popup", kQuestLoyaltyPopup, nullptr));

  steps.push_back(QuestOpenChallengesStep());
  steps.push_back(QuestRerollStep());
  // Relies on the quest window being open at its challenge tab, as the two steps before leave it,
  // and leaves it open there for the loyalty tab step.
  AddQuestScreensChallengeSteps(steps);
  steps.push_back(QuestLoyaltyTabStep());
  // Filled in by the closing step and read by the four steps after it. If no offer is expected,
  // all four are skipped with the same reason.
  auto ultra = std::make_shared<QuestUltraExpected>();
  steps.push_back(QuestCloseOfferingStep(ultra));
  steps.push_back(QuestReadOfferStep(ultra));
  steps.push_back(
      QuestEffectsStep("read the ultra's effects", kQuestPremiumPopup, "UltraPremium", ultra));
  steps.push_back(QuestClosePopupStep("close the effects popup", kQuestEffectsPopup, ultra));
  steps.push_back(
      QuestClosePopupStep("close the premium program popup", kQuestPremiumPopup, ultra));

  steps.push_back(QuestOpenPremiumStep());
  // The purchases climb one level at a time. A player with no premium buys the 7-day one, upgrades
  // to 30 days and then to ultra; a player with only the 30-day one goes straight to the ultra
  // upgrade; a player with ultra alone buys nothing.
  steps.push_back(QuestBuyStep("buy the 7-day premium", kQuestPremiumTab,
                               "WeeklyStandardPremium.BuyClicked", OfferTypeId::Premium7D,
                               OfferTypeId::Premium7D));
  steps.push_back(QuestReadUpgradeStep());
  ScriptedPlayer::Step effects = QuestEffectsStep(
      "read the 30-day card's effects", kQuestPremiumTab, "MonthlyStandardPremium", nullptr);
  // Replaces the missing `ultra` rule: the card is read only between the 7-day purchase and the
  // upgrade.
  effects.skip = QuestSkipUnless(OfferTypeId::Premium7D, "the 7-day premium is not the one held");
  steps.push_back(std::move(effects));
  ScriptedPlayer::Step closeEffects =
      QuestClosePopupStep("close the 30-day card's effects", kQuestEffectsPopup, nullptr);
  // Has to be the same condition as for the step that opens the popup; with a different one, this
  // step could wait for a popup that was not opened.
  closeEffects.skip =
      QuestSkipUnless(OfferTypeId::Premium7D, "the 7-day premium is not the one held");
  steps.push_back(std::move(closeEffects));
  steps.push_back(QuestBuyStep("upgrade to the 30-day premium", kQuestPremiumTab,
                               "MonthlyStandardPremium.BuyClicked", OfferTypeId::Premium7D,
                               OfferTypeId::Premium30D));
  steps.push_back(QuestUltraUpgradeStep());
  steps.push_back(
      PressStep("close the quest window again", kQuestForm, "Close", WindowClosed(kQuestForm)));

  steps.push_back(QuestWaitOnlineStep());
  // Written when the rewards popup has been seen with its rows. If the reward step is skipped, it
  // stays false and the closing step is skipped too.
  auto rewardsShown = std::make_shared<bool>(false);
  steps.push_back(QuestOnlineRewardStep(rewardsShown));
  ScriptedPlayer::Step closeRewards =
      QuestClosePopupStep("close the rewards popup", kQuestRewardsPopup, nullptr);
  closeRewards.skip = [rewardsShown](const SpUserWrapper&) -> QuestScreensRule {
    if (*rewardsShown) return std::nullopt;
    return "no reward opened";
  };
  steps.push_back(std::move(closeRewards));
  AddQuestScreensEnvoySteps(steps);

  // The final check of the run: the model's digest is taken with CurrentModelDigest, and the texts
  // below word its outcome in the output.
  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "quest-screens asks for the whole state";
  check.reached = "quest-screens reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "quest-screens", std::move(steps),
                        WholeStateFinish(std::move(check)));
}

}  // namespace apps
