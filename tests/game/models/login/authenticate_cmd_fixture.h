#pragma once

// The fixture of the authentication command's tests (authenticate_cmd_*test.cc): AuthCmdFixture
// with one run of the command, and readings of the stores.

#include "game/models/login/commands/authenticate_cmd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "json/json_main.h"
#include "support/auth_cmd_fixture.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"

namespace game::test {

using core::test::RecordingSettingsStorage;
using core::test::ScopedService;

constexpr const char* kMethod = "AuthenticateIncludeBundlesManifest";

template <class T>
std::string Stored(RecordingSettingsStorage& storage) {
  auto record = storage.Read<T>();
  return record ? json::ToJsonStr(*record) : std::string("none");
}

inline size_t SavesOf(const RecordingSettingsStorage& storage, std::string_view typeName) {
  size_t count = 0;
  for (const auto& save : storage.Saves()) count += save.TypeName.ends_with(typeName) ? 1 : 0;
  return count;
}

class AuthenticateCmdTest : public test::AuthCmdFixture {
 protected:
  // One run of the authentication command.
  Outcome RunAuthenticate() { return Run(std::make_shared<AuthenticateCmd>()); }
  // What the command's reply carried; null unless it succeeded.
  static const AuthenticateCmdOut* OutputOf(const AuthenticateCmd& cmd) {
    return cmd.Output() ? &cmd.Output()->Value.Value : nullptr;
  }
};

}  // namespace game::test
