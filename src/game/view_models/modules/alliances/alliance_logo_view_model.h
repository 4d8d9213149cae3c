#pragma once

// An alliance's emblem: the background shape and colour and the symbol and its colour, as
// indices the view draws; a colour of -1 is the default colour. Main thread.

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"

namespace game {

// Writes one layer of an emblem at a time, as the emblem constructor's pickers do.
class ILogoSetter {
 public:
  virtual ~ILogoSetter() = default;
  virtual void SetBackLogo(int32_t index) = 0;
  virtual void SetSymbolLogo(int32_t index) = 0;
  virtual void SetBackLogoColor(int32_t color) = 0;
  virtual void SetSymbolColor(int32_t color) = 0;
};

class AllianceLogoViewModel final : public core::SimpleViewModel,
                                    public core::ISettableViewModel<AllianceLogo>,
                                    public ILogoSetter {
 public:
  core::IntProperty LogoBackIndex;
  core::IntProperty LogoSymbolIndex;
  core::IntProperty LogoBackColor;
  core::IntProperty LogoSymbolColor;

  VIEW_MODEL(AllianceLogoViewModel, core::SimpleViewModel, VM_FIELD(LogoBackIndex),
             VM_FIELD(LogoSymbolIndex), VM_FIELD(LogoBackColor), VM_FIELD(LogoSymbolColor))

  void Set(const AllianceLogo& logo) override {
    LogoBackIndex.Set(logo.BackgroundType);
    LogoSymbolIndex.Set(logo.LogoType);
    LogoBackColor.Set(logo.BackgroundColor);
    LogoSymbolColor.Set(logo.LogoColor);
  }

  AllianceLogo Get() const {
    return AllianceLogo{.BackgroundType = LogoBackIndex.Value(),
                        .BackgroundColor = LogoBackColor.Value(),
                        .LogoType = LogoSymbolIndex.Value(),
                        .LogoColor = LogoSymbolColor.Value()};
  }

  void SetBackLogo(int32_t index) override { LogoBackIndex.Set(index); }
  void SetSymbolLogo(int32_t index) override { LogoSymbolIndex.Set(index); }
  void SetBackLogoColor(int32_t color) override { LogoBackColor.Set(color); }
  void SetSymbolColor(int32_t color) override { LogoSymbolColor.Set(color); }
};

}  // namespace game
