/*
 * Checks a writer that queues replacements and removals of files and makes them later, in an
 * executor task or inside Flush. Most cases drive the executor by hand, so the state of the disk
 * can be examined both before and after the queue runs. Pending answers from the queue while a
 * write waits, and gives nullopt once that write was made or has failed. A callback passed with a
 * write gets its Outcome: the path, the error if there was one, and where a folder in the way was
 * moved.
 */
#include "base/file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/thread_pool_executor.h"
#include "support/queued_executor.h"
#include "support/temp_folder.h"

namespace base {
namespace {

using Strings = std::vector<std::string>;

std::string WrittenText(const std::filesystem::path& path) {
  const auto bytes = ReadFile(path, 1 << 20);
  return std::string(bytes.begin(), bytes.end());
}

class FileWriterTest : public ::testing::Test {
 protected:
  test_support::TempFolder folder;
  std::shared_ptr<core::test::QueuedExecutor> executor =
      std::make_shared<core::test::QueuedExecutor>();
  // Declared after executor because members are initialized in declaration order and Create is
  // handed the executor. The folder comes first, so it is destroyed last.
  std::shared_ptr<FileWriter> writer = FileWriter::Create(executor);
};

TEST_F(FileWriterTest, WritesOfOneFileLandInQueueingOrderAndTheLastStays) {
  const auto path = folder.Path() / "record";
  Strings landed;
  // Looks at the disk when each write reports, so landed holds every state in between and not only
  // the final one; "(none)" stands for the file being absent.
  const auto note = [&](const FileWriter::Outcome& outcome) {
    EXPECT_FALSE(outcome.error);
    std::error_code error;
    landed.push_back(std::filesystem::exists(path, error) ? WrittenText(path) : "(none)");
  };
  writer->Replace(path, "a", false, note);
  writer->Remove(path, note);
  writer->Replace(path, "b", true, note);
  writer->Replace(path, "c", false, note);

  // Nothing is written before the executor runs; a read through the writer sees the last text.
  EXPECT_FALSE(std::filesystem::exists(path));
  // The outer optional tells whether a write is queued for the path. The inner one holds the text
  // to be written, or is empty for a removal.
  EXPECT_EQ(writer->Pending(path), std::optional<std::optional<std::string>>("c"));
  EXPECT_EQ(writer->Pending(folder.Path() / "other"), std::nullopt);
  EXPECT_EQ(executor->Pending(), 1u);  // one task for the four writes

  executor->RunUntilIdle();
  EXPECT_EQ(landed, (Strings{"a", "(none)", "b", "c"}));
  EXPECT_EQ(WrittenText(path), "c");
  EXPECT_EQ(writer->Pending(path), std::nullopt);
  // Only the file itself is left: no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(FileWriterTest, PendingAnswersARemovalAsNoText) {
  const auto path = folder.Path() / "record";
  WriteFileReplacing(path, BytesOf("old"));
  writer->Remove(path);
  // std::in_place makes a set outer optional around an empty inner one: a write is queued and will
  // leave no file. A bare nullopt would mean that nothing is queued.
  EXPECT_EQ(writer->Pending(path), std::optional<std::optional<std::string>>(std::in_place));
  executor->RunUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FileWriterTest, FlushWritesWhatIsQueuedWithoutTheExecutorAndItsTaskFindsNothingLeft) {
  // As at stop: the executor's task has not run, and nothing queued may be lost.
  writer->Replace(folder.Path() / "a", "1", false);
  writer->Replace(folder.Path() / "b", "2", true);
  writer->Replace(folder.Path() / "a", "3", false);
  writer->Flush();
  EXPECT_EQ(WrittenText(folder.Path() / "a"), "3");
  EXPECT_EQ(WrittenText(folder.Path() / "b"), "2");
  EXPECT_EQ(writer->Pending(folder.Path() / "a"), std::nullopt);

  // Changing the file behind the writer makes a repeated write visible, since it would bring "3"
  // back. The count of 1 shows that the task was still queued and did run.
  WriteFileReplacing(folder.Path() / "a", BytesOf("later"));
  EXPECT_EQ(executor->RunUntilIdle(), 1u);
  EXPECT_EQ(WrittenText(folder.Path() / "a"), "later");  // the task wrote nothing again
}

TEST_F(FileWriterTest, AFailedWriteIsReportedWithItsPathAndTheWritesAfterItGoOn) {
  const auto missing = folder.Path() / "no-such-folder" / "record";
  std::optional<FileWriter::Outcome> failed;
  writer->Replace(missing, "a", false,
                  [&](const FileWriter::Outcome& outcome) { failed = outcome; });
  writer->Replace(folder.Path() / "record", "b", false);
  executor->RunUntilIdle();

  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->path, missing);
  ASSERT_TRUE(failed->error);
  try {
    // An exception_ptr can be looked into only by rethrowing it. A type other than IOException
    // would escape the handler and fail the test.
    std::rethrow_exception(failed->error);
  } catch (const IOException& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(writer->Pending(missing), std::nullopt);  // reads go to the disk again
  EXPECT_EQ(WrittenText(folder.Path() / "record"), "b");
}

TEST_F(FileWriterTest, AReplacementThatMovesAsideReportsWhereTheFolderWent) {
  const auto path = folder.Path() / "record";
  std::filesystem::create_directory(path);
  std::optional<FileWriter::Outcome> outcome;
  writer->Replace(path, "a", true, [&](const FileWriter::Outcome& o) { outcome = o; });
  writer->Flush();
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(outcome->movedAside, folder.Path() / "record.unreadable");
  EXPECT_EQ(WrittenText(path), "a");
}

TEST(FileWriterWithoutExecutorTest, WritesAtTheCall) {
  test_support::TempFolder folder;
  // With no executor, Replace makes the write before it returns, so neither Flush nor a run of a
  // queue is needed.
  const auto writer = FileWriter::Create(nullptr);
  writer->Replace(folder.Path() / "record", "a", false);
  EXPECT_EQ(WrittenText(folder.Path() / "record"), "a");
  EXPECT_EQ(writer->Pending(folder.Path() / "record"), std::nullopt);
}

TEST(FileWriterOnThePoolTest, FlushWaitsForTheWritesThePoolIsMaking) {
  // Real threads: the pool drains while the test queues and then flushes.
  test_support::TempFolder folder;
  const auto writer = FileWriter::Create(ProcessExecutor());
  const auto path = folder.Path() / "record";
  // The pool may take writes while more are queued, so Flush has to cover a write in progress as
  // well as those still waiting. Queueing order makes "49" the last text.
  for (int i = 0; i < 50; ++i) writer->Replace(path, std::to_string(i), false);
  writer->Flush();
  EXPECT_EQ(WrittenText(path), "49");
  EXPECT_EQ(writer->Pending(path), std::nullopt);
}

}  // namespace
}  // namespace base
