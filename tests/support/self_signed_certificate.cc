/*
 * Builds an EC key and an X.509 certificate in memory with OpenSSL and returns both as PEM text.
 * Generate fills the certificate field by field, adds the extensions, and signs last, because the
 * signature covers everything set before it. Check turns each failed OpenSSL call into an
 * exception, and the smart pointers release what was made up to then.
 */
#include "support/self_signed_certificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace test_support {
namespace {

// The free function is a template argument, so the deleter holds no state and one template serves
// every OpenSSL type here.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* value) const { Free(value); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertificatePtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using BignumPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;

void Check(bool ok, const char* what) {
  if (!ok) {
    throw std::runtime_error(std::string("certificate generation failed: ") + what);
  }
}

// The certificate is passed as both issuer and subject, since it signs itself. The "hash" value is
// computed from the subject's public key, so X509_set_pubkey must come before this call.
void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Check(extension != nullptr, "extension");
  const bool added = X509_add_ext(certificate, extension, -1) == 1;
  // X509_add_ext stores a copy, so this one is freed in either case, before Check may throw.
  X509_EXTENSION_free(extension);
  Check(added, "add extension");
}

template <class Write>
std::string ToPem(Write write) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  Check(bio && write(bio.get()) == 1, "PEM");
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  // The data still belongs to the BIO, so it is copied before the BIO is released.
  return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

SelfSignedCertificate SelfSignedCertificate::Generate() {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");

  CertificatePtr certificate(X509_new());
  Check(certificate != nullptr, "certificate");
  X509* x = certificate.get();
  // X.509 versions count from zero: 2 means v3, which extensions require.
  Check(X509_set_version(x, 2) == 1, "version");
  unsigned char serial[8];
  Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  serial[0] &= 0x7f;  // positive
  BignumPtr serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
  Check(serialNumber && BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(x)),
        "serial number");
  Check(X509_gmtime_adj(X509_getm_notBefore(x), -3600) != nullptr, "not before");
  Check(X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600) != nullptr, "not after");
  Check(X509_set_pubkey(x, key.get()) == 1, "public key");
  // The name is owned by the certificate and edited in place; using it as issuer too makes the
  // certificate self-issued.
  X509_NAME* name = X509_get_subject_name(x);
  Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                                   0) == 1,
        "subject");
  Check(X509_set_issuer_name(x, name) == 1, "issuer");
  AddExtension(x, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(x, NID_key_usage, "critical,digitalSignature,keyCertSign");
  AddExtension(x, NID_ext_key_usage, "serverAuth");
  AddExtension(x, NID_subject_key_identifier, "hash");
  AddExtension(x, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  // X509_sign returns the signature's size, so success is any positive number, not 1.
  Check(X509_sign(x, key.get(), EVP_sha256()) > 0, "sign");

  return {.certificatePem = ToPem([x](BIO* bio) { return PEM_write_bio_X509(bio, x); }),
          .privateKeyPem = ToPem([&key](BIO* bio) {
            // No cipher is given, so the key is written unencrypted and needs no password.
            return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
          })};
}

}  // namespace test_support
