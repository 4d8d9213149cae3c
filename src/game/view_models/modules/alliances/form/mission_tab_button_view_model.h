#pragma once

// One category button of the alliance missions bar: the category's name, whether it is the
// selected one and the state of the player's mission in it. The bar fills it through the
// collection setter and gets its clicks. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"

namespace game {

// What the button shows of its category's mission; the first that holds wins.
enum class MissionTabState : int32_t {
  Active = 0,     // running for the player
  HasReward = 1,  // ended with a reward to take
  Failed = 2,     // ended without one, its outro unseen
  Tizer = 3,      // none of these
};

struct MissionTabButtonData {
  std::function<void(const std::shared_ptr<core::ISelectable>&)> OnClick;
  bool Select = false;
  std::string TabName;
  int32_t TabState = 0;
  int32_t MissionCategoryId = 0;
};

class MissionTabButtonViewModel final : public core::RootSimpleViewModel,
                                        public core::ISelectable,
                                        public core::ISettableViewModel<MissionTabButtonData> {
 public:
  using TabData = MissionTabButtonData;

  core::StringProperty TabName;
  core::BoolProperty TabSelected;
  core::IntProperty MissionState;

  VIEW_MODEL(MissionTabButtonViewModel, core::RootSimpleViewModel, VM_FIELD(TabName),
             VM_FIELD(TabSelected), VM_FIELD(MissionState), VM_COMMAND(OnTabClick))

  bool Selected() const override { return TabSelected.Value(); }
  void SetSelected(bool value) override { TabSelected.Set(value); }
  // The category number.
  int32_t Id() const override { return _id; }

  void Set(const TabData& data) override;
  // The click handler with this button; nothing without one.
  void OnTabClick();

 private:
  int32_t _id = 0;
  std::function<void(const std::shared_ptr<core::ISelectable>&)> _onClick;
};

}  // namespace game
