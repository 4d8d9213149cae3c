/*
 * Reads a small key=value text file into a login, checking file type and permissions before
 * opening it. The first bad line ends the read and discards what earlier lines filled in.
 */
#include "apps/headless_client/force_login_file.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>

namespace apps {
namespace {

// The whole text must be the number: "12x" stops at the x, so ptr falls short of end and it fails,
// as do a leading space and a value too large for T.
template <class T>
bool ParseInteger(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::optional<game::ForceLogin> ReadForceLoginFile(const std::filesystem::path& path,
                                                   std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code error;
  const auto status = fs::status(path, error);
  if (error || !fs::is_regular_file(status)) {
    problem = "no forced login file";
    return std::nullopt;
  }
  // One group or other bit is enough to refuse the file, so 0640 fails.
  const auto others = fs::perms::group_all | fs::perms::others_all;
  if ((status.permissions() & others) != fs::perms::none) {
    problem = "the forced login file must be readable by its owner only (0600)";
    return std::nullopt;
  }
  std::ifstream in(path);
  game::ForceLogin login;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so the reported number matches the file.
    ++lineNumber;
    if (line.empty()) continue;
    // Splits at the first '=' only, so "AuthKey=a=b" keeps "a=b" as its value.
    const auto equals = line.find('=');
    const std::string_view key = std::string_view(line).substr(0, equals);
    const std::string_view value = equals == std::string::npos
                                       ? std::string_view()
                                       : std::string_view(line).substr(equals + 1);
    bool ok = equals != std::string::npos;
    if (ok && key == "ClusterId") {
      ok = ParseInteger(value, login.ClusterId);
    } else if (ok && key == "UserId") {
      ok = ParseInteger(value, login.UserId);
    } else if (ok && key == "AuthKey") {
      login.AuthKey = value;
    } else {
      ok = false;
    }
    if (!ok) {
      problem = "the forced login file is malformed at line " + std::to_string(lineNumber);
      return std::nullopt;
    }
  }
  return login;
}

}  // namespace apps
