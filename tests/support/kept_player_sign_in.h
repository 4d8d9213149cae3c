#pragma once

// The client's player model signed in over a stand-in player's kept state and brought forward by
// a real normalizer (NormalizerServices), over the static data the local server serves and its
// active window. Compiled once here: the sign-in reply's reader, the player's model and the
// normalizer's services stay out of the tests that compare the client's state with the stand-in's.

#include <cstdint>
#include <memory>
#include <string>

namespace local_server {
struct PlayerState;
}  // namespace local_server

namespace game {
struct UserGameData;
}  // namespace game

namespace game::test {

class KeptPlayerSignIn {
 public:
  KeptPlayerSignIn();
  ~KeptPlayerSignIn();
  KeptPlayerSignIn(const KeptPlayerSignIn&) = delete;
  KeptPlayerSignIn& operator=(const KeptPlayerSignIn&) = delete;

  // Signs `account` in with `kept` as its game data, in place of the player signed in before
  // (disposed first); false, and no player, when the sign-in reply does not read.
  [[nodiscard]] bool SignIn(int64_t account, const local_server::PlayerState& kept);
  // Sets the clock to `unixMs` and normalizes the player up to it.
  void NormalizeTo(int64_t unixMs);
  // Disposes of the player signed in, if any.
  void SignOut();

  // The signed-in player's data record, and it as JSON.
  UserGameData& Data();
  std::string DataJson();

 private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
};

}  // namespace game::test
