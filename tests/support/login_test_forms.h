#pragma once

// The input and output records of the login tests' own network command forms. The forms are
// compiled once, in login_test_forms.cc (GAME_NETWORK_CMD_FORM); a test that makes or runs such a
// command includes this header and not network_cmd_forms.h, so it neither parses the families'
// network commands nor compiles the forms again.
//
//   Auth    EchoIn -> EchoOut   (auth_logic_cmds_test.cc)
//   Bundle  EchoIn -> EchoOut   (auth_logic_cmds_test.cc)
//   AuthExt HashInput -> AuthenticateExtResultHintDto   (auth_network_cmds_test.cc)

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"

namespace game::test {

// The echo exchange of the plain authentication and bundle command bases: "x" out, "t" back.
struct EchoIn {
  int32_t X = 0;
  JSON_RECORD(EchoIn, JF(X, "x"));
};

struct EchoOut {
  std::optional<std::string> Text;
  JSON_RECORD(EchoOut, JF(Text, "t"));
};

// The known manifest hash, the input of the device-state exchange that answers with a hint.
struct HashInput {
  std::optional<std::string> KnownManifestHash;
  JSON_RECORD(HashInput, JF(KnownManifestHash, "kh"));
};

}  // namespace game::test
