#pragma once

// --ca-file: a PEM bundle of certificate authorities that the system HTTP client trusts besides
// the system's roots (a server whose certificate a private authority signed).

#include <filesystem>
#include <string>

#include "apps/headless_client/config_file.h"
#include "apps/headless_client/options.h"
#include "platform/http/http_client.h"

namespace apps {

// The bundle's text; ConfigFileError naming the file when it cannot be read, holds no PEM
// certificate, or holds a certificate block that OpenSSL cannot read.
std::string ReadCaFile(const std::filesystem::path& path);

// The options of the process's HTTP client for the command line: the defaults, trusting the
// --ca-file bundle when one is given. ConfigFileError as ReadCaFile.
platform::http::HttpClientOptions HttpClientOptionsFor(const ClientOptions& options);

}  // namespace apps
