// The game's popup windows opened by name through the assembled client's popup service: the
// template names the window component by its type, and the component binds the view model it
// makes to the opened navigation.

#include <gtest/gtest.h>

#include <memory>

#include "game/view_models/modules/map/navigation/location_popup_navigation.h"
#include "game/view_models/modules/popups/alliance_info_edit_popup_view_model.h"
#include "game/view_models/modules/popups/navigation/alliance_info_edit_popup_navigation.h"
#include "game/views/modules/map/popups/location_popup.h"
#include "game/views/modules/popups/alliance_info_edit_popup.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/template_reader.h"
#include "support/app_assembly.h"

namespace game {
namespace {

// The "type" of the second component is the name by which the window class is found, so the string
// must keep matching the class asked for with GetComponent below. The root starts inactive, which
// makes the later ActiveSelf check prove that opening switched the window on.
constexpr const char* kAllianceInfoEditTemplate = R"({
  "name": "AllianceInfoEditPopup",
  "active": false,
  "components": [{"type": "Canvas"}, {"type": "AllianceInfoEditPopup"}]
})";

TEST(PopupWindowsTest, TheAllianceInfoEditWindowBindsItsViewModelToTheOpenedNavigation) {
  test::AppAssembly assembly;
  // The template comes from the string above through a builder added under the popup's resource
  // path, so the test needs no resource file for it. The builder has to be in place before the
  // navigation is opened.
  platform::engine::Resources::AddTemplateBuilder("Prefabs/Popups/AllianceInfoEditPopup", [] {
    return platform::engine::ReadTemplate(kAllianceInfoEditTemplate, "AllianceInfoEditPopup.json");
  });
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));

  // The navigation's values are expected to arrive unchanged in the view model: the text comes
  // back as Description and 12 as MinLevel.
  auto navigation = std::make_shared<AllianceInfoEditPopupNavigation>("Wolves of the north", 1, 12);
  navigation->Open();
  assembly.RunFrame();
  // A fatal check, because the object and window looked up below exist only if this one frame was
  // enough to open the popup.
  ASSERT_TRUE(navigation->IsOpened());

  auto object = assembly.Host().FindObject("AllianceInfoEditPopup");
  ASSERT_TRUE(object);
  auto window = object->GetComponent<AllianceInfoEditPopup>();
  ASSERT_TRUE(window && window->DataContext());
  // The cast yields null for a view model of another type, so the check after it also proves which
  // class the window created.
  auto* viewModel =
      dynamic_cast<AllianceInfoEditPopupViewModel*>(window->DataContext()->ViewModel());
  ASSERT_NE(viewModel, nullptr);
  EXPECT_EQ(viewModel->Description.Value(), "Wolves of the north");
  EXPECT_EQ(viewModel->MinLevel.Value(), 12);
  EXPECT_TRUE(viewModel->IsStatusOpen.Value());
  EXPECT_TRUE(object->ActiveSelf());

  navigation->Close();
  assembly.RunFrame();
  EXPECT_TRUE(navigation->IsClosed());
  // Closing hides the window by making its object inactive; the shared pointer taken above is what
  // lets the flag be read afterwards.
  EXPECT_FALSE(object->ActiveSelf());
}

constexpr const char* kLocationPopupTemplate = R"({
  "name": "LocationPopup",
  "active": false,
  "components": [{"type": "Canvas"}, {"type": "LocationPopup"}]
})";

TEST(PopupWindowsTest, TheLocationPopupWindowBindsItsViewModelToTheOpenedNavigation) {
  test::AppAssembly assembly;
  platform::engine::Resources::AddTemplateBuilder("Prefabs/Popups/LocationPopup", [] {
    return platform::engine::ReadTemplate(kLocationPopupTemplate, "LocationPopup.json");
  });
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));

  auto navigation = std::make_shared<LocationPopupNavigation>(Vec2Int(3, 4));
  navigation->Open();
  assembly.RunFrame();
  ASSERT_TRUE(navigation->IsOpened());
  auto object = assembly.Host().FindObject("LocationPopup");
  ASSERT_TRUE(object);
  auto window = object->GetComponent<LocationPopup>();
  ASSERT_TRUE(window && window->DataContext());
  // Here the type of the bound view model is the whole check; the cell (3, 4) serves to build the
  // navigation and is not read back.
  EXPECT_NE(dynamic_cast<LocationPopupViewModel*>(window->DataContext()->ViewModel()), nullptr);

  navigation->Close();
  assembly.RunFrame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_FALSE(object->ActiveSelf());
}

}  // namespace
}  // namespace game
