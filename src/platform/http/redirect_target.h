#pragma once

// Where a redirect leads: the absolute address of a "Location" value, relative ones resolved
// against the address of the reply that carries it, as libcurl resolves them when it follows.

#include <optional>
#include <string>
#include <string_view>

namespace platform::http {

// None when either address cannot be parsed.
std::optional<std::string> RedirectTarget(std::string_view replyUrl, std::string_view location);

}  // namespace platform::http
