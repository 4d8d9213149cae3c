// The account and language popups opened by name through the assembled client's popup service:
// each template names its window component by type, and the component binds the view model it
// makes to the opened navigation until the navigation closes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/login/explicit_login_data.h"
#include "game/view_models/modules/account_links/navigation/relogin_popup_navigation.h"
#include "game/view_models/modules/account_links/navigation/velmora_sign_in_popup_navigation.h"
#include "game/view_models/modules/account_links/navigation/velmora_sign_up_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "game/views/modules/account_links/relogin_popup.h"
#include "game/views/modules/account_links/velmora_sign_in_popup.h"
#include "game/views/modules/account_links/velmora_sign_up_popup.h"
#include "game/views/modules/popups/language_popup.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/template_reader.h"
#include "support/app_assembly.h"

namespace game {
namespace {

// The name serves both as the object's name and as the component type, so for LanguagePopup the
// object and its window component are both called LanguagePopup. The object starts inactive, so
// that seeing it active later proves that the opening showed it. The name goes into the text
// unescaped and must hold no quotes or backslashes.
std::string WindowTemplate(const std::string& name) {
  return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "Canvas"}, )" +
         R"({"type": ")" + name + R"("}]})";
}

// Opens `navigation`, checks that the window named `name` shows with a TWindow bound to a
// TViewModel, and closes it again.
template <class TWindow, class TViewModel, class TNavigation>
void ExpectTheWindowBindsItsViewModel(test::AppAssembly& assembly, const std::string& name,
                                      const std::shared_ptr<TNavigation>& navigation) {
  SCOPED_TRACE(name);
  navigation->Open();
  // The window is looked up only after a frame has run, and the closing below gets a frame as well
  // before its effect is checked.
  assembly.RunFrame();
  // A failed ASSERT leaves just this helper, so the test goes on to the next popup.
  ASSERT_TRUE(navigation->IsOpened());
  auto object = assembly.Host().FindObject(name);
  ASSERT_TRUE(object);
  auto window = object->template GetComponent<TWindow>();
  ASSERT_TRUE(window && window->DataContext());
  // The context hands out the base interface; the cast gives null if the window made another type
  // of view model.
  EXPECT_NE(dynamic_cast<TViewModel*>(window->DataContext()->ViewModel()), nullptr);
  EXPECT_TRUE(object->ActiveSelf());
  navigation->Close();
  assembly.RunFrame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_FALSE(object->ActiveSelf());
}

TEST(AccountWindowsTest, EachPopupBindsItsViewModelWhileItsNavigationIsOpen) {
  test::AppAssembly assembly;
  for (const char* name :
       {"VelmoraSignInPopup", "VelmoraSignUpPopup", "ReloginPopup", "LanguagePopup"}) {
    // Registered before the start. The builder may run after this loop turn has ended, so it holds
    // its own copy of the name as a string.
    platform::engine::Resources::AddTemplateBuilder(
        std::string("Prefabs/Popups/") + name, [name = std::string(name)] {
          return platform::engine::ReadTemplate(WindowTemplate(name), name + ".json");
        });
  }
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));
  ExpectTheWindowBindsItsViewModel<VelmoraSignInPopup, VelmoraSignInPopupViewModel>(
      assembly, "VelmoraSignInPopup", std::make_shared<VelmoraSignInPopupNavigation>());
  ExpectTheWindowBindsItsViewModel<VelmoraSignUpPopup, VelmoraSignUpPopupViewModel>(
      assembly, "VelmoraSignUpPopup", std::make_shared<VelmoraSignUpPopupNavigation>());
  // The relogin navigation is made with data, default login data and a named note, and shares the
  // note with the test.
  auto note = std::make_shared<UserNote>();
  note->Name = "Bound hero";
  ExpectTheWindowBindsItsViewModel<ReloginPopup, ReloginPopupViewModel>(
      assembly, "ReloginPopup",
      std::make_shared<ReloginPopupNavigation>(ExplicitLoginData{}, note));
  ExpectTheWindowBindsItsViewModel<LanguagePopup, LanguagePopupViewModel>(
      assembly, "LanguagePopup", std::make_shared<LanguagePopupNavigation>("en-US"));
}

}  // namespace
}  // namespace game
