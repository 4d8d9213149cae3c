#pragma once

// The server's sign-in switches (section "k" of the game settings).

#include <string_view>

#include "json/record.h"

namespace game {

struct SignInSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SignInSettings";

  // The loading sequence asks a new player before it downloads the required bundles.
  bool AskLoadBundles = false;

  JSON_RECORD_DECL(SignInSettings, JF(AskLoadBundles, "a"));
};

}  // namespace game
