#pragma once

// The view model of the window "AdventureQuestForm" of a quest giver on the current scene: the
// information and tasks tabs, only the selected one enabled, and the mark that something can be
// claimed. The form closes itself on the normalization tick once its quest has gone or expired.
//
// Ownership: the window owns the form, the form its two tabs; the callbacks handed to the tabs
// hold the form weakly. Threads: main thread only.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_info_tab_view_model.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_tasks_tab_view_model.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_form_navigation.h"

namespace game {

class AdventureQuestFormViewModel final
    : public WindowGameplayRefreshableViewModel<AdventureQuestFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<AdventureQuestFormNavigation>;

 public:
  std::shared_ptr<AdventureQuestInfoTabViewModel> InfoTab =
      std::make_shared<AdventureQuestInfoTabViewModel>();
  std::shared_ptr<AdventureQuestTasksTabViewModel> TasksTab =
      std::make_shared<AdventureQuestTasksTabViewModel>();
  core::BoolProperty HasReward;
  core::IntProperty TabIndex;

  VIEW_MODEL(AdventureQuestFormViewModel, Base, VM_FIELD(InfoTab), VM_FIELD(TasksTab),
             VM_FIELD(HasReward), VM_FIELD(TabIndex), VM_COMMAND(OnInfoClick),
             VM_COMMAND(OnTasksClick))

  int32_t SelectedIndex() const { return TabIndex.Value(); }
  // Writes TabIndex and switches the tabs, also for an unchanged value: the other tab is disabled
  // when it is enabled.
  void SetSelectedIndex(int32_t value);

  void OnInfoClick() {
    SetSelectedIndex(static_cast<int32_t>(AdventureQuestFormNavigation::Tab::Info));
  }
  void OnTasksClick() {
    SetSelectedIndex(static_cast<int32_t>(AdventureQuestFormNavigation::Tab::Tasks));
  }
  // The info tab's callback.
  void OnChangeChange(AdventureQuestFormNavigation::Tab tab) {
    SetSelectedIndex(static_cast<int32_t>(tab));
  }

  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void SetInfoTab(core::GuardRef<IGameplayModelReadonly> guard);
  void SetTasksTab();
  int32_t GiverId() const;

  // Set at each enable: the first refresh after it opens the tab asked for.
  bool _opening = false;

  // Closes the form when its quest has gone or expired; answers whether it did.
  bool CloseWhenQuestIsOver(core::GuardRef<IGameplayModelReadonly> guard);

  // The normalization tick is on.
  bool _ticking = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
