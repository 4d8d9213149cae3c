// The client's scene commands through the assembled application, signed in to the stand-in of
// the servers: after each, the client's scene section is the stand-in's kept one brought
// forward to the same time.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "base/exceptions.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

class SceneE2eCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const bool signedIn = run.SignIn();
    if (!signedIn) {
      for (const auto& entry : run.logs.Logs()) std::printf("LOG %s\n", entry.Message.c_str());
    }
    ASSERT_TRUE(signedIn) << base::ExceptionMessage(run.SignInError());
  }
  test::SignedInAssembly run;
};

TEST_F(SceneE2eCommandsTest, TheSignedInSectorIsTheStandInsKeptOne) {
  EXPECT_EQ(run.ClientScenes(), run.StandInScenes(run.ClientTime()));
}

}  // namespace
}  // namespace game
