#pragma once

// In-game notifications of the player's alliance: its info changed, an invitation was sent, and
// an invitation was withdrawn.

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class AllianceInfoChangedNotification final : public IGameNotification {};

class AllianceInvitationSentNotification final : public IGameNotification {};

class AllianceInvitationDeleteNotification final : public IGameNotification {};

}  // namespace game
