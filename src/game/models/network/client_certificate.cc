/*
 * Decides whether a server certificate matches an entry of a process-wide list. IsTrusted parses
 * the DER bytes once and asks the entries' Check in turn until one passes; Check compares issuer,
 * subject and hash before the host name, so a matching name alone is not enough. The list is an
 * immutable vector behind an atomic pointer: SetBuiltIn swaps in a whole new vector, and a caller
 * still iterating the one it loaded keeps that alive through its shared_ptr.
 */
#include "game/models/network/client_certificate.h"

#include <algorithm>
#include <utility>

#include "base/atomic_shared_ptr.h"
#include "base/exceptions.h"
#include "base/immortal.h"
#include "platform/http/http_message.h"

namespace game {

namespace {

// Null until the first SetBuiltIn. constinit rules out a dynamic initializer, so code running
// during static initialization already finds it usable.
constinit base::AtomicSharedPtr<const std::vector<ClientCertificate>> builtIn;

// Empty labels are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty label.
// For the last label dot is npos, and npos - start is still at least what is left, so substr takes
// the rest.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const auto dot = text.find('.', start);
    parts.emplace_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

ClientCertificate::ClientCertificate(std::string issuer, std::string subject, base::DateTime dateTo,
                                     std::vector<std::uint8_t> certificateHash)
    : _issuer(std::move(issuer)),
      _subject(std::move(subject)),
      _dateTo(dateTo),
      _certificateHash(std::move(certificateHash)) {}

bool ClientCertificate::Check(std::string_view dnsSafeHost,
                              const X509Certificate& certificate) const {
  if (!platform::http::EqualsIgnoreCase(certificate.Issuer, _issuer)) return false;
  if (!platform::http::EqualsIgnoreCase(certificate.Subject, _subject)) return false;
  if (!CompareArrays(certificate.CertHash, certificate.CertHash.size(), _certificateHash,
                     _certificateHash.size())) {
    return false;
  }
  if (dnsSafeHost.empty()) return true;
  return ValidateHost(dnsSafeHost, certificate.DnsName);
}

bool ClientCertificate::ValidateHost(std::string_view requestHost, std::string_view commonName) {
  if (commonName.starts_with("*.")) {
    return ValidateHostWildcard(requestHost, commonName.substr(2));
  }
  return platform::http::EqualsIgnoreCase(requestHost, commonName);
}

bool ClientCertificate::ValidateHostWildcard(std::string_view requestHost,
                                             std::string_view commonName) {
  if (requestHost.empty() || commonName.empty()) return false;
  if (platform::http::EqualsIgnoreCase(requestHost, commonName)) return true;
  return ValidateHostWildcard(Split(requestHost), Split(commonName));
}

bool ClientCertificate::ValidateHostWildcard(const std::vector<std::string>& requestHostParts,
                                             const std::vector<std::string>& commonNameParts) {
  const std::size_t hostCount = requestHostParts.size();
  const std::size_t nameCount = commonNameParts.size();
  // This test also keeps the subtraction below from wrapping: hostCount is at least nameCount, and
  // i goes no further than nameCount.
  if (hostCount != nameCount && hostCount != nameCount + 1) return false;
  // For a.b.c against b.c, i = 1 compares c and i = 2 compares b; the extra label a is never
  // looked at, which is what the "*" stands for.
  for (std::size_t i = 1; i <= nameCount; ++i) {
    if (!platform::http::EqualsIgnoreCase(requestHostParts[hostCount - i],
                                          commonNameParts[nameCount - i])) {
      return false;
    }
  }
  return true;
}

bool ClientCertificate::CompareArrays(std::span<const std::uint8_t> a, std::size_t aLength,
                                      std::span<const std::uint8_t> b, std::size_t bLength) {
  // The lengths are held against the spans first, because the iterator arithmetic below would
  // otherwise run past their ends.
  if (aLength != bLength || aLength > a.size() || bLength > b.size()) return false;
  return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(aLength), b.begin());
}

std::shared_ptr<const std::vector<ClientCertificate>> ClientCertificate::BuiltIn() {
  auto list = builtIn.load();
  if (!list) {
    // Never destroyed: the certificate hook may run on the client's thread during exit.
    static base::NoDestructor<std::shared_ptr<const std::vector<ClientCertificate>>> empty(
        std::make_shared<const std::vector<ClientCertificate>>());
    // Callers may dereference the result without a null check, as IsTrusted does.
    return empty.Get();
  }
  return list;
}

void ClientCertificate::SetBuiltIn(std::vector<ClientCertificate> certificates) {
  builtIn.store(std::make_shared<const std::vector<ClientCertificate>>(std::move(certificates)));
}

bool ClientCertificate::IsTrusted(std::string_view dnsSafeHost,
                                  std::span<const std::uint8_t> certificateData) {
  const auto list = BuiltIn();
  if (list->empty()) return false;
  X509Certificate certificate;
  try {
    certificate = X509Certificate::FromDer(certificateData);
  } catch (const base::ArgumentException&) {
    // Only the parser's ArgumentException means "no match"; any other exception goes on to the
    // caller.
    return false;
  }
  return std::any_of(list->begin(), list->end(), [&](const ClientCertificate& entry) {
    return entry.Check(dnsSafeHost, certificate);
  });
}

}  // namespace game
