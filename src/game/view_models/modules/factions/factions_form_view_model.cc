/*
 * Switches the form between its child pages. OnEnabled listens to the tab strip and then selects
 * the navigation's tab, or Status without a navigation; OnTabChanged disables the pages being left
 * before it enables the chosen one. Refresh separately hands the information tab the quest giver's
 * ids, whichever tab is shown.
 */
#include "game/view_models/modules/factions/factions_form_view_model.h"

#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/factions/faction_events.h"

namespace game {
namespace {

void DisableIfEnabled(core::IViewModel& child) {
  if (child.Enabled()) child.Disable();
}

}  // namespace

void FactionsFormViewModel::OnEnabled() {
  Base::OnEnabled();
  // Subscribed before FactionTabs->Set below, so that a selection change raised by that call
  // already reaches OnTabChanged.
  _tabHandler = FactionTabs->SelectedItemChanges.Subscribe([weak = WeakFrom(this)](int32_t tab) {
    if (const auto self = weak.lock()) self->OnTabChanged(tab);
  });
  const auto& navigation = Navigation();
  const auto open = navigation ? navigation->Tab() : FactionFormTabs::Status;
  FactionTabs->Set({0, 1, 2, 3, 4}, static_cast<int32_t>(open));
}

void FactionsFormViewModel::OnDisabled() {
  if (_tabHandler) FactionTabs->SelectedItemChanges.Unsubscribe(*_tabHandler);
  // Clearing the id makes a repeated OnDisabled skip the unsubscribe.
  _tabHandler.reset();
  Base::OnDisabled();
}

void FactionsFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* factions = model.HasUser() ? model.User().Factions() : nullptr) {
    subscriber.Enable(factions->OnChanged);
  }
}

void FactionsFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  const auto statics = _staticData->Data();
  const auto quests = FactionQuestsOf(*guard.Model(), statics.get());
  // The first quest alone decides; with no quest or no Giver, both ids go out empty.
  const auto* giver = !quests.empty() && quests.front()->Giver ? &*quests.front()->Giver : nullptr;
  InfoTab->Set(giver ? std::optional<int32_t>(giver->Id) : std::nullopt,
               giver ? std::optional<int32_t>(giver->SceneId) : std::nullopt, nullptr);
}

void FactionsFormViewModel::OnTabChanged(int32_t tabId) {
  switch (static_cast<FactionFormTabs>(tabId)) {
    case FactionFormTabs::Status:
      DisableIfEnabled(*Faction);
      DisableIfEnabled(*InfoTab);
      FactionStatus->Enable();
      return;
    case FactionFormTabs::Info:
      DisableIfEnabled(*FactionStatus);
      DisableIfEnabled(*Faction);
      InfoTab->Enable();
      return;
    case FactionFormTabs::Defenders:
    case FactionFormTabs::Wizards:
    case FactionFormTabs::Rogues:
      DisableIfEnabled(*FactionStatus);
      DisableIfEnabled(*InfoTab);
      // The tab number is cast straight to FactionType, so tabs 1 to 3 must keep the values of
      // their factions. Set comes before Enable so that the page does not start on the previous
      // faction.
      Faction->Set(static_cast<FactionType>(tabId));
      Faction->Enable();
      return;
  }
}

}  // namespace game
