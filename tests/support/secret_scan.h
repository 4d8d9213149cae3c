#pragma once

// Looks for secrets where they must never be: in log entries, and in files that others than
// their owner may read. The secrets of a run are those of the world the test servers hand out
// (account keys, game keys and seeds, password digests, sessions, agreement tokens, the store
// signing key, the help desk's install ids and access tokens) plus any the test itself gave the
// client (platform tokens).
//
//   test_support::SecretScan scan;
//   scan.Add(auth.World().Snapshot());
//   scan.Add(kFacebookToken);
//   EXPECT_EQ(scan.LeaksIn(logs), std::vector<std::string>{});
//   EXPECT_EQ(scan.ExposedFiles(folder.Path()), std::vector<std::string>{});

#include <filesystem>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace local_server {
struct World;
}

namespace test_support {

class SecretScan {
 public:
  // Every account's keys, game key and seed, password digest, agreement token and session,
  // every session and agreement token the world has issued so far, and its store signing key.
  void Add(const local_server::World& world);
  // One more secret; an empty text is ignored.
  void Add(const std::string& secret);

  const std::vector<std::string>& Secrets() const { return _secrets; }

  // One line per log entry whose message, entry text or exception text holds a secret, naming
  // the level and the kind of secret only (never the secret itself).
  std::vector<std::string> LeaksIn(const LogCapture& logs) const;
  // One line per file below `root` that holds a secret and is not 0600, or lies in a folder
  // (up to `root` itself) that is not 0700.
  std::vector<std::string> ExposedFiles(const std::filesystem::path& root) const;

 private:
  // The index of the first secret in `text`; -1 when there is none.
  int Find(const std::string& text) const;

  std::vector<std::string> _secrets;
};

}  // namespace test_support
