/*
 * Looks up client texts for the sign-in fixtures through the loaded static data's localization
 * table.
 */
#include "support/sign_in_fixture_texts.h"

#include <string>

#include "game/models/gameplay/static_data.h"

namespace game::test {

std::string ClientText(const StaticData& data, const std::string& key) {
  return data.ClientLocalization->operator[](key);
}

}  // namespace game::test
