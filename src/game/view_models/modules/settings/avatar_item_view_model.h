#pragma once

// One selectable portrait cell, by the avatar's id (a hero avatar type id); the profile tab picks
// the hero's portrait with it, and the cards of other players show theirs. Main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"

namespace game {

struct AvatarItemParams {
  int32_t Index = 0;  // the avatar's id
  bool IsSelected = false;
  std::function<void(const std::shared_ptr<core::ISelectable>&)> OnSelect;
};

class AvatarItemViewModel final : public core::RootSimpleViewModel,
                                  public core::ISelectable,
                                  public core::ISettableViewModel<AvatarItemParams> {
 public:
  using Params = AvatarItemParams;

  // The avatar id the view turns into a portrait.
  core::IntProperty AvatarIconIndex;
  core::BoolProperty IsSelected;

  VIEW_MODEL(AvatarItemViewModel, core::RootSimpleViewModel, VM_FIELD(AvatarIconIndex),
             VM_FIELD(IsSelected), VM_COMMAND(Select))

  // Shows the avatar and takes the callback; a cell the params select calls Select. Never
  // clears IsSelected: the owner does.
  void Set(const Params& params) override;
  // The cell's click: the selection callback with this cell; nothing without one.
  void Select();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  int32_t Id() const override { return _id; }

  // Called with the cell when it is selected.
  std::function<void(const std::shared_ptr<core::ISelectable>&)> OnSelect;

 private:
  int32_t _id = 0;
};

}  // namespace game
