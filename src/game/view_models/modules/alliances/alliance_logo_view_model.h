#pragma once

// An alliance's emblem: the background shape and colour and the symbol and its colour, as
// indices the view draws. Main thread.

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"

namespace game {

class AllianceLogoViewModel final : public core::SimpleViewModel {
 public:
  core::IntProperty BackgroundType;
  core::IntProperty BackgroundColor;
  core::IntProperty LogoType;
  core::IntProperty LogoColor;

  VIEW_MODEL(AllianceLogoViewModel, core::SimpleViewModel, VM_FIELD(BackgroundType),
             VM_FIELD(BackgroundColor), VM_FIELD(LogoType), VM_FIELD(LogoColor))

  void Set(const AllianceLogo& logo) {
    BackgroundType.Set(logo.BackgroundType);
    BackgroundColor.Set(logo.BackgroundColor);
    LogoType.Set(logo.LogoType);
    LogoColor.Set(logo.LogoColor);
  }
};

}  // namespace game
