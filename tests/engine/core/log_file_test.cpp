// The log file stays under its cap and keeps one older file beside it; a pipe or a folder under
// its name is refused at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "tests/support/process.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, PastItsCapTheLogBecomesTheOlderFileAndOnlyOneOlderIsKept) {
  const fs::path dir = rf::test::MakeTempFolder("rf-log");
  const fs::path file = dir / "ringfall.log", older = dir / "ringfall.log.1";
  ASSERT_TRUE(eng::log::openFile(file, 200));
  for (int i = 0; i < 40; ++i) eng::log::info("line " + std::to_string(i) + " of the log, some thirty bytes");
  eng::log::closeFile();
  EXPECT_LE(fs::file_size(file), 200u);
  EXPECT_LE(fs::file_size(older), 200u);
  EXPECT_NE(Read(file).find("line 39 "), std::string::npos) << "the newest line is in the log";
  EXPECT_EQ(Read(file).find("line 0 "), std::string::npos);
  EXPECT_EQ(Read(older).find("line 0 "), std::string::npos) << "an older file is replaced, not kept";
  EXPECT_FALSE(fs::exists(dir / "ringfall.log.2"));
  // The line before the newest file began is in the older one: nothing between them is lost.
  const std::string newest = Read(file);
  const int first = std::stoi(newest.substr(newest.find("line ") + 5));
  EXPECT_NE(Read(older).find("line " + std::to_string(first - 1) + " "), std::string::npos);
  fs::remove_all(dir);
}

TEST(LogFile, ALogAlreadyFullWhenOpenedStartsAnew) {
  const fs::path dir = rf::test::MakeTempFolder("rf-log");
  const fs::path file = dir / "ringfall.log";
  std::ofstream(file) << std::string(5000, 'x') << '\n';
  ASSERT_TRUE(eng::log::openFile(file, 1000));
  eng::log::info("after the restart");
  eng::log::closeFile();
  EXPECT_EQ(Read(file), "I after the restart\n");
  EXPECT_EQ(fs::file_size(dir / "ringfall.log.1"), 5001u);
  fs::remove_all(dir);
}

TEST(LogFile, APipeOrAFolderUnderItsNameIsRefusedAtOnce) {
  const fs::path dir = rf::test::MakeTempFolder("rf-log");
  ASSERT_EQ(::mkfifo((dir / "pipe.log").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.log");
  // A reader held open, so that a log that did open the pipe fails here instead of waiting.
  const int reader = ::open((dir / "pipe.log").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(eng::log::openFile(dir / "pipe.log")) << "with no reader it would wait for ever";
  ::close(reader);
  EXPECT_FALSE(eng::log::openFile(dir / "folder.log"));
  EXPECT_TRUE(eng::log::openFile(dir / "new.log")) << "an absent log is made";
  eng::log::closeFile();
  fs::remove_all(dir);
}

TEST(LogFile, ALogThatCannotBeOpenedSaysWhy) {
  const fs::path dir = rf::test::MakeTempFolder("rf-log");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(eng::log::openFile(dir / "absent" / "ringfall.log"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      said.find("cannot open log file " + (dir / "absent" / "ringfall.log").string() + ": " + std::strerror(ENOENT)),
      std::string::npos)
      << said;
  fs::remove_all(dir);
}

}  // namespace
