#pragma once

// In-game notifications of rewarded videos: a video's reward was given, and the free effects of
// an advertisement were applied.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class VideoRewardedNotification final : public IGameNotification {};

class EffectAdvertisementAppliedNotification final : public IGameNotification {};

}  // namespace game
