#pragma once

// One gender cell of the hero's look editors (the hero selection and the settings form's profile
// tab): the gender it stands for, whether it is the chosen one, and the owner's callback, which a
// click calls with the cell's gender. Main thread.

#include <cstdint>
#include <functional>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"

namespace game {

enum class PlayerSkinType : int32_t { Male = 0, Female = 1 };

class GenderViewModel final : public core::SimpleViewModel {
 public:
  struct State {
    PlayerSkinType Type = PlayerSkinType::Male;
    std::function<void(UserHeroGender)> Callback;
  };

  core::BoolProperty Selected;
  core::IntProperty GenderId;  // a UserHeroGender

  VIEW_MODEL(GenderViewModel, core::SimpleViewModel, VM_FIELD(Selected), VM_FIELD(GenderId),
             VM_COMMAND(OnSelect))

  void Set(const State& state);
  // Selected when `gender` is the cell's.
  void UpdateSelected(UserHeroGender gender);
  // The click: the callback with the cell's gender; nothing without one.
  void OnSelect();

 private:
  std::function<void(UserHeroGender)> _callback;
};

}  // namespace game
