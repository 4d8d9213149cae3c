/*
 * Keeps the tab strip in step with the player's state, tracks the selected tab, opens the
 * challenge chest and applies the ultra offer rule on closing. OnEnabled resets the state of the
 * last opening and builds the tabs; Refresh rebuilds them, and both Refresh and a click on the
 * challenge tab may lead to OpenChestIfReached. The selection lives in two fields:
 * _selectedTabIndex tells TabData which button to mark, while _selectedTab holds the button to
 * deselect later. _rewardPopupShow and _failedOpening decide whether a chest opening may start.
 */
#include "game/view_models/modules/main_quest/main_quest_view_model.h"

#include <algorithm>
#include <string_view>

#include "base/date_time.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/commands/open_chest_cmd.h"
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/offers/commands/ultra_offer_shown_cmd.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"
#include "game/view_models/modules/main_quest/cells/loyalty_reward_count.h"
#include "game/view_models/modules/main_quest/navigation/premium_program_popup_navigation.h"

namespace game {
namespace {

// The order here is the order of the buttons. A new tab needs an entry here as well as a case in
// MainQuestTabName and in TabData.
constexpr MainQuestFormTabs kMainQuestTabs[] = {
    MainQuestFormTabs::ChallengeForm, MainQuestFormTabs::LoyaltyForm,
    MainQuestFormTabs::SessionChests, MainQuestFormTabs::PremiumForm,
    MainQuestFormTabs::MapEventsForm};

// An id outside the enum gives an empty view. The other results view string literals, so they stay
// valid after the return.
std::string_view MainQuestTabName(int32_t id) {
  switch (static_cast<MainQuestFormTabs>(id)) {
    case MainQuestFormTabs::ChallengeForm:
      return "ChallengeForm";
    case MainQuestFormTabs::LoyaltyForm:
      return "LoyaltyForm";
    case MainQuestFormTabs::SessionChests:
      return "SessionChests";
    case MainQuestFormTabs::PremiumForm:
      return "PremiumForm";
    case MainQuestFormTabs::MapEventsForm:
      return "MapEventsForm";
  }
  return {};
}

// Covers the missing user as well, so callers have one pointer to test.
const SpLoyaltyProgramsWrapper* Programs(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().LoyaltyPrograms() : nullptr;
}

// The program type is switched on and the player has a program of it.
bool ProgramShown(const IGameplayModelReadonly& model, LoyaltyProgramTypeId type) {
  const SpLoyaltyProgramsWrapper* programs = Programs(model);
  return programs && programs->Enabled(type) && programs->One(type) != nullptr;
}

}  // namespace

void MainQuestViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto& navigation = Navigation();
  const auto tab =
      static_cast<int32_t>(navigation ? navigation->Tab() : MainQuestFormTabs::ChallengeForm);
  _failedOpening.reset();
  // Each opening selects its tab anew, the buttons kept from the last one included.
  if (_selectedTab) _selectedTab->SetSelected(false);
  // OnTabButtonClick ignores a click on the button it already holds. Without this reset, a button
  // kept from the last opening would stay deselected when chosen again.
  _selectedTab.reset();
  SelectedTabIndex.Set(tab);
  // Must be set before SetTabs, because TabData compares each tab's id with it to choose the
  // selected button.
  _selectedTabIndex = tab;
  DailyChallenges->Set(navigation ? navigation->ChallengeId() : std::nullopt);
  {
    // The block limits the read guard to building the tabs; it is released before the tab is
    // reported.
    const auto guard = _guards->ReadOrUseCurrent();
    SetTabs(*guard.Model());
  }
  ReportSelectedTab();
}

// Missing settings count as switched off.
bool MainQuestViewModel::NewDailyChallengesEnabled() const {
  const auto settings = _serverSettings->Get<ChallengesSettings>();
  return settings && settings->NewDailyChallengesEnabled;
}

