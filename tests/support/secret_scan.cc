/*
 * Collects secret strings in one list without duplicates, then looks for them as plain substrings.
 * Both Add overloads fill the list, and nothing removes from it, so a secret keeps its index. Find
 * gives that index to LeaksIn and ExposedFiles, which return report lines; an empty result means
 * nothing was found among the secrets added so far.
 */
#include "support/secret_scan.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "apps/local_server/world.h"
#include "base/exceptions.h"

namespace test_support {

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed status call yields perms::unknown, which the mask turns into 07777; that equals neither
// 0600 nor 0700, so an unreadable status is reported.
fs::perms PermissionsOf(const fs::path& path) {
  std::error_code error;
  return fs::status(path, error).permissions() & fs::perms::mask;
}

}  // namespace

void SecretScan::Add(const local_server::World& world) {
  for (const local_server::Account& account : world.Accounts) {
    Add(account.AuthKey);
    Add(account.GameAuthKey);
    Add(account.GameAuthSeed);
    if (account.PasswordDigest) Add(*account.PasswordDigest);
    if (account.AgreementToken) Add(*account.AgreementToken);
    if (account.Session) Add(*account.Session);
  }
  // Counters name the next number to issue: with NextSession at 4 this adds sess-1 to sess-3,
  // including sessions no account holds any more.
  for (int64_t i = 1; i < world.NextSession; ++i) Add("sess-" + std::to_string(i));
  for (int64_t i = 1; i < world.NextAgreementToken; ++i) Add("tok-" + std::to_string(i));
  Add(world.StoreSigningKey);
  for (const local_server::HelpDeskIdentity& identity : world.HelpDesk.Identities) {
    Add(identity.InstallId);
    for (const std::string& token : identity.Tokens) Add(token);
  }
}

void SecretScan::Add(const std::string& secret) {
  if (secret.empty()) return;
  if (std::find(_secrets.begin(), _secrets.end(), secret) == _secrets.end()) {
    _secrets.push_back(secret);
  }
}

int SecretScan::Find(const std::string& text) const {
  for (size_t i = 0; i < _secrets.size(); ++i) {
    if (text.find(_secrets[i]) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> SecretScan::LeaksIn(const LogCapture& logs) const {
  std::vector<std::string> leaks;
  size_t index = 0;
  for (const CapturedLog& log : logs.Logs()) {
    const std::string exception = log.Exception ? base::ExceptionMessage(log.Exception) : "";
    for (const std::string* text : {&log.Message, &log.Entry, &exception}) {
      if (const int secret = Find(*text); secret >= 0) {
        leaks.push_back("log entry " + std::to_string(index) + " (level " +
                        std::to_string(static_cast<int>(log.Level)) + ") holds secret #" +
                        std::to_string(secret));
        // One hit is enough, which keeps the report to one line per entry.
        break;
      }
    }
    ++index;
  }
  return leaks;
}

std::vector<std::string> SecretScan::ExposedFiles(const fs::path& root) const {
  std::vector<std::string> exposed;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const fs::path file = it->path();
    if (Find(Read(file)) < 0) continue;
    if (PermissionsOf(file) != (fs::perms::owner_read | fs::perms::owner_write)) {
      exposed.push_back(file.string() + " is not 0600");
    }
    // Climbs from the file's folder to root. Two secret files in one open folder report that
    // folder twice.
    for (fs::path folder = file.parent_path();; folder = folder.parent_path()) {
      if (PermissionsOf(folder) != fs::perms::owner_all) {
        exposed.push_back(folder.string() + " is not 0700");
      }
      if (folder == root || folder == folder.parent_path()) break;
    }
  }
  // A walk that stops early, or a missing root, must not look like an empty result.
  if (error) exposed.push_back(root.string() + ": " + error.message());
  return exposed;
}

}  // namespace test_support
