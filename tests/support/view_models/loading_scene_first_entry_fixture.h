#pragma once

// The fixture of the start-up loading screen's first entry: the loading fixture with the player
// put on the map or in a location, with a raid report or an event location, before the first
// scene is requested.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/models/login/social_platforms_service.h"
#include "support/view_models/loading_scene_first_entry_world.h"
#include "support/view_models/loading_scene_fixture.h"

namespace game::test {

class LoadingSceneFirstEntryTest : public LoadingSceneTest {
 protected:
  // Signs in (new or returning), puts the player where `world` says and loads up to the request
  // of the first scene (loading_scene_first_entry_fixture.cc).
  void LoadInto(const EntryWorld& world, bool isNewUser = false);

  // The popups shown since the last LoadInto.
  LoadingStrings Shown() const { return ShownPopups(_mark); }
  // Closes every popup left open, for the next case.
  void CloseAllPopups() {
    for (const auto& request : popups->Chain()) request->Navigation()->Close();
    Frame();
  }

  // Closes the popup of `name` on top of the chain.
  void ClosePopup(const std::string& name) {
    auto current = popups->Current();
    ASSERT_TRUE(current);
    ASSERT_EQ(current->Name(), name);
    current->Navigation()->Close();
    Frame();  // closes it; its handler's popups open on the next
    Frame();
  }

  void GiveSocialCredentials() {
    auto credentials = std::make_shared<SocialPlatformsCredentials>();
    credentials->GooglePlayGamesCredentials = GooglePlayGamesCredentials{"player", "code"};
    socialPlatforms->credentials = credentials;
  }

 private:
  size_t _mark = 0;
};

}  // namespace game::test
