/*
 * Signs in through the base fixture, then walks the objects of the player's current scene once and
 * keeps what the window tests need from it. The three ids stay 0 when the scene has no matching
 * object; only the player's place is required by an assertion.
 */
#pragma once

// The crafting windows' end-to-end fixture: the signed-in windows fixture with the player's place
// and the ids of the home sector's carpenter's bench, recycler and trader.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {

inline constexpr auto kCraftingWindowsBench = static_cast<SceneObjectTypeId>(50001);

class CraftingWindowsFixture : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    SignedInWindowsFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before the player is read.
    if (HasFatalFailure()) return;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      const auto statics = core::PullRequired<IStaticDataService>()->Data();
      for (const auto& [id, object] : *scene->Objects()) {
        if (!object) continue;
        // Cloned, so the fixture's place is an object apart from the one the model holds.
        if (object->IsPlayer() && object->Place) place = object->Place->Clone();
        // A later match overwrites an earlier one: with two benches in the scene, the last one
        // visited is kept.
        if (object->TypeId == kCraftingWindowsBench) bench = id;
        const auto type = statics->UserScene->Object(object->TypeId);
        // An object whose type is absent from the static data yields null here and is passed over.
        if (type && type->IsRecycler()) recycler = id;
        if (type && type->IsTrader()) trader = id;
      }
    });
    ASSERT_TRUE(place);
  }

  std::shared_ptr<SceneObjectPlace> place;
  int32_t bench = 0;
  int32_t recycler = 0;
  int32_t trader = 0;
};

}  // namespace game::test
