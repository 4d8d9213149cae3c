#pragma once

// The files the client reads its configuration from at the start (the client settings, the CA
// bundle): opened without blocking, checked on the open descriptor, read whole.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace apps {

// A configuration file the client refuses. The message names the file and why; never its
// content.
class ConfigFileError : public std::runtime_error {
 public:
  ConfigFileError(const std::filesystem::path& path, const std::string& reason)
      : std::runtime_error(path.string() + ": " + reason) {}
};

struct ConfigFileRules {
  // Refuses a file that is not the user's own or whose mode gives the group or others any
  // access, as for a file of secrets.
  bool ownerOnly = false;
  std::size_t maxBytes = std::size_t{1} << 20;
};

// The content of a regular file within the rules; ConfigFileError otherwise (missing,
// unreadable, no regular file, too large, or against the owner rule).
std::string ReadConfigFile(const std::filesystem::path& path, const ConfigFileRules& rules);

}  // namespace apps
