#pragma once

// The local social-login layers, which stand in on Linux for the phone's SDKs: the Facebook SDK
// of the plugin component, the games service behind the social platform and the Sign in with
// Apple component, over the data folder's local identities, answering on the process's pool.

#include <filesystem>

#include "game/apps/engine_backend.h"

namespace game {

void UseLocalSocialLogins(const std::filesystem::path& dataFolder, EngineBackend::Refs& refs);

}  // namespace game
