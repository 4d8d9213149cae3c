// The thread sanitizer's build compiles only the test files that tests/threaded_tests.txt lists
// (the other tests run on one thread, where it has nothing to find). This object, linked into
// every test program of the builds without sanitizers, keeps that list whole: it sees each thread
// and each program a test starts (std::thread, the libraries and posix_spawn all go through the
// functions below, which the program exports in place of the C library's) and fails the program
// when the test that started one is in a file the list does not name. Only starts on the main
// thread are noted: ctest runs each test in a process of its own, where the first thread any
// test starts is started there, during that test; in a run of many tests, a thread a test left
// behind may start others during a later one, which is not that test's doing.
//
// The sanitizers intercept these functions themselves, so their builds leave this object out.

#include <dlfcn.h>
#include <pthread.h>
#include <spawn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/source_location.h"

#ifndef GAMECLIENT_THREADED_TESTS_LIST
#error "GAMECLIENT_THREADED_TESTS_LIST names the list of the test files that start threads"
#endif

namespace {

constexpr const char* kOutsideAnyTest = "(outside any test)";

struct ThreadStarts {
  std::mutex mutex;
  std::set<std::string> files;  // the files of the tests that started a thread or a program
};

ThreadStarts& StartedThreads() {
  static auto* starts = new ThreadStarts;  // never destroyed: threads may start during exit
  return *starts;
}

// The source file, from the source root, of the test now running, or of the first test to run in
// the suite being set up or torn down.
std::string RunningTestFile() {
  const testing::UnitTest& unitTest = *testing::UnitTest::GetInstance();
  const testing::TestInfo* test = unitTest.current_test_info();
  if (const testing::TestSuite* suite = unitTest.current_test_suite(); test == nullptr && suite) {
    for (int i = 0; i < suite->total_test_count() && test == nullptr; ++i) {
      if (suite->GetTestInfo(i)->should_run()) test = suite->GetTestInfo(i);
    }
  }
  if (test == nullptr) return kOutsideAnyTest;
  return std::string(base::SourceRootRelativeName(test->file()));
}

void NoteStart() {
  if (gettid() != getpid()) return;
  std::string file = RunningTestFile();
  ThreadStarts& starts = StartedThreads();
  const std::lock_guard lock(starts.mutex);
  starts.files.insert(std::move(file));
}

template <class TFunction>
TFunction NextDefinition(const char* name) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym answers a data pointer
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

// The list's files, or none when it cannot be read.
std::optional<std::vector<std::string>> ListedFiles() {
  std::ifstream list(GAMECLIENT_THREADED_TESTS_LIST);
  if (!list) return std::nullopt;
  std::vector<std::string> files;
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.front() != '#') files.push_back(line);
  }
  return files;
}

class ThreadStartCheck : public testing::Environment {
 public:
  void TearDown() override {
    ThreadStarts& starts = StartedThreads();
    const std::lock_guard lock(starts.mutex);
    if (starts.files.empty()) return;
    const std::optional<std::vector<std::string>> listed = ListedFiles();
    if (!listed) {
      ADD_FAILURE() << "cannot read the list of threaded test files "
                    << GAMECLIENT_THREADED_TESTS_LIST;
      return;
    }
    for (const std::string& file : starts.files) {
      if (std::find(listed->begin(), listed->end(), file) != listed->end()) continue;
      ADD_FAILURE() << file
                    << ": a test of this file starts a thread or a program, so the thread "
                       "sanitizer's build must compile it: list it in tests/threaded_tests.txt";
    }
  }
};

[[maybe_unused]] testing::Environment* const kThreadStartCheck =
    testing::AddGlobalTestEnvironment(new ThreadStartCheck);

}  // namespace

extern "C" {

// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name): the C library's names
int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                   void* argument) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto next = NextDefinition<Create>("pthread_create");
  NoteStart();
  return next(thread, attributes, start, argument);
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                        const posix_spawnattr_t*, char* const[], char* const[]);
  static const auto next = NextDefinition<Spawn>("posix_spawn");
  NoteStart();
  return next(pid, path, actions, attributes, argv, envp);
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                        const posix_spawnattr_t*, char* const[], char* const[]);
  static const auto next = NextDefinition<Spawn>("posix_spawnp");
  NoteStart();
  return next(pid, file, actions, attributes, argv, envp);
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)

}  // extern "C"
