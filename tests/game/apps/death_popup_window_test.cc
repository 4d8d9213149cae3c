// The death popup opened by name through the assembled client's popup service: the shipped
// template carries the window component, which binds the popup's view model to the navigation.

#include <gtest/gtest.h>

#include <memory>

#include "game/view_models/modules/death_menu/death_popup_navigation.h"
#include "game/view_models/modules/death_menu/death_popup_view_model.h"
#include "game/views/modules/death_menu/death_popup.h"
#include "platform/engine/game_object.h"
#include "support/app_assembly.h"

namespace game {
namespace {

TEST(DeathPopupWindowTest, TheShippedTemplateBindsTheDeathPopupToTheOpenedNavigation) {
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

}  // namespace
}  // namespace game
