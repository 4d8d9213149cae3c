#pragma once

// A guest signed in to the local server's game handlers over a fresh world, for tests of the
// requests the stand-in answers: build a request, read its user reply, read the kept data. The
// process clock is held by a ScopedClockOverride and moves only by `clock.Advance`, so the
// counters the stand-in advances between two requests do not hang on the test's speed.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/world_store.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "json/json_main.h"

namespace local_server::test {

// A user reply as the stand-in writes it.
struct StandInReplyRecord {
  int64_t ServerTime = 0;
  int64_t Revision = 0;
  std::optional<int64_t> NormalizationTime;
  std::optional<int32_t> FullReason;
  std::optional<RawJson> Data;
  std::optional<RawJson> Output;
  JSON_RECORD(StandInReplyRecord, JF(ServerTime, "t"), JF(Revision, "v"),
              JF(NormalizationTime, "n"), JF(FullReason, "f"), JF(Data, "g"), JF(Output, "o"));
};

class StandInPlayerFixture : public ::testing::Test {
 protected:
  StandInPlayerFixture() {
    account = world.Change([](World& w) {
      w.AgreementRequired = false;
      return w.AddGuest();
    });
    GameReply signedIn = handlers.Handle(Request("SignIn", "{}"));
    EXPECT_FALSE(signedIn.isFault) << signedIn.json;
  }

  GameRequest Request(std::string method, std::string body) const {
    GameRequest request;
    request.serverMethod = std::move(method);
    request.userId = account.SocialId();
    request.authKey = account.GameAuthKey;
    request.session = "sess-1";
    request.body = std::move(body);
    return request;
  }
  static StandInReplyRecord Read(const GameReply& reply) {
    EXPECT_FALSE(reply.isFault) << reply.json;
    std::optional<StandInReplyRecord> read = json::FromJsonStr<StandInReplyRecord>(reply.json);
    EXPECT_TRUE(read) << reply.json;
    return read.value_or(StandInReplyRecord{});
  }
  PlayerState Kept() {
    return world.Read([&](const World& w) { return *w.Accounts.front().Player; });
  }

  static constexpr int64_t kStartMs = 1'800'000'000'000;
  static constexpr int64_t kStartTicks =
      base::DateTime::UnixEpochTicks + kStartMs * base::TicksPerMillisecond;

  base::ScopedClockOverride clock{base::Ticks{0}, kStartTicks};
  WorldStore world{NewWorld()};
  GameHandlers handlers{world};
  Account account;
};

}  // namespace local_server::test
