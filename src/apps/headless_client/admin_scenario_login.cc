// The admin scenario's last steps: the forced login of the server's second account, or, signed
// in as that account already, a new game.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/admin_scenario_steps.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace apps {
namespace {

using AdminLoginRule = std::optional<std::string>;

constexpr const char* kAdminLoginForm = "AdminForceLoginForm";

// What the login steps learnt: the second account, and the account signed in when they began.
struct AdminLogin {
  std::optional<AdminAccount> account;
  int64_t signedInAs = 0;
  bool looked = false;
};

// Why the forced login does not run now; none: it runs. Looks the account up once.
AdminLoginRule AdminLoginSkip(AdminLogin& login, const AdminAccountSource& source,
                              const game::SpUserWrapper& user) {
  if (!login.looked) {
    login.looked = true;
    login.account = source ? source() : std::nullopt;
    login.signedInAs = user.Id();
  }
  if (!login.account) return "no server's world in this process to take an account from";
  if (login.signedInAs == login.account->socialId) return "signed in as the forced account already";
  return std::nullopt;
}

// Whether the restarted client signed in as an account for which `expected` holds, its scene
// loaded.
bool AdminSignedInAgain(const game::SpUserWrapper& user, int64_t before,
                        const std::function<bool(int64_t)>& expected) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  return user.Id() != before && expected(user.Id()) && scenes && scenes->Current();
}

}  // namespace

std::vector<ScriptedPlayer::Step> AdminLoginSteps(const AdminAccountSource& account) {
  std::vector<ScriptedPlayer::Step> steps;
  auto login = std::make_shared<AdminLogin>();
  const auto skip = [login, account](const game::SpUserWrapper& user) {
    return AdminLoginSkip(*login, account, user);
  };

  // The account signed in after the restart accepts the agreement as a person would.
  steps.push_back(AnswerStep({"native", "User agreement", "Accept", 1}));

  ScriptedPlayer::Step open = GestureStep(
      "open the force login", [] { return PressAdminButton("Force Login"); },
      [](const game::SpUserWrapper&) -> AdminLoginRule {
        return ShownRows(kAdminLoginForm, "Servers") >= 0 ? AdminLoginRule("") : std::nullopt;
      });
  open.skip = skip;
  steps.push_back(std::move(open));

  // The key goes into its field and nowhere else: no line names it, and the form's dump masks it.
  ScriptedPlayer::Step type = GestureStep(
      "type the second account",
      [login]() -> Gesture {
        const AdminAccount& typed = *login->account;
        for (const auto& [path, text] :
             {std::pair<const char*, std::string>{"SocialId", std::to_string(typed.socialId)},
              {"AuthKey", typed.authKey},
              {"ClusterId", std::to_string(typed.clusterId)}}) {
          Gesture written = WriteMember(kAdminLoginForm, path, std::optional<std::string>(text));
          if (!written.problem.empty()) return written;
        }
        return {};
      },
      [login](const game::SpUserWrapper&) -> AdminLoginRule {
        const AdminAccount& typed = *login->account;
        if (AdminShownText(kAdminLoginForm, "SocialId") != std::to_string(typed.socialId) ||
            AdminShownText(kAdminLoginForm, "AuthKey") != typed.authKey ||
            AdminShownText(kAdminLoginForm, "ClusterId") != std::to_string(typed.clusterId)) {
          return std::nullopt;
        }
        return "";
      });
  type.skip = skip;
  type.detail = std::make_shared<std::string>(
      "type the second account (its key taken from the server's world in this process)");
  steps.push_back(std::move(type));

  auto forced = std::make_shared<std::string>();
  ScriptedPlayer::Step doLogin =
      PressStep("log in as it", kAdminLoginForm, "DoLogin",
                [login, forced](const game::SpUserWrapper& user) -> AdminLoginRule {
                  const int64_t wanted = login->account->socialId;
                  if (!AdminSignedInAgain(user, login->signedInAs,
                                          [wanted](int64_t id) { return id == wanted; })) {
                    return std::nullopt;
                  }
                  *forced = "log in as it: signed in as account " + std::to_string(user.Id()) +
                            " after the restart";
                  return "";
                });
  doLogin.skip = skip;
  doLogin.detail = forced;
  steps.push_back(std::move(doLogin));

  // Signed in as the forced account already: a new game, which the next start signs in to as a
  // new guest.
  auto guest = std::make_shared<std::string>();
  ScriptedPlayer::Step newGame = GestureStep(
      "start a new game", [] { return PressAdminButton("New game"); },
      [login, guest](const game::SpUserWrapper& user) -> AdminLoginRule {
        const int64_t forcedId = login->account->socialId;
        if (!AdminSignedInAgain(user, login->signedInAs,
                                [forcedId](int64_t id) { return id != forcedId; })) {
          return std::nullopt;
        }
        *guest = "start a new game: signed in as the new guest " + std::to_string(user.Id()) +
                 " after the restart";
        return "";
      });
  newGame.skip = [login](const game::SpUserWrapper&) -> AdminLoginRule {
    if (login->account && login->signedInAs == login->account->socialId) return std::nullopt;
    return "the forced login came first";
  };
  newGame.detail = guest;
  steps.push_back(std::move(newGame));
  // The restarted start's popups, closed as the scenario's first step closes them.
  steps.push_back(CloseStartPopupsStep());
  return steps;
}

}  // namespace apps