bool MainQuestViewModel::ChallengeReward(const IGameplayModelReadonly& model) const {
  const auto* challenges = PlayerChallenges(model);
  if (!challenges) return false;
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  // Build challenges count only while the sector is the current scene. Missing scenes are treated
  // as being elsewhere.
  const bool home = scenes && scenes->IsSectorCurrent();
  // Fetched once, since begin and end must come from the same container.
  const auto all = challenges->All();
  return std::any_of(all.begin(), all.end(), [home](const std::shared_ptr<Challenge>& challenge) {
    if (!challenge || (!home && challenge->IsBuild())) return false;
    // A claimed challenge has nothing left to take; one in no decided state is not completed.
    return !challenge->IsRewardTaken && challenge->TryIsCompleted().value_or(false);
  });
}

// The order of the tests matters: a reached daily limit wins even over an existing chest, an
// existing chest needs no waiting time, and a player who was never given one does not wait either.
// Only after that is the period since the last chest compared.
bool MainQuestViewModel::SessionCard(const IGameplayModelReadonly& model) const {
  const auto* chests = model.HasUser() ? model.User().SessionChests() : nullptr;
  if (!chests || chests->IsDailyLimitReached()) return false;
  if (chests->Exists()) return true;
  const auto given = chests->LastGivenTime();
  if (!given) return true;
  const auto statics = _static->Data();
  const base::TimeSpan period =
      statics && statics->SessionChests ? statics->SessionChests->Period : base::TimeSpan();
  const auto* normalization = model.User().Normalization();
  // The end of the period is included. With a chest given at 10:00 and a period of 4 hours, the
  // answer is false at 13:59 and true at 14:00. Without the normalization there is no time to
  // compare with, and the answer is false.
  return normalization && *given + period <= normalization->Time();
}

// Needs both sides: a status offer type in the static data and an offer of that type among the
// player's offers.
bool MainQuestViewModel::PremiumShown(const IGameplayModelReadonly& model) const {
  const auto statics = _static->Data();
  const SpOffersWrapper* offers = model.HasUser() ? model.User().Offers() : nullptr;
  if (!statics || !statics->Offers || !statics->Offers->All || !offers) return false;
  const auto& types = *statics->Offers->All;
  return std::any_of(types.begin(), types.end(), [offers](const std::shared_ptr<OfferType>& type) {
    return type && type->IsStatus() && offers->One(type->Id) != nullptr;
  });
}

std::vector<TabButtonViewModel::TabData> MainQuestViewModel::TabData(
    const IGameplayModelReadonly& model) {
  const auto challengesOn = _serverSettings->Get<ChallengesSettings>();
  const auto sessionChestsOn = _serverSettings->Get<SessionChestsSettings>();
  // Computed once, as it gives the loyalty tab both its number and its reward mark.
  const int32_t loyaltyCount = LoyaltyRewardCount(model, *_static);
  // The buttons are held by Tabs, which this view model owns. A strong pointer in their click
  // handlers would form a cycle and keep the view model alive.
  const std::weak_ptr<MainQuestViewModel> weak = WeakFrom(this);
  std::vector<TabButtonViewModel::TabData> tabs;
  for (const MainQuestFormTabs tab : kMainQuestTabs) {
    bool shown = false;
    bool reward = false;
    switch (tab) {
      case MainQuestFormTabs::ChallengeForm:
        shown = challengesOn && challengesOn->Enabled;
        reward = shown && ChallengeReward(model);
        break;
      case MainQuestFormTabs::LoyaltyForm:
        shown = ProgramShown(model, LoyaltyProgramTypeId::Paid) ||
                ProgramShown(model, LoyaltyProgramTypeId::Weekly);
        // Not tied to `shown` as the challenge and session marks are; a hidden tab is dropped
        // below whatever its mark.
        reward = loyaltyCount > 0;
        break;
      case MainQuestFormTabs::SessionChests:
        shown = sessionChestsOn && sessionChestsOn->Enabled;
        reward = shown && SessionCard(model);
        break;
      case MainQuestFormTabs::PremiumForm:
        shown = PremiumShown(model);
        break;
      case MainQuestFormTabs::MapEventsForm: {
        const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
        if (scenes) {
          const auto all = scenes->All();
          shown = std::any_of(all.begin(), all.end(),
                              [](const ISpSceneWrapperReadonly* s) { return s && s->IsEvent(); });
        }
        break;
      }
    }
    // Hidden tabs leave no gap, so a button's position is not its tab id. With challenges off and
    // loyalty on, the first button has FormId 1.
    if (!shown) continue;
    TabButtonViewModel::TabData data;
    data.FormId = static_cast<int32_t>(tab);
    // When the selected tab is hidden, no button is marked.
    data.Select = data.FormId == _selectedTabIndex;
    data.OnClick = [weak](const std::shared_ptr<core::ISelectable>& button) {
      if (const auto self = weak.lock()) self->OnTabButtonClick(button);
    };
    data.Count = tab == MainQuestFormTabs::LoyaltyForm ? loyaltyCount : 0;
    data.HasReward = reward;
    tabs.push_back(std::move(data));
  }
  return tabs;
}

