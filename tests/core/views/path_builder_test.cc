/*
 * Checks that view names become paths by plain joining to a fixed root, or to the application's
 * data folder once unsuitable names have been refused with an exception.
 */
#include "core/views/path_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/application.h"

namespace core {
namespace {

TEST(PathBuilderTest, TheWindowsRootIsJoinedWithTheName) {
  EXPECT_EQ(WindowsPathBuilder("Prefabs/Forms/").GetPath("BankForm"), "Prefabs/Forms/BankForm");
  EXPECT_EQ(WindowsPathBuilder("Prefabs/Popups/").GetPath(""), "Prefabs/Popups/");
}

TEST(PathBuilderTest, TheTempFolderPathStaysInTheDataFolder) {
  // The data path is shared by the whole process, so the old value is kept and put back at the end
  // for later tests.
  const std::string before = platform::engine::Application::PersistentDataPath();
  platform::engine::Application::SetPersistentDataPath("/data/client");
  const TempFolderPathBuilder builder;
  EXPECT_EQ(builder.GetPath("avatar.png"), "/data/client/avatar.png");
  EXPECT_EQ(builder.GetPath("cache/a.bin"), "/data/client/cache/a.bin");
  // The explicit length 3 keeps the zero byte inside the last name; without it the string would
  // end after "a".
  const std::vector<std::string> refused = {"",          "/etc/passwd", "../x",
                                            "a/../../x", "a\\b",        std::string("a\0b", 3)};
  for (const auto& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW(builder.GetPath(name), base::ArgumentException);
  }
  platform::engine::Application::SetPersistentDataPath(before);
}

}  // namespace
}  // namespace core
