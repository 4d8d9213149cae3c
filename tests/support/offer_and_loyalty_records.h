#pragma once

// Offer types, loyalty program types and the player's loyalty programs from a test's own JSON, as
// json::FromJsonStr reads them. Their readers are compiled once, in offer_and_loyalty_records.cc,
// and not in each test that builds such rows.

#include <memory>
#include <string_view>

namespace game {

struct OfferType;
struct LoyaltyProgramType;
struct LoyaltyProgram;

namespace test {

std::shared_ptr<OfferType> ReadOfferType(std::string_view json);
std::shared_ptr<LoyaltyProgramType> ReadLoyaltyProgramType(std::string_view json);
std::shared_ptr<LoyaltyProgram> ReadLoyaltyProgram(std::string_view json);

}  // namespace test
}  // namespace game