void MainQuestViewModel::SetTabs(const IGameplayModelReadonly& model) {
  core::CollectionSetterExtensions::Set(Tabs, TabData(model));
}

void MainQuestViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // All the sources below belong to the user, so without one there is nothing to subscribe to.
  if (!model.HasUser()) return;
  if (const auto* challenges = PlayerChallenges(model)) subscriber.Enable(challenges->OnChanged);
  if (const auto* programs = Programs(model)) subscriber.Enable(programs->OnChanged);
  if (const auto* chests = model.User().SessionChests()) subscriber.Enable(chests->OnChanged);
}

void MainQuestViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  SetTabs(model);
  DailyChallengesEnable.Set(NewDailyChallengesEnabled());
  WeeklyLoyaltyEnabled.Set(ProgramShown(model, LoyaltyProgramTypeId::Weekly));
  // Points that reach the chest while another tab shows open nothing yet; a click on the challenge
  // tab makes the same check.
  if (SelectedTabIndex.Value() == static_cast<int32_t>(MainQuestFormTabs::ChallengeForm)) {
    OpenChestIfReached(model);
  }
}

void MainQuestViewModel::OnTabButtonClick(const std::shared_ptr<core::ISelectable>& clickedTab) {
  if (!clickedTab) return;
  // The ids are compared, not the pointers: another button object for the same tab replaces the
  // held one without deselecting it.
  if (_selectedTab && _selectedTab->Id() != clickedTab->Id()) _selectedTab->SetSelected(false);
  // A repeated click on the held button ends here, so it is neither reported again nor a new
  // attempt at the chest.
  if (_selectedTab == clickedTab) return;
  _selectedTab = clickedTab;
  clickedTab->SetSelected(true);
  // Remembered so that the next rebuild of the tabs marks this tab again.
  _selectedTabIndex = clickedTab->Id();
  SelectedTabIndex.Set(clickedTab->Id());
  if (clickedTab->Id() == static_cast<int32_t>(MainQuestFormTabs::ChallengeForm)) {
    DailyChallengesEnable.Set(NewDailyChallengesEnabled());
    // A click brings no guard with it, unlike Refresh, so the model is read under one taken here.
    const auto guard = _guards->ReadOrUseCurrent();
    OpenChestIfReached(*guard.Model());
  }
  ReportSelectedTab();
}

