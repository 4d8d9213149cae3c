#include "apps/headless_client/ca_file.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace apps {

std::string ReadCaFile(const std::filesystem::path& path) {
  std::string pem = ReadConfigFile(path, ConfigFileRules{});
  // Every certificate block must be one that OpenSSL reads, as libcurl will read them.
  const std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  if (!bio) throw ConfigFileError(path, "cannot be read into OpenSSL");
  int certificates = 0;
  ERR_clear_error();
  while (true) {
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), &X509_free);
    if (!certificate) break;
    ++certificates;
  }
  // The loop ends at the end of the text (no further start line) or at a block it cannot read.
  const unsigned long error = ERR_peek_last_error();
  ERR_clear_error();
  const bool atEnd =
      ERR_GET_LIB(error) == ERR_LIB_PEM && ERR_GET_REASON(error) == PEM_R_NO_START_LINE;
  if (!atEnd || certificates == 0) {
    throw ConfigFileError(path, "expected PEM certificates (\"-----BEGIN CERTIFICATE-----\")");
  }
  return pem;
}

platform::http::HttpClientOptions HttpClientOptionsFor(const ClientOptions& options) {
  platform::http::HttpClientOptions httpOptions;
  if (!options.caFile.empty()) httpOptions.extraTrustedCertificatesPem = ReadCaFile(options.caFile);
  return httpOptions;
}

}  // namespace apps
