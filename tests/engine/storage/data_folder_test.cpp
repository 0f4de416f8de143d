// Choosing, creating and probing the player's data folder.
#include "engine/storage/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/storage/data_folder_lock.h"
#include "tests/engine/storage/storage_fixture.h"

namespace {
namespace fs = std::filesystem;

// The sources are listed in the order they are tried: the argument, the XDG data folder, the home
// folder.
struct ChoiceCase {
  const char* name;
  eng::DataFolderSources sources;
  const char* expected;
};

// An argument is taken as it stands, even when relative, while "ringfall" is added below the XDG
// folder and ".local/share/ringfall" below home. With no source at all the choice is an empty
// path.
const ChoiceCase kChoices[] = {
    {"ArgumentWins", {"/games/save", "/xdg", "/home/p"}, "/games/save"},
    {"XdgWhenNoArgument", {"", "/xdg", "/home/p"}, "/xdg/ringfall"},
    {"HomeWhenNoXdg", {"", "", "/home/p"}, "/home/p/.local/share/ringfall"},
    {"RelativeXdgIsIgnored", {"", "rel/xdg", "/home/p"}, "/home/p/.local/share/ringfall"},
    {"RelativeArgumentIsKept", {"saves", "/xdg", "/home/p"}, "saves"},
    {"NothingGiven", {"", "", ""}, ""},
};

class DataFolderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DataFolderChoice, FollowsTheOrderOfSources) {
  EXPECT_EQ(eng::chooseDataFolder(GetParam().sources), fs::path(GetParam().expected));
}

// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sources, DataFolderChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

class DataFolderTest : public storage_test::TempFolder {};

TEST_F(DataFolderTest, CreatesNestedFolderAndLeavesNoProbeBehind) {
  const fs::path want = dir() / "a" / "b" / "c";
  const auto r = eng::resolveDataFolder({want.string(), "", ""});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.path, want);
  EXPECT_TRUE(fs::is_directory(want));
  // Resolving tests the folder by writing to it, so an empty folder shows that the probe file was
  // removed again.
  EXPECT_TRUE(fs::is_empty(want));
}

TEST_F(DataFolderTest, XdgFolderIsCreatedUnderIt) {
  // The home folder given here does not exist, so a good result can only have come from the XDG
  // source. The xdg folder itself is missing too and has to be created.
  const auto r = eng::resolveDataFolder({"", (dir() / "xdg").string(), "/nonexistent-home"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.path, dir() / "xdg" / "ringfall");
  EXPECT_TRUE(fs::is_directory(r.path));
}

TEST_F(DataFolderTest, ExistingFolderKeepsItsFiles) {
  writeFile(dir() / "prefs.db", "keep me");
  // The trailing slash is part of the test: a path with one compares unequal to dir(), so the
  // result must come back without it.
  const auto r = eng::prepareDataFolder(dir().string() + "/");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.path, dir());
  EXPECT_EQ(readFile(dir() / "prefs.db"), "keep me");
}

TEST_F(DataFolderTest, RelativeFolderIsMadeAbsolute) {
  const fs::path before = fs::current_path();
  fs::current_path(dir());
  const auto r = eng::prepareDataFolder("rel/saves");
  // The working folder belongs to the whole process. It is put back before the first ASSERT, which
  // could leave the test early and strand later tests in a deleted folder.
  fs::current_path(before);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.path, dir() / "rel" / "saves");
  EXPECT_TRUE(fs::is_directory(dir() / "rel" / "saves"));
}

// Root ignores permission bits, so unwritable folders are made by putting a file in the way.
TEST_F(DataFolderTest, FolderUnderAFileIsReportedNotWritable) {
  writeFile(dir() / "file", "x");
  const fs::path bad = dir() / "file" / "sub";
  const auto r = eng::resolveDataFolder({bad.string(), "", ""});
  EXPECT_FALSE(r.ok());
  // rfind with position 0 finds the text only at the very start, so this is a prefix check. The
  // size check after it makes sure that a reason follows the colon.
  EXPECT_EQ(r.error.rfind("data folder " + bad.string() + " is not writable: ", 0), 0u) << r.error;
  EXPECT_GT(r.error.size(), ("data folder " + bad.string() + " is not writable: ").size());
  EXPECT_EQ(readFile(dir() / "file"), "x");
}

// Here the file stands at the wanted path itself and not at a parent of it, and the player gets
// the same message.
TEST_F(DataFolderTest, AFileInPlaceOfTheFolderIsReported) {
  writeFile(dir() / "taken", "x");
  const auto r = eng::prepareDataFolder(dir() / "taken");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error.rfind("data folder " + (dir() / "taken").string() + " is not writable: ", 0), 0u) << r.error;
}

TEST(DataFolderResolve, NoSourceGivesAClearError) {
  const auto r = eng::resolveDataFolder({"", "", ""});
  EXPECT_FALSE(r.ok());
  // The error names the option that would supply a folder.
  EXPECT_NE(r.error.find("--data-dir"), std::string::npos) << r.error;
}

TEST_F(DataFolderTest, OneProcessHoldsAFolderAtATime) {
  std::string error;
  auto first = eng::DataFolderLock::acquire(dir(), &error);
  ASSERT_TRUE(first) << error;
  // flock belongs to the open file, so a second open in this process is refused as a second
  // game would be.
  auto second = eng::DataFolderLock::acquire(dir(), &error);
  EXPECT_FALSE(second);
  EXPECT_NE(error.find("another ringfall (process " + std::to_string(::getpid()) + ") is using the data folder " +
                       dir().string()),
            std::string::npos)
      << error;
  // Releasing the first lock is enough for the next acquire; the folder needs no other cleanup.
  first.reset();
  EXPECT_TRUE(eng::DataFolderLock::acquire(dir(), &error)) << "the lock goes with its holder";
}

TEST_F(DataFolderTest, TheLockNamesItsHolderOverALongerOldHint) {
  // A game with a longer process id ran here before and left its hint behind.
  { std::ofstream(dir() / eng::DataFolderLock::kFileName) << "4194304999\n"; }
  std::string error;
  auto holder = eng::DataFolderLock::acquire(dir(), &error);
  ASSERT_TRUE(holder) << error;
  EXPECT_FALSE(eng::DataFolderLock::acquire(dir(), &error));
  // The parentheses are matched along with the number, so leftover digits would be noticed: 1234
  // written over 4194304999 without cutting off the rest could read as 1234304999.
  EXPECT_NE(error.find("(process " + std::to_string(::getpid()) + ") is using"), std::string::npos) << error;
}

}  // namespace
