#pragma once

// The player's game settings as the local server keeps them (the section "gs": the locale and
// the switches) and the two methods that change them: "Settings.SetSettings" takes the switches
// sent, "SetUserLocale" a locale among the served languages.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"

namespace local_server {

struct PlayerState;
struct RawJson;

// The languages the game settings serve ("l"."s"), in their order.
inline constexpr std::array<std::string_view, 2> kServedLocales = {"en-US", "de-DE"};

struct GameSettingsRecord {
  std::optional<std::string> Locale;
  std::optional<bool> Sound;
  std::optional<bool> Music;
  std::optional<bool> Blood;
  std::optional<bool> PushNotifications;
  std::optional<bool> InGameNotifications;
  JSON_RECORD(GameSettingsRecord, JF(Locale, "c"), JF(Sound, "s"), JF(Music, "m"), JF(Blood, "b"),
              JF(PushNotifications, "p"), JF(InGameNotifications, "i"));
};

bool IsSettingsCommand(std::string_view serverMethod);
// Applies "Settings.SetSettings" (each switch sent replaces the kept one, the others stay) or
// "SetUserLocale" (a locale that is not served is a RuleFault, the kept one stays). Both are
// plain game requests: `input` is the request's body, and the reply is empty.
void ApplySettingsCommand(PlayerState& state, std::string_view serverMethod, const RawJson& input);

}  // namespace local_server
