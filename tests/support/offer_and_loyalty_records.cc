/*
 * Turns a test's JSON text into shared offer and loyalty records through the JSON library; the
 * record headers are included here because json::FromJsonStr needs the complete types, while
 * callers get by with the header's forward declarations.
 */
#include "support/offer_and_loyalty_records.h"

#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "json/json_main.h"

namespace game::test {

std::shared_ptr<OfferType> ReadOfferType(std::string_view json) {
  return json::FromJsonStr<std::shared_ptr<OfferType>>(json);
}

std::shared_ptr<LoyaltyProgramType> ReadLoyaltyProgramType(std::string_view json) {
  return json::FromJsonStr<std::shared_ptr<LoyaltyProgramType>>(json);
}

std::shared_ptr<LoyaltyProgram> ReadLoyaltyProgram(std::string_view json) {
  return json::FromJsonStr<std::shared_ptr<LoyaltyProgram>>(json);
}

}  // namespace game::test
