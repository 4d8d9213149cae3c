#pragma once

// Opens addresses through the engine. The addresses come from servers, localised texts and the
// build configuration, so only web pages and the known store links are handed on: an http or
// https address with a host and no control characters or spaces, the build's store pages, and
// the store link of the games companion app. Anything else is refused with a warning that does
// not repeat the address. Main thread.

#include <string>
#include <string_view>

#include "core/app/service.h"
#include "game/view_models/common/url_service.h"

namespace game {

class UrlService final : public core::Service, public IUrlService {
 public:
  // The store page of the games companion app that the social platforms row opens.
  static constexpr std::string_view kPlayGamesStoreLink =
      "market://details?id=com.google.android.play.games";

  UrlService() = default;

  void OpenUrl(const std::string& url) override;

  // Whether OpenUrl hands `url` to the engine.
  static bool IsAllowed(std::string_view url);
};

}  // namespace game
