#pragma once

// Lets the system HTTP client trust, besides what passes the platform's validation, the server
// certificates of TrustedCertificatesSettings (ClientCertificate's process-wide list).

#include <optional>
#include <string>

#include "core/app/service.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/network/x509_certificate.h"

namespace game {

class HttpsHandler final : public core::Service {
 public:
  HttpsHandler() = default;

  // "SSL certificate will expire at " and the earliest expiry of the list (MM/dd/yyyy), when it
  // comes before three months from now; none otherwise. A developer check.
  static std::optional<std::string> GetExpiringCertificates();
  // The certificate as the code of one list entry. A developer tool.
  static std::string GenerateCertificateCode(const X509Certificate& certificate);

  // The hook the handler installs: whether a certificate that failed the platform's validation
  // is in the list for the host.
  static bool ValidateServerCertificate(const std::string& host,
                                        std::span<const std::uint8_t> certificate);

 protected:
  void GetServices(core::Services& services) override;
  // Takes the list from the client settings (empty without the record) and installs the hook,
  // replacing the one installed before; it is never removed.
  base::Task OnInitialize() override;

 private:
  core::Dep<core::ClientSettingsService> _clientSettings;
};

}  // namespace game
