/*
 * Drives the form's tab selection, its unread count and the ways out of it. Opening takes the tab
 * from the navigation; later clicks come back from the tab buttons through the callback that
 * GetTabData hands them. Refresh recounts the unread news and refills the five buttons from the
 * selected tab. Closing, crafting and the bank all pass through CheckChanges, which runs the exit
 * at once or after the player has confirmed losing the edits.
 */
#include "game/view_models/modules/settings_form/settings_form_view_model.h"

#include <string>
#include <utility>

#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/settings_form/news_item_view_model.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SettingsFormLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SettingsFormViewModel");
  return log;
}

std::string_view TabName(SettingsTabs tab) {
  switch (tab) {
    case SettingsTabs::Effects:
      return "Effects";
    case SettingsTabs::Profile:
      return "Profile";
    case SettingsTabs::Settings:
      return "Settings";
    case SettingsTabs::News:
      return "News";
    case SettingsTabs::Info:
      return "Info";
  }
  // The switch has no default, so a value outside the enumerators ends here and is logged under
  // the same tab that TabOf falls back to.
  return "Effects";
}

}  // namespace

// The check compares against the first and last tab only, so it holds as long as Effects has the
// lowest value, Info the highest and no value between them is unused.
SettingsTabs SettingsFormViewModel::TabOf(int32_t id) {
  if (id >= static_cast<int32_t>(SettingsTabs::Effects) &&
      id <= static_cast<int32_t>(SettingsTabs::Info)) {
    return static_cast<SettingsTabs>(id);
  }
  SettingsFormLog().Warn("Unknown settings tab " + std::to_string(id) + ": the Effects tab opens");
  return SettingsTabs::Effects;
}

void SettingsFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  // The form needs its own subscription, apart from the news list's, because the count on the News
  // button is worked out in its Refresh.
  if (const NewsWrapperReadonly* news = SettingsFormNews(*guard.Model())) {
    subscriber.Enable(news->OnChanged);
  }
}

void SettingsFormViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto& navigation = Navigation();
  // Without a navigation the id 0 takes the same path through TabOf as a given one.
  _selectedTab = TabOf(navigation ? static_cast<int32_t>(navigation->SelectedTab) : 0);
  TabIndex.Set(static_cast<int32_t>(_selectedTab));
  LogOpenTab();
  // The form owns the info tab, which holds this callback. A strong pointer to the form here would
  // close a cycle and neither would be freed.
  InfoTabViewModel->Crafting->OnCraftMenuClick = [weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->OnCraftClick();
  };
}

void SettingsFormViewModel::OnDisabled() {
  Base::OnDisabled();
  HeroTabViewModel->ResetAppearance();
  InfoTabViewModel->Crafting->OnCraftMenuClick = nullptr;
}

void SettingsFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // The count has to be ready before the buttons are filled, because GetTabData reads it for the
  // News tab. Starting from zero keeps repeated refreshes from adding up: 2 unread of 5 items
  // gives 2 each time.
  _unreadNewsCount = 0;
  if (const NewsWrapperReadonly* news = SettingsFormNews(*guard.Model())) {
    for (const auto& item : news->GetNews()) {
      if (item && !news->IsRead(item->Id)) ++_unreadNewsCount;
    }
  }
  SettingsTab->Set(GetTabData(SettingsTabs::Settings));
  ProfileTab->Set(GetTabData(SettingsTabs::Profile));
  AboutTab->Set(GetTabData(SettingsTabs::Info));
  NewsTab->Set(GetTabData(SettingsTabs::News));
  EffectTab->Set(GetTabData(SettingsTabs::Effects));
  // Until a button has reported itself through OnTabChange, the index set in OnEnabled stands.
  if (const auto opened = _openedTab.lock()) TabIndex.Set(opened->Id());
}

