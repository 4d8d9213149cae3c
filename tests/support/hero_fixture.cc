/*
 * Fills the records behind the player from short JSON texts: the hero, the notification setting
 * and the level table. The constructor body runs once all members exist, so `user` already wraps
 * `data` when its records are set.
 */
#include "support/hero_fixture.h"

#include <memory>
#include <string>

#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

HeroFixture::HeroFixture() {
  model->player = user;
  data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
      R"({"n":"Hero","lv":1,"b":{"hp":50},"sa":50,"th":50,"cu":10})");
  // The player's in-game notifications are on.
  data->GameSettingsData = json::FromJsonStr<std::shared_ptr<UserGameSettingsData>>(R"({"i":1})");
  // kHeroLevels is itself a whole JSON object and becomes the value of "h".
  SetStatic(std::string(R"({"h":)") + kHeroLevels + "}");
}

// Runs before the slots and module services are destroyed, so they still exist while the player is
// disposed.
HeroFixture::~HeroFixture() { user->Dispose(); }

void HeroFixture::SetStatic(const std::string& json) {
  staticData->Set(test::ReadStaticData(json));
}

void HeroFixture::SetHeroSettings(bool hungerRestoreFix) {
  auto hero = std::make_shared<HeroSettings>();
  hero->HungerRestoreFixEnabled = hungerRestoreFix;
  settings->Put(hero);
}

}  // namespace game::test
