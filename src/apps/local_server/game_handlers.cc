#include "apps/local_server/game_handlers.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"

namespace local_server {

namespace {

using game::ErrorCodes;

GameReply Fault(ErrorCodes code, std::string_view message) {
  GameReply reply;
  reply.isFault = true;
  reply.faultCode = static_cast<int32_t>(code);
  reply.json = std::string(message);
  return reply;
}

// The account named "um<id>"; none for any other text.
std::optional<int64_t> AccountIdOf(const std::optional<std::string>& socialId) {
  if (!socialId || socialId->size() <= 2 || !socialId->starts_with("um")) return std::nullopt;
  int64_t id = 0;
  const char* begin = socialId->data() + 2;
  const char* end = socialId->data() + socialId->size();
  auto [last, error] = std::from_chars(begin, end, id);
  if (error != std::errc() || last != end) return std::nullopt;
  return id;
}

// Milliseconds since the Unix epoch on the 100 ms grid, as the records' times are written; the
// next step of the grid with `up`.
int64_t NowOnGrid(bool up = false) {
  const int64_t ms = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
  const int64_t floor = ms - ms % 100;
  return up && floor != ms ? floor + 100 : floor;
}

std::string GameSettingsJson() {
  return R"({"c":{"t":1,"a":"test-app"},"n":{"x":60},"l":{"s":["en-US","de-DE"]},"k":{"a":0}})";
}

std::string PlayerDataJson(int64_t now) {
  const std::string t = std::to_string(now);
  const std::string dayEarlier = std::to_string(now - 24 * 60 * 60 * 1000);
  return R"({"r":1,"t":)" + t + R"(,"cd":{"r":)" + dayEarlier + R"(,"e":)" + t + R"(,"v":)" + t +
         R"(,"v2":)" + dayEarlier + R"(,"ci":{}},)" +
         R"("ac":{"xp":0,"lv":1,"b":{"hp":5,"id":0},"th":10,"sa":0,"dy":1},)" +
         R"("md":{"e":50,"ss":{"s":7,"i":)" + t + R"(}},"gs":{"c":"en-US","i":1},"bn":{"s":0}})";
}

bool IsUserCommand(std::string_view method) {
  return method == "AutoRefresh" || method == "ConfirmActivity" ||
         method == "DailyUpdates.Process" || method == "Reports.Clear" ||
         method == "Reports.Remove";
}

bool Lists(const std::vector<std::string>& hashes, const std::string& hash) {
  return std::find(hashes.begin(), hashes.end(), hash) != hashes.end();
}

}  // namespace

// The hero's one level row: the normalizer's health and energy rules read it.
std::string StaticDataJson() {
  return R"({"client_localization":{"loading.title":"Loading"},)"
         R"("h":{"li":[{"e":100,"p":{"h":5},"m":50,"d":1,"y":1}],"i":5}})";
}

GameReply GameHandlers::Handle(const GameRequest& request) {
  const std::optional<int64_t> accountId = AccountIdOf(request.userId);
  return _world.Change([&](World& world) -> GameReply {
    Account* account = accountId ? world.Find(*accountId) : nullptr;
    if (!account || !request.authKey || *request.authKey != account->GameAuthKey) {
      return Fault(ErrorCodes::InvalidUserSecurityKey, "Invalid user security key");
    }
    const bool validToken = request.agreementToken && account->AgreementToken &&
                            !request.agreementToken->empty() &&
                            *request.agreementToken == *account->AgreementToken;
    GameReply reply;
    if (request.serverMethod == "SignIn") {
      if (world.AgreementRequired && !validToken) {
        return Fault(ErrorCodes::UserAgreementIsNotAccepted, "User agreement is not accepted");
      }
      std::optional<game::SignInDto> dto = json::FromJsonStr<game::SignInDto>(request.body);
      const std::vector<std::string> hashes =
          dto ? dto->KnownStaticDataHashes : std::vector<std::string>();
      account->Session = "sess-" + std::to_string(world.NextSession++);
      const bool isNew = !account->SignedIn;
      account->SignedIn = true;
      const int64_t now = NowOnGrid();
      reply.json = R"({"l":{"k":")" + *account->Session + R"(","c":"en-US","s":")" +
                   world.StaticDataHash + R"(","i":0,"t":)" + std::to_string(now) +
                   R"(,"u":{"i":)" + std::to_string(account->Id) + R"(,"s":{"i":")" +
                   account->SocialId() + R"("},"g":)" + PlayerDataJson(now) + R"(},"n":)" +
                   (isNew ? "1" : "0") + R"(,"v":0,"lv":0,"f":)" + GameSettingsJson() +
                   R"(,"q":"gs1","ce":[]})";
      if (!Lists(hashes, world.StaticDataHash)) reply.json += R"(,"s":)" + StaticDataJson();
      reply.json += "}";
    } else if (request.serverMethod == "UserAgreement.Accept") {
      account->AgreementToken = "tok-" + std::to_string(world.NextAgreementToken++);
      reply.json = R"({"t":")" + *account->AgreementToken + R"("})";
      return reply;
    } else {
      if (!account->Session || !request.session || *request.session != *account->Session) {
        // A fault is a reply as well: it echoes the token, which the client drops otherwise.
        GameReply fault = Fault(ErrorCodes::InvalidSessionId, "Invalid session id");
        if (validToken) fault.agreementToken = account->AgreementToken;
        return fault;
      }
      if (IsUserCommand(request.serverMethod)) {
        // Rounded up: the client warns of a server time behind the time it keeps.
        reply.json = R"({"t":)" + std::to_string(NowOnGrid(true)) + R"(,"v":0})";
      } else {
        reply.json = "{}";
      }
    }
    if (validToken) reply.agreementToken = account->AgreementToken;
    return reply;
  });
}

}  // namespace local_server