TabButtonViewModel::TabData SettingsFormViewModel::GetTabData(SettingsTabs tab) {
  TabButtonViewModel::TabData data;
  data.FormId = static_cast<int32_t>(tab);
  data.Select = tab == _selectedTab;
  // Tabs other than News are given a zero count.
  data.Count = tab == SettingsTabs::News ? _unreadNewsCount : 0;
  data.OnClick = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& button) {
    if (const auto self = weak.lock()) self->OnTabChange(button);
  };
  return data;
}

void SettingsFormViewModel::OnTabChange(const std::shared_ptr<core::ISelectable>& selectedTab) {
  if (!selectedTab) return;
  const auto opened = _openedTab.lock();
  // A click on the tab already open skips this block: its button is not deselected and no refresh
  // is asked for.
  if (opened && opened->Id() != selectedTab->Id()) {
    opened->SetSelected(false);
    MarkAsDirty();
  }
  _selectedTab = TabOf(selectedTab->Id());
  _openedTab = selectedTab;
  TabIndex.Set(static_cast<int32_t>(_selectedTab));
  selectedTab->SetSelected(true);
  LogOpenTab();
}

void SettingsFormViewModel::LogOpenTab() { Base::LogOpenTab(TabName(_selectedTab)); }

// One of the two callbacks runs: hasntChanges immediately, whenOk when the player presses Ok.
// Cancel gets no handler, so the edits stay and the exit does not happen.
void SettingsFormViewModel::CheckChanges(std::function<void()> whenOk,
                                         const std::function<void()>& hasntChanges) {
  bool changed = false;
  {
    // The read guard is confined to this block and is released before the callbacks or the alert
    // run.
    const auto guard = _guards->ReadOrUseCurrent();
    const bool heroChanged = HeroTabViewModel->HasChanges(guard);
    const bool settingsChanged = SettingsInfo->HasChanging();
    changed = heroChanged || settingsChanged;
  }
  if (!changed) {
    hasntChanges();
    return;
  }
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Description = _localization->Localize(LocalizationKey);
  alert->Buttons = DialogButton::Ok | DialogButton::Cancel;
  alert->When(DialogButton::Ok, std::move(whenOk));
  alert->Open();
}

void SettingsFormViewModel::OnClose() {
  const auto weak = WeakFrom(this);
  // Used for both outcomes. It holds the form weakly, since the alert may be answered after the
  // form is gone, and then does nothing.
  const auto close = [weak] {
    const auto self = weak.lock();
    if (self && self->Navigation()) self->Navigation()->Close();
  };
  CheckChanges(
      [weak, close] {
        // Runs only on the confirmed path: the previewed equipment is put back before the form
        // closes. With no changes there is nothing to put back, so close alone is passed.
        if (const auto self = weak.lock()) self->HeroTabViewModel->Equipment->ResetAppearance();
        close();
      },
      close);
}

void SettingsFormViewModel::OnCraftClick() {
  // Captures nothing of the form, so the craft tab still opens if the form has gone by the time
  // the alert is answered. Only the reset of the preview depends on the form.
  const auto open = [] {
    std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::CraftTab, std::nullopt)
        ->Open();
  };
  CheckChanges(
      [weak = WeakFrom(this), open] {
        if (const auto self = weak.lock()) self->HeroTabViewModel->Equipment->ResetAppearance();
        open();
      },
      open);
}

void SettingsFormViewModel::OnBankOpenClick() {
  const auto open = [] {
    auto navigation = std::make_shared<BankFormNavigation>();
    // The target offers and the purchase reason are set before Open, so the bank form starts with
    // both.
    navigation->OpenAtCrystalOffers().With(
        PurchaseReason::BankClicked(BankButtonClickFrom::FormHeader));
    navigation->Open();
  };
  CheckChanges(
      [weak = WeakFrom(this), open] {
        if (const auto self = weak.lock()) self->HeroTabViewModel->Equipment->ResetAppearance();
        open();
      },
      open);
}

}  // namespace game
