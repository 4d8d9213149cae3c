#pragma once

// One tab header of a form's tab row: caption, icon, counter, reward badge, attention mark and
// selected look, and the click that selects the tab. A form fills its buttons from TabData
// records through the collection setter; the owner of the row gets every click in the record's
// OnClick and decides the selection (it sets Selected on the old and the new button).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"

namespace game {

struct TabButtonData;

class TabButtonViewModel : public core::RootSimpleViewModel,
                           public core::ISelectable,
                           public core::ISettableViewModel<TabButtonData> {
 public:
  // Called with the button when it is clicked.
  using ClickHandler = std::function<void(const std::shared_ptr<core::ISelectable>&)>;
  using TabData = TabButtonData;

  core::StringProperty TabName;
  core::IntProperty IconIndex;
  core::IntProperty Count;
  core::BoolProperty TabSelected;
  core::BoolProperty HasReward;
  core::BoolProperty ShowMark;

  VIEW_MODEL(TabButtonViewModel, core::RootSimpleViewModel, VM_FIELD(TabName), VM_FIELD(IconIndex),
             VM_FIELD(Count), VM_FIELD(TabSelected), VM_FIELD(HasReward), VM_FIELD(ShowMark),
             VM_COMMAND(OnTabClick))

  TabButtonViewModel() = default;
  TabButtonViewModel(int32_t id, ClickHandler onClick) : _id(id), _onClick(std::move(onClick)) {}

  bool Selected() const override { return TabSelected.Value(); }
  void SetSelected(bool value) override { TabSelected.Set(value); }
  int32_t Id() const override { return _id; }

  // Shows the record and takes its callback; never writes TabSelected. A record with Select
  // clicks the button at once.
  void Set(const TabButtonData& data) override;
  // The record's callback with this button; nothing without one.
  virtual void OnTabClick();

 private:
  int32_t _id = 0;
  ClickHandler _onClick;
};

// A tab of a form's row (TabButtonViewModel::TabData).
struct TabButtonData {
  // The tab's id in its form; also the icon index.
  int32_t FormId = 0;
  TabButtonViewModel::ClickHandler OnClick;
  int32_t Count = 0;
  bool HasReward = false;
  // The button clicks itself when the record is applied.
  bool Select = false;
  std::optional<std::string> TabName;
  // When present, decides the attention mark alone.
  std::optional<bool> ForceShowMark;
};

}  // namespace game
