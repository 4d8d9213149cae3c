/*
 * Decides which billing addresses a command may use and gives the command templates access to the
 * network command factory.
 */
#include "game/models/payments/billing_logic_cmds.h"

#include <string_view>

#include "core/models/settings/client_settings_service.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/network_cmd_factory.h"

namespace game {

namespace {

bool BillingUrlStartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "http://host[:port][/...]" with a loopback host.
bool IsLoopbackBillingHttp(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (!BillingUrlStartsWith(url, kScheme)) return false;
  std::string_view rest = url.substr(kScheme.size());
  return GameServerUrl::IsLoopbackAddress(rest.substr(0, rest.find('/')));
}

bool InsecureBillingAllowed() {
  auto connection =
      core::PullRequired<core::ClientSettingsService>()->Get<GameServerConnectionSettings>();
  // A missing settings record counts as not allowed.
  return connection && connection->AllowInsecureGameServers;
}

}  // namespace

std::string CheckedBillingUrl(const std::optional<std::string>& url) {
  if (!url || url->empty()) throw base::ArgumentNullException("url");
  if (BillingUrlStartsWith(*url, "https://")) return *url;
  // The loopback test comes first, so the client settings service is pulled only for a loopback
  // http address; https addresses never need it.
  if (IsLoopbackBillingHttp(*url) && InsecureBillingAllowed()) return *url;
  throw base::ArgumentException("Billing address must be https", "url");
}

core::Dep<INetworkCmdFactory> PullBillingNetworkCmdFactory() {
  return core::PullRequired<INetworkCmdFactory>();
}

const INetworkCmdFactory& BillingNetworkCmdFactoryOf(const core::Dep<INetworkCmdFactory>& factory) {
  return *factory;
}

}  // namespace game
