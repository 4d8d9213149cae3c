#pragma once

// The marker of an in-game notification: a record that model code drops into the player's
// notification queue and the notification screens take out and show. Each kind belongs to the
// module that raises it. The marker is declared beside the service that queues it.

#include "game/models/common/game_notification_service.h"
