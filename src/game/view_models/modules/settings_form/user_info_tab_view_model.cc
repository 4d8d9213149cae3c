/*
 * Keeps the chosen inner tab in _selectedTab and derives the button row and the kind of sector
 * level from it. A click travels through the callback made in GetTabData to OnTabChange, which
 * stores the choice and, if a different button was open, marks the view model dirty. Refresh then
 * rebuilds the row from the stored choice.
 */
#include "game/view_models/modules/settings_form/user_info_tab_view_model.h"

#include <string>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& UserInfoTabLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("UserInfoTabViewModel");
  return log;
}

constexpr UserInfoTabViewModel::UserInfoTab kTabs[] = {
    UserInfoTabViewModel::UserInfoTab::Crafting, UserInfoTabViewModel::UserInfoTab::Development,
    UserInfoTabViewModel::UserInfoTab::Defense};

}  // namespace

void UserInfoTabViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  _selectedTab = UserInfoTab::Crafting;
  TabIndex.Set(static_cast<int32_t>(UserInfoTab::Crafting));
}

TabButtonViewModel::TabData UserInfoTabViewModel::GetTabData(UserInfoTab tab) {
  TabButtonViewModel::TabData data;
  data.FormId = static_cast<int32_t>(tab);
  data.Select = tab == _selectedTab;
  // The capture is weak because a strong one would let a button kept in Tabs hold its own owner
  // alive.
  data.OnClick = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& button) {
    if (const auto self = weak.lock()) self->OnTabChange(button);
  };
  return data;
}

void UserInfoTabViewModel::OnTabChange(const std::shared_ptr<core::ISelectable>& selected) {
  if (!selected) return;
  const int32_t id = selected->Id();
  UserInfoTab tab = UserInfoTab::Crafting;
  // The test relies on the enum running without gaps from 0 to 2: a tab added after Defense needs
  // this bound moved, or its id 3 ends in the warning.
  if (id >= 0 && id <= static_cast<int32_t>(UserInfoTab::Defense)) {
    tab = static_cast<UserInfoTab>(id);
  } else {
    UserInfoTabLog().Warn("Unknown inner tab " + std::to_string(id) + ": the crafting tab opens");
  }
  const auto opened = _openedTab.lock();
  if (opened && opened->Id() != id) {
    opened->SetSelected(false);
    // _selectedTab is written further down, so this relies on the refresh running later and not
    // inside the call.
    MarkAsDirty();
  }
  _selectedTab = tab;
  _openedTab = selected;
  TabIndex.Set(static_cast<int32_t>(tab));
  selected->SetSelected(true);
}

void UserInfoTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  SectorLevel->Set(guard, _selectedTab == UserInfoTab::Defense
                              ? SceneDevelopmentTypeId::Protection
                              : SceneDevelopmentTypeId::Technology);
  std::vector<TabButtonViewModel::TabData> tabs;
  for (const UserInfoTab tab : kTabs) tabs.push_back(GetTabData(tab));
  core::CollectionSetterExtensions::Set(Tabs, tabs);
  if (const auto opened = _openedTab.lock()) TabIndex.Set(opened->Id());
}

}  // namespace game
