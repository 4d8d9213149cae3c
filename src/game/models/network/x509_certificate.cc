/*
 * Decodes one DER certificate with OpenSSL and copies out its names, hash and expiry, so the
 * result holds no OpenSSL object. FromDer owns the decoded certificate while the helpers read from
 * it. Undecodable data throws, but a name or date that cannot be converted is left empty or
 * default.
 */
#include "game/models/network/x509_certificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>

#include "base/exceptions.h"

namespace game {

namespace {

struct X509Free {
  void operator()(X509* certificate) const noexcept { X509_free(certificate); }
};

std::string NameText(const X509_NAME* name) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253) < 0) return {};
  char* data = nullptr;
  // The memory belongs to the BIO and is not null-terminated, so it is copied by length before bio
  // is freed.
  const long length = BIO_get_mem_data(bio.get(), &data);
  return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

std::string Utf8Text(const ASN1_STRING* value) {
  unsigned char* text = nullptr;
  const int length = ASN1_STRING_to_UTF8(&text, value);
  if (length < 0) return {};
  std::string result(reinterpret_cast<char*>(text), static_cast<std::size_t>(length));
  // ASN1_STRING_to_UTF8 allocates the text and leaves freeing it to the caller.
  OPENSSL_free(text);
  return result;
}

std::string DnsNameOf(X509* certificate) {
  auto* names = static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
  std::string dns;
  for (int i = 0; names && i < sk_GENERAL_NAME_num(names) && dns.empty(); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
    if (name->type == GEN_DNS) dns = Utf8Text(name->d.dNSName);
  }
  // The decoded list is owned here; freeing null is allowed, which covers a certificate without
  // the extension.
  GENERAL_NAMES_free(names);
  if (!dns.empty()) return dns;
  const X509_NAME* subject = X509_get_subject_name(certificate);
  const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
  if (index < 0) return {};
  return Utf8Text(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index)));
}

base::DateTime Utc(const ASN1_TIME* time) {
  std::tm parts{};
  if (ASN1_TIME_to_tm(time, &parts) != 1) return {};
  // std::tm counts years from 1900 and months from 0: tm_year 130 with tm_mon 0 is January 2030.
  return base::DateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                        parts.tm_min, parts.tm_sec, base::DateTimeKind::Utc);
}

}  // namespace

X509Certificate X509Certificate::FromDer(std::span<const std::uint8_t> certificateData) {
  // d2i_X509 advances the pointer it is given, so it gets a local copy.
  const unsigned char* in = certificateData.data();
  std::unique_ptr<X509, X509Free> certificate(
      d2i_X509(nullptr, &in, static_cast<long>(certificateData.size())));
  if (!certificate) {
    throw base::ArgumentException("Invalid certificate data", "certificateData");
  }
  X509Certificate result;
  result.Issuer = NameText(X509_get_issuer_name(certificate.get()));
  result.Subject = NameText(X509_get_subject_name(certificate.get()));
  // The buffer starts at the largest digest size and is then cut to the length X509_digest
  // reports.
  result.CertHash.resize(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  X509_digest(certificate.get(), EVP_sha1(), result.CertHash.data(), &length);
  result.CertHash.resize(length);
  result.DnsName = DnsNameOf(certificate.get());
  result.NotAfter = Utc(X509_get0_notAfter(certificate.get()));
  return result;
}

}  // namespace game
