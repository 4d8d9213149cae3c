#pragma once

// The server's billing section of the game settings: the billing server's addresses per store.

#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"

namespace game {

// The full addresses of a store's two billing calls.
struct ClientPaymentSettings {
  std::optional<std::string> StartUrl;
  std::optional<std::string> ProcessUrl;

  JSON_RECORD(ClientPaymentSettings, JF(StartUrl, "s"), JF(ProcessUrl, "p"));
};

struct BillingSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "BillingSettings";

  std::optional<ClientPaymentSettings> Google;
  std::optional<ClientPaymentSettings> Apple;
  // The development host without a store.
  std::optional<ClientPaymentSettings> Editor;

  JSON_RECORD_DECL(BillingSettings, JF(Google, "g"), JF(Apple, "a"), JF(Editor, "e"));
};

}  // namespace game
