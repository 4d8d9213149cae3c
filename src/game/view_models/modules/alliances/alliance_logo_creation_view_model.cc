/*
 * Keeps the composed emblem in Logo and derives both shape lists from it, so the order is to write
 * Logo first and rebuild second. A rebuild reads the layer's colour and selected index back from
 * Logo and replaces the rows with a full new set. The picker methods touch only visibility flags
 * and leave the emblem alone.
 */
#include "game/view_models/modules/alliances/alliance_logo_creation_view_model.h"

#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"

namespace game {
namespace {

// Every shape of a layer in index order, drawn in `color`, the one at `selected` marked.
std::vector<LogoPartData> LogoParts(int32_t count, int32_t color, int32_t selected) {
  std::vector<LogoPartData> parts;
  parts.reserve(static_cast<size_t>(count));
  for (int32_t index = 0; index < count; ++index) {
    parts.push_back(LogoPartData{.IconIndex = index, .IconColor = color, .IndexToOpen = selected});
  }
  return parts;
}

}  // namespace

void AllianceLogoCreationViewModel::OnEnabled() {
  // The reset must come before the two builds, which read Logo: with the defaults, row 15 of 30
  // backgrounds and row 38 of 76 symbols come out marked.
  DefaultBackLogoIndex.Set(DefaultBackLogo);
  DefaultSymbolLogoIndex.Set(DefaultSymbolLogo);
  ResetLogo();
  BuildBackLogos();
  BuildSymbolLogos();
}

void AllianceLogoCreationViewModel::OnDisabled() {
  // The lists are not rebuilt here; they keep their last rows until the next enabling.
  ShowBackColorSelection.Set(false);
  ShowSymbolColorSelection.Set(false);
  ResetLogo();
  HideInfo.Set(false);
}

void AllianceLogoCreationViewModel::ResetLogo() {
  Logo->Set(AllianceLogo{.BackgroundType = DefaultBackLogo,
                         .BackgroundColor = _defaultColor,
                         .LogoType = DefaultSymbolLogo,
                         .LogoColor = _defaultColor});
}

void AllianceLogoCreationViewModel::ChangeBackColor(int32_t color) {
  Logo->SetBackLogoColor(color);
  // The rebuild also moves the mark to a shape picked since the last build.
  BuildBackLogos();
}

void AllianceLogoCreationViewModel::ChangeSymbolColor(int32_t color) {
  Logo->SetSymbolColor(color);
  BuildSymbolLogos();
}

void AllianceLogoCreationViewModel::ShowBackColorPicker() {
  ShowBackColorSelection.Set(true);
  // At most one picker is open, which is why closing either one may clear HideInfo without
  // checking the other.
  ShowSymbolColorSelection.Set(false);
  HideInfo.Set(true);
}

void AllianceLogoCreationViewModel::HideBackColorSelection() {
  ShowBackColorSelection.Set(false);
  HideInfo.Set(false);
}

void AllianceLogoCreationViewModel::ShowSymbolColorPicker() {
  ShowSymbolColorSelection.Set(true);
  ShowBackColorSelection.Set(false);
  HideInfo.Set(true);
}

void AllianceLogoCreationViewModel::HideSymbolColorSelection() {
  ShowSymbolColorSelection.Set(false);
  HideInfo.Set(false);
}

void AllianceLogoCreationViewModel::BuildBackLogos() {
  core::CollectionSetterExtensions::Set(
      BackLogoCollection,
      LogoParts(_maxBackLogoIcons, Logo->LogoBackColor.Value(), Logo->LogoBackIndex.Value()));
}

void AllianceLogoCreationViewModel::BuildSymbolLogos() {
  core::CollectionSetterExtensions::Set(
      SymbolLogoCollection, LogoParts(_maxSymnbolLogoIcons, Logo->LogoSymbolColor.Value(),
                                      Logo->LogoSymbolIndex.Value()));
}

}  // namespace game
