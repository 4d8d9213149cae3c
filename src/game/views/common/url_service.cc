/*
 * Decides whether an address may leave the game and passes accepted ones to the engine. OpenUrl
 * asks IsAllowed, which tries the web address check first and the store links second, so the build
 * configuration is read only for addresses that are not web pages. A refused address ends in a
 * logged warning and no engine call.
 */
#include "game/views/common/url_service.h"

#include <cctype>
#include <cstddef>

#include "game/views/common/configs.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"

namespace game {
namespace {

logging::ILog& UrlServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("UrlService");
  return log;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// http(s)://host[...]: a host before the first '/', '?' or '#', no control character and no
// space anywhere (they could smuggle a second argument or header into the system's opener).
bool IsWebAddress(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  const std::size_t end = url.find_first_of("/?#", rest);
  const std::string_view authority =
      url.substr(rest, end == std::string_view::npos ? url.npos : end - rest);
  const std::size_t at = authority.rfind('@');
  const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host.front() != ':';
}

bool IsStoreLink(std::string_view url) {
  if (url == UrlService::kPlayGamesStoreLink) return true;
  auto configs = Configs::Instance();
  if (!configs) return false;
  const BuildConfig& build = configs->BuildConfig;
  // The empty checks matter: without them an empty `url` would equal a store address that is not
  // configured and be allowed.
  return (!build.UpdateUrlAndroid.empty() && url == build.UpdateUrlAndroid) ||
         (!build.UpdateUrlIos.empty() && url == build.UpdateUrlIos);
}

}  // namespace

bool UrlService::IsAllowed(std::string_view url) { return IsWebAddress(url) || IsStoreLink(url); }

void UrlService::OpenUrl(const std::string& url) {
  if (!IsAllowed(url)) {
    UrlServiceLog().Warn("Address refused: not a web address or a known store link");
    return;
  }
  platform::engine::Application::OpenUrl(url);
}

}  // namespace game
