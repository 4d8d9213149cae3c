#pragma once

// The engine request's certificate check: accepts only certificates of ClientCertificate's list
// for the request's host, in place of the platform's validation.

#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/web_request.h"

namespace game {

class EngineCertificateHandler final : public platform::engine::CertificateHandler {
 public:
  // The URL's host is kept; an address that is not http or https with a host is
  // base::ArgumentException.
  explicit EngineCertificateHandler(std::string_view url);

  // Runs on the thread driving the HTTP client's transfer (its IO thread or a sender).
  bool ValidateCertificate(std::span<const std::uint8_t> certificateData) override;

  const std::string& Host() const noexcept { return _host; }

 private:
  const std::string _host;
};

}  // namespace game
