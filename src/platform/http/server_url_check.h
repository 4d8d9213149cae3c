#pragma once

// Which service addresses a client may be pointed at: https anywhere, plain http only to the
// loopback host.

#include <string>
#include <string_view>

namespace platform::http {

// "127.0.0.1", "localhost" or "[::1]", with or without ":port".
bool IsLoopbackAddress(std::string_view address);

// https, or http to the loopback host only (127.0.0.1, ::1, localhost); no CR, LF or space.
// Answers the reason when the address is refused, empty when it is fine.
std::string CheckServerUrl(std::string_view url);

}  // namespace platform::http
