#pragma once

// The client settings file: an owner-only JSON object holding the client settings records that
// are shared with the servers, which the client otherwise takes from its build.
//
//   {
//     "SignatureSeedSettings": {"RequestPreSeed": "<32 characters>",
//                               "ResponsePreSeed": "<32 characters>"},
//     "TrustedCertificatesSettings": {"Certificates": [
//       {"Issuer": "CN=...", "Subject": "CN=...", "DateTo": "2027-06-30",
//        "CertificateHash": "<SHA-1 thumbprint: 40 hex digits, colons between bytes allowed>"}]},
//     "ConnectivityCheckSettings": {"Url": "http://probe.example/connecttest.txt"}
//   }
//
// Every record may be left out; a record that is given has every member. Anything else (text
// that is no JSON object, an unknown key, a key given twice, a value of the wrong kind, a value
// out of its form) refuses the file. The pre-seeds are secrets: no message holds the file's
// values, nor a key it does not know.

#include <filesystem>
#include <memory>
#include <string_view>

#include "apps/headless_client/config_file.h"
#include "game/models/network/client_certificate.h"
#include "game/models/network/connectivity_check_settings.h"
#include "game/models/network/signature_seed_provider.h"

namespace apps {

// The records of a settings file; none for a record the file leaves out.
struct ClientSettingsRecords {
  std::shared_ptr<const game::SignatureSeedSettings> signatureSeeds;
  std::shared_ptr<const game::TrustedCertificatesSettings> trustedCertificates;
  // The request analytics' probe address; none skips the probe (but over the embedded stand-in,
  // which serves one).
  std::shared_ptr<const game::ConnectivityCheckSettings> connectivityCheck;
};

// The file the client reads from its data folder when no --client-settings is given.
inline constexpr std::string_view kClientSettingsFileName = "client-settings.json";

// Reads the file by the rules above, and those of ReadConfigFile for a file of secrets;
// ConfigFileError naming the file otherwise.
ClientSettingsRecords ReadClientSettingsFile(const std::filesystem::path& path);

// The records of the file's text; ConfigFileError naming `path` when they are malformed.
ClientSettingsRecords ParseClientSettings(std::string_view text, const std::filesystem::path& path);

}  // namespace apps
