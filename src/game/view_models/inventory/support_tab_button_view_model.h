#pragma once

// The support tab's header in the settings form's tab row: a tab button whose counter and mark
// follow the number of support tickets with unread replies in the login model, whatever the
// record said. Its record decides the id, icon, click and, until the next refresh, the counter;
// the caption is the view's own.
//
// Threads: main thread only, as every view model; refreshed under the login model's read guard.

#include <cstdint>
#include <memory>

#include "core/view_models/collection_setters.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/login/login_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"

namespace game {

class SupportTabButtonViewModel : public core::RootRefreshableViewModel<ILoginModelReadonly>,
                                  public core::ISelectable,
                                  public core::ISettableViewModel<TabButtonData> {
  using Base = core::RootRefreshableViewModel<ILoginModelReadonly>;

 public:
  core::StringProperty TabName;
  core::IntProperty IconIndex;
  core::IntProperty Count;
  core::BoolProperty TabSelected;
  core::BoolProperty HasReward;
  core::BoolProperty ShowMark;

  VIEW_MODEL(SupportTabButtonViewModel, Base, VM_FIELD(TabName), VM_FIELD(IconIndex),
             VM_FIELD(Count), VM_FIELD(TabSelected), VM_FIELD(HasReward), VM_FIELD(ShowMark),
             VM_COMMAND(OnTabClick))

  SupportTabButtonViewModel() = default;

  bool Selected() const override { return TabSelected.Value(); }
  void SetSelected(bool value) override { TabSelected.Set(value); }
  int32_t Id() const override { return _id; }

  // As TabButtonViewModel::Set, but the caption is left as it is and the mark is the count alone.
  void Set(const TabButtonData& data) override;
  // The record's callback with this button; nothing without one.
  virtual void OnTabClick();

 protected:
  // Marked by the support part's ticket, comment and reply-count changes.
  void Subscribe(core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
                 core::GuardRef<ILoginModelReadonly> guard) override;
  // Count and ShowMark from the tickets with unread replies.
  void Refresh(core::GuardRef<ILoginModelReadonly> guard) override;

 private:
  int32_t _id = 0;
  TabButtonViewModel::ClickHandler _onClick;
};

}  // namespace game
