// An unlisted file whose test starts a program: the check names it.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

TEST(PlantedUnlistedSpawnTest, StartsAProgram) {
  pid_t pid = 0;
  char name[] = "true";
  char* argv[] = {name, nullptr};
  char* envp[] = {nullptr};
  ASSERT_EQ(posix_spawnp(&pid, "true", nullptr, nullptr, argv, envp), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
}
