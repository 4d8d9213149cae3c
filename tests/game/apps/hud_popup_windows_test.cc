// The popups of the location's screens opened by name through the assembled client's popup
// service: each shipped template carries the window component, which binds the popup's view
// model to the navigation.

#include <gtest/gtest.h>

#include <memory>

#include "game/view_models/modules/death_menu/death_popup_navigation.h"
#include "game/view_models/modules/death_menu/death_popup_view_model.h"
#include "game/view_models/modules/effects/effect_list_popup_navigation.h"
#include "game/view_models/modules/effects/effect_list_popup_view_model.h"
#include "game/view_models/modules/hero_select/hero_select_popup_navigation.h"
#include "game/view_models/modules/hero_select/hero_select_view_model.h"
#include "game/views/modules/death_menu/death_popup.h"
#include "game/views/modules/effects/effects_list_popup.h"
#include "game/views/modules/hero_select/hero_select_popup.h"
#include "platform/engine/game_object.h"
#include "support/app_assembly.h"

namespace game {
namespace {

TEST(HudPopupWindowsTest, TheShippedTemplateBindsTheDeathPopupToTheOpenedNavigation) {
  test::AppAssembly assembly;
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));

  auto navigation = std::make_shared<DeathPopupNavigation>(true);
  navigation->Open();
  assembly.RunFrame();
  ASSERT_TRUE(navigation->IsOpened());

  auto object = assembly.Host().FindObject("DeathPopup");
  ASSERT_TRUE(object);
  auto window = object->GetComponent<DeathPopup>();
  ASSERT_TRUE(window && window->DataContext());
  auto* viewModel = dynamic_cast<DeathPopupViewModel*>(window->DataContext()->ViewModel());
  ASSERT_NE(viewModel, nullptr);
  EXPECT_TRUE(viewModel->IsAlreadyRevive.Value());
  EXPECT_TRUE(object->ActiveSelf());

  viewModel->Close();
  assembly.RunFrame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_FALSE(object->ActiveSelf());
}

TEST(HudPopupWindowsTest, TheEffectListWindowsViewModelClosesItWithoutTheOffer) {
  test::AppAssembly assembly;
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));

  auto navigation = std::make_shared<EffectListPopupNavigation>(static_cast<OfferTypeId>(990041));
  navigation->Open();
  assembly.RunFrame();
  assembly.RunFrame();

  // The template's window made the list's view model, which found no such offer and closed the
  // popup while it was still opening: it is never shown.
  EXPECT_TRUE(navigation->IsCancelled());
  auto object = assembly.Host().FindObject("EffectListPopup");
  EXPECT_TRUE(!object || !object->ActiveSelf());
}

TEST(HudPopupWindowsTest, TheShippedTemplateBindsTheHeroSelectionToTheOpenedNavigation) {
  test::AppAssembly assembly;
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));

  auto navigation = std::make_shared<HeroSelectPopupNavigation>();
  navigation->Open();
  assembly.RunFrame();
  ASSERT_TRUE(navigation->IsOpened());

  auto object = assembly.Host().FindObject("CharacterSelectPopup");
  ASSERT_TRUE(object);
  auto window = object->GetComponent<HeroSelectPopup>();
  ASSERT_TRUE(window && window->DataContext());
  auto* viewModel = dynamic_cast<HeroSelectViewModel*>(window->DataContext()->ViewModel());
  ASSERT_NE(viewModel, nullptr);
  EXPECT_TRUE(viewModel->Enabled());
  EXPECT_TRUE(object->ActiveSelf());

  viewModel->Close();
  assembly.RunFrame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_FALSE(object->ActiveSelf());
}

}  // namespace
}  // namespace game
