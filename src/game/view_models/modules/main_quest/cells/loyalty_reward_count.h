#pragma once

// The loyalty rewards waiting for the player, as the main quest window's loyalty tab and the HUD's
// quests button count them: with the weekly program on, the current week's counted days less its
// claimed steps; else, with the paid program on, its met steps less its taken ones; else 0. Not
// clamped: claims the server counted beyond the days give a negative count.

#include <cstdint>

namespace game {

class IGameplayModelReadonly;
class IStaticDataService;

int32_t LoyaltyRewardCount(const IGameplayModelReadonly& model, const IStaticDataService& statics);

}  // namespace game
