/*
 * Changes the player's game settings, which PlayerState holds as JSON text rather than as a
 * record. ApplySettingsCommand parses the kept text, applies one of the two requests to that copy
 * and writes the whole record back as its last step, so a refused request leaves the kept text as
 * it was.
 */
#include "apps/local_server/settings_rules.h"

#include <algorithm>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int32_t kSettingsUnknownCode = 0;

GameSettingsRecord KeptSettings(const PlayerState& state) {
  return ReadRuleInput<GameSettingsRecord>(state.GameSettings);
}

// Overwrites the whole section: `settings` must start from KeptSettings, or the fields a request
// doesn't mention would be lost.
void Keep(PlayerState& state, const GameSettingsRecord& settings) {
  state.GameSettings.Text = json::ToJsonStr(settings);
}

// Each switch sent replaces the kept one.
void TakeSwitch(std::optional<bool>& kept, const std::optional<bool>& sent) {
  if (sent) kept = sent;
}

}  // namespace

bool IsSettingsCommand(std::string_view serverMethod) {
  return serverMethod == "Settings.SetSettings" || serverMethod == "SetUserLocale";
}

void ApplySettingsCommand(PlayerState& state, std::string_view serverMethod, const RawJson& input) {
  GameSettingsRecord settings = KeptSettings(state);
  if (serverMethod == "Settings.SetSettings") {
    const auto sent = ReadRuleInput<GameSettingsRecord>(input);
    TakeSwitch(settings.Sound, sent.Sound);
    TakeSwitch(settings.Music, sent.Music);
    TakeSwitch(settings.Blood, sent.Blood);
    TakeSwitch(settings.PushNotifications, sent.PushNotifications);
    TakeSwitch(settings.InGameNotifications, sent.InGameNotifications);
    Keep(state, settings);
    return;
  }
  if (serverMethod == "SetUserLocale") {
    std::optional<std::string> locale;
    try {
      // An empty body is parsed as JSON null, so a missing locale is refused below like an
      // unserved one. The match there is exact: "en-us" is refused.
      locale = json::FromJsonStr<std::string>(input.Text.empty() ? "null" : input.Text);
    } catch (const std::exception& e) {
      throw RuleFault(kSettingsUnknownCode, std::string("Invalid input: ") + e.what());
    }
    if (!locale ||
        std::find(kServedLocales.begin(), kServedLocales.end(), *locale) == kServedLocales.end()) {
      throw RuleFault(kSettingsUnknownCode, "Locale is not supported.");
    }
    settings.Locale = *locale;
    Keep(state, settings);
    return;
  }
  throw RuleFault(kSettingsUnknownCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
