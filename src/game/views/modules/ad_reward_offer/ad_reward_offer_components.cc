/*
 * Puts the rewarded-video windows into the caller's registry, one call per type; two of the three
 * types share a header.
 */
#include "game/views/modules/ad_reward_offer/ad_reward_offer_components.h"

#include "game/views/modules/ad_reward_offer/ad_premium_popup.h"
#include "game/views/modules/ad_reward_offer/ad_reward_popup.h"

namespace game {

void RegisterAdRewardOfferComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AdRewardPopup>();
  registry.Register<AdPremiumPopup>();
  registry.Register<AdPremiumEffectsPopup>();
}

}  // namespace game
