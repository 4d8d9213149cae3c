#pragma once

// The crafting windows' end-to-end fixture: the assembled client signed in to the stand-in, with
// the player's place and the ids of the home sector's carpenter's bench, recycler and trader; a
// window opened by its navigation is waited for, its view model taken from its window component,
// its member lines read and its closing through the view model checked.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/views/member_printer.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "platform/engine/game_object.h"
#include "support/app_assembly.h"
#include "support/signed_in_assembly.h"

namespace game::test {

inline constexpr auto kCraftingWindowsBench = static_cast<SceneObjectTypeId>(50001);

class CraftingWindowsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      const auto statics = core::PullRequired<IStaticDataService>()->Data();
      for (const auto& [id, object] : *scene->Objects()) {
        if (!object) continue;
        if (object->IsPlayer() && object->Place) place = object->Place->Clone();
        if (object->TypeId == kCraftingWindowsBench) bench = id;
        const auto type = statics->UserScene->Object(object->TypeId);
        if (type && type->IsRecycler()) recycler = id;
        if (type && type->IsTrader()) trader = id;
      }
    });
    ASSERT_TRUE(place);
  }

  // The window's object once it is shown; null when it was not within the bound.
  std::shared_ptr<platform::engine::GameObject> Shown(const std::string& name) {
    std::shared_ptr<platform::engine::GameObject> object;
    run.RunFramesUntil([&] {
      object = run.assembly->Host().FindObject(name);
      return object && object->ActiveSelf();
    });
    return object && object->ActiveSelf() ? object : nullptr;
  }

  // The view model the window of type TWindow made; null without one of type TViewModel.
  template <class TWindow, class TViewModel>
  static TViewModel* ViewModelOf(const platform::engine::GameObject& object) {
    const auto window = object.GetComponent<TWindow>();
    if (!window || !window->DataContext()) return nullptr;
    return dynamic_cast<TViewModel*>(window->DataContext()->ViewModel());
  }

  static std::string Dump(const platform::engine::GameObject& object) {
    const auto printer = object.GetComponent<core::MemberPrinter>();
    return printer ? printer->ScreenTextLine() : std::string();
  }

  // Opens the navigation and waits for its window: the shown object and the view model its
  // window component made, which holds the navigation; a null view model (and a failure)
  // otherwise.
  template <class TWindow, class TViewModel, class TNavigation>
  std::pair<std::shared_ptr<platform::engine::GameObject>, TViewModel*> Opened(
      const std::shared_ptr<TNavigation>& navigation, const std::string& name) {
    navigation->Open();
    auto object = Shown(name);
    TViewModel* form = object ? ViewModelOf<TWindow, TViewModel>(*object) : nullptr;
    EXPECT_NE(form, nullptr) << name;
    if (form) {
      EXPECT_EQ(form->Navigation(), navigation) << name;
    }
    return {object, form};
  }

  // The window's view model closes it: the object is hidden and the navigation ends.
  template <class TViewModel>
  void CloseThrough(TViewModel& form, const platform::engine::GameObject& object) {
    const auto navigation = form.Navigation();
    form.Close();
    EXPECT_TRUE(run.RunFramesUntil([&] { return !object.ActiveSelf(); }));
    EXPECT_TRUE(navigation->IsClosed());
  }

  SignedInAssembly run;
  std::shared_ptr<SceneObjectPlace> place;
  int32_t bench = 0;
  int32_t recycler = 0;
  int32_t trader = 0;
};

}  // namespace game::test
