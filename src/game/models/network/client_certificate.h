#pragma once

// One trusted server certificate, matched by issuer, subject and SHA-1 thumbprint, and the
// process-wide list of them that the certificate checks of both HTTP stacks consult. The list
// comes from TrustedCertificatesSettings; it is empty until set.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "game/models/network/x509_certificate.h"

namespace game {

class ClientCertificate {
 public:
  ClientCertificate(std::string issuer, std::string subject, base::DateTime dateTo,
                    std::vector<std::uint8_t> certificateHash);

  const std::string& Issuer() const noexcept { return _issuer; }
  const std::string& Subject() const noexcept { return _subject; }
  // The certificate's expiry, for the expiry warning only: it takes no part in Check.
  const base::DateTime& DateTo() const noexcept { return _dateTo; }
  const std::vector<std::uint8_t>& CertificateHash() const noexcept { return _certificateHash; }

  // Issuer and subject equal ignoring case, the same thumbprint, and, when a host is given, the
  // certificate's DNS name valid for it.
  bool Check(std::string_view dnsSafeHost, const X509Certificate& certificate) const;

  // A name beginning with "*." matches by the wildcard rule, any other equals ignoring case.
  static bool ValidateHost(std::string_view requestHost, std::string_view commonName);
  // Equal ignoring case, or the host has as many labels as the name or one more and the name's
  // labels match the host's from the right: "b.c" (of "*.b.c") matches b.c and a.b.c, not x.a.b.c.
  static bool ValidateHostWildcard(std::string_view requestHost, std::string_view commonName);
  static bool ValidateHostWildcard(const std::vector<std::string>& requestHostParts,
                                   const std::vector<std::string>& commonNameParts);
  static bool CompareArrays(std::span<const std::uint8_t> a, std::size_t aLength,
                            std::span<const std::uint8_t> b, std::size_t bLength);

  // The process-wide list; any thread.
  static std::shared_ptr<const std::vector<ClientCertificate>> BuiltIn();
  static void SetBuiltIn(std::vector<ClientCertificate> certificates);
  // Whether some entry of the list passes Check for the host with this DER certificate; false
  // for data that is no certificate.
  static bool IsTrusted(std::string_view dnsSafeHost,
                        std::span<const std::uint8_t> certificateData);

 private:
  std::string _issuer;
  std::string _subject;
  base::DateTime _dateTo;
  std::vector<std::uint8_t> _certificateHash;
};

// The trusted server certificates, a client setting. By default the list is empty: no server
// certificate is trusted beyond the platform's validation.
struct TrustedCertificatesSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "TrustedCertificatesSettings";

  std::vector<ClientCertificate> Certificates;
};

}  // namespace game
