#pragma once

// The account choice of the Facebook and Apple rows: an outside identity turned out to be bound
// to another game account (`boundUserId`), so the relogin popup offers to restart into it, with
// that account's cached note, asked of the server once when the cache lacks it. Without a current
// cluster, or without a device user with primary credentials, it only logs an error
// (`errorPrefix` and the reason). `alive` is asked before a late answer opens anything. Main
// thread.

#include <cstdint>
#include <functional>
#include <string>

#include "game/models/login/explicit_login_data.h"
#include "logging/log.h"

namespace game {

void StartAccountChoice(int64_t boundUserId, const std::function<ExplicitLoginData()>& makeData,
                        logging::ILog& log, const std::string& errorPrefix,
                        std::function<bool()> alive);

}  // namespace game