void MainQuestViewModel::OpenChestIfReached(const IGameplayModelReadonly& model) {
  const auto* challenges = PlayerChallenges(model);
  if (!challenges || _rewardPopupShow) return;
  const ISpChallengeChestWrapperReadonly& chest = challenges->Chest();
  // Without a current chest there is nothing to open (the model refuses it).
  if (!chest.Current()) return;
  // The pair serves both the comparison and the memory of a failure. If opening fails at 120
  // points against 100, (120, 100) is stored and later refreshes with the same pair stop here; at
  // 125 against 100 the chest is tried again.
  const std::pair<int32_t, int32_t> points{challenges->Points(), chest.Points()};
  if (points.first < points.second || _failedOpening == points) return;
  // Set before Execute, so that a Refresh arriving while the command runs cannot start a second
  // opening.
  _rewardPopupShow = true;
  _failedOpening.reset();
  auto cmd = std::make_shared<OpenChestCmd>();
  const std::weak_ptr<MainQuestViewModel> weak = WeakFrom(this);
  // The callbacks hold the view model weakly and do nothing once it is gone.
  cmd->IfError([weak, points](auto&&...) {
       if (const auto self = weak.lock()) self->_failedOpening = points;
     })
      .IfFinished([weak] {
        if (const auto self = weak.lock()) self->_rewardPopupShow = false;
      });
  try {
    cmd->Execute();
  } catch (...) {
    // An exception may mean that the finish callback never runs. OnEnabled does not clear this
    // flag, so leaving it set would block every later opening by this view model.
    _rewardPopupShow = false;
    throw;
  }
}

// Does nothing until a button has been clicked or otherwise passed to OnTabButtonClick.
void MainQuestViewModel::ReportSelectedTab() const {
  if (!_selectedTab) return;
  LogOpenTab(MainQuestTabName(_selectedTab->Id()));
}

void MainQuestViewModel::OnClose() {
  Base::OnClose();
  ApplyUltraOfferRule();
}

// Every condition must hold: a session chest was given since the last show, none exists now, the
// show limit is not reached, more than a day has passed and no ultra offer is held. The show is
// then recorded by a command, whose success opens the popup.
void MainQuestViewModel::ApplyUltraOfferRule() {
  {
    // The block releases the read guard before the command below executes.
    const auto guard = _guards->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    if (!model.HasUser()) return;
    const ISpUserWrapperReadonly& user = model.User();
    const SpOffersWrapper* offers = user.Offers();
    const auto* chests = user.SessionChests();
    const auto statics = _static->Data();
    if (!offers || !chests) return;
    const std::optional<base::DateTime> lastShown = offers->LastUltraShownTime();
    // Without static offers the limit is 0, which a count of 0 shows already reaches, so nothing
    // is offered.
    const int32_t limit = statics && statics->Offers ? statics->Offers->MaxUltraShowsForUser : 0;
    // Never shown counts as passed. The comparison is strict: after a show at 10:00, the offer is
    // still held back at exactly 10:00 the next day.
    const bool dayPassed = !lastShown || *lastShown + base::TimeSpan::FromDays(1) < _time->UtcNow();
    bool holdsUltra = false;
    // Without a bank storage the player counts as holding no ultra offer.
    if (const SpBankStorageWrapper* bank = user.BankStorage()) {
      for (const auto& offer : bank->PurchasedOffers()) {
        if (offer && offer->TypeId == OfferTypeId::Ultra30D) holdsUltra = true;
      }
    }
    const std::optional<base::DateTime> lastChest = chests->LastGivenTime();
    if (!lastChest) return;
    // Each show needs a newer chest. If the offer was shown at 12:00 and the last chest was given
    // at 11:00, nothing happens until another chest is given, however many days pass.
    if (lastShown && !(*lastChest > *lastShown)) return;
    if (offers->UltraShows() >= limit || !dayPassed || chests->Exists() || holdsUltra) return;
  }
  auto cmd = std::make_shared<UltraOfferShownCmd>();
  // The window is closed by now: the popup opens through its own request.
  cmd->IfOk([](auto&&...) { std::make_shared<PremiumProgramPopupNavigation>()->Open(); });
  cmd->Execute();
}

}  // namespace game
