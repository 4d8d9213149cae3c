#pragma once

// The emblem constructor of the alliance creation form: the background shapes and the symbols,
// each list drawn in its layer's colour, the emblem being composed and the two colour pickers.
// Enabling starts from the default emblem; disabling closes the pickers and puts it back.
// Selecting a shape rebuilds nothing; changing a colour rebuilds that layer's list. Main thread.

#include <cstdint>
#include <memory>

#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/modules/alliances/alliance_logo_part_view_model.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"

namespace game {

class AllianceLogoCreationViewModel final : public core::SimpleViewModel {
 public:
  static constexpr int32_t _maxBackLogoIcons = 30;
  static constexpr int32_t _maxSymnbolLogoIcons = 76;
  static constexpr int32_t _defaultColor = -1;
  static constexpr int32_t DefaultBackLogo = 15;
  static constexpr int32_t DefaultSymbolLogo = 38;

  core::Collection<AllianceLogoPartViewModel> BackLogoCollection;
  core::Collection<AllianceLogoPartViewModel> SymbolLogoCollection;
  std::shared_ptr<AllianceLogoViewModel> Logo = std::make_shared<AllianceLogoViewModel>();
  core::BoolProperty ShowBackColorSelection;
  core::BoolProperty ShowSymbolColorSelection;
  core::IntProperty DefaultBackLogoIndex;
  core::IntProperty DefaultSymbolLogoIndex;
  // True while a colour picker is open.
  core::BoolProperty HideInfo;

  VIEW_MODEL(AllianceLogoCreationViewModel, core::SimpleViewModel, VM_FIELD(BackLogoCollection),
             VM_FIELD(SymbolLogoCollection), VM_FIELD(Logo), VM_FIELD(ShowBackColorSelection),
             VM_FIELD(ShowSymbolColorSelection), VM_FIELD(DefaultBackLogoIndex),
             VM_FIELD(DefaultSymbolLogoIndex), VM_FIELD(HideInfo), VM_COMMAND(SelectBackIcon),
             VM_COMMAND(SelectSymbolIcon), VM_COMMAND(ChangeBackColor),
             VM_COMMAND(ChangeSymbolColor), VM_COMMAND(ShowBackColorPicker),
             VM_COMMAND(HideBackColorSelection), VM_COMMAND(ShowSymbolColorPicker),
             VM_COMMAND(HideSymbolColorSelection))

  void SelectBackIcon(int32_t index) { Logo->SetBackLogo(index); }
  void SelectSymbolIcon(int32_t index) { Logo->SetSymbolLogo(index); }
  void ChangeBackColor(int32_t color);
  void ChangeSymbolColor(int32_t color);
  void ShowBackColorPicker();
  void HideBackColorSelection();
  void ShowSymbolColorPicker();
  void HideSymbolColorSelection();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ResetLogo();
  void BuildBackLogos();
  void BuildSymbolLogos();
};

}  // namespace game
