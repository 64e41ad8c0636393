// Where the game looks for its scenes and assets: the installed layout beside
// the binary, the source tree a build-tree binary names, or $POMPLET_ROOT.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/app/app_options.h"
#include "platform/app/game_root.h"

using namespace testing_support;

namespace {

// Lays out a game at rel: a build list under scenes and an assets folder. Nothing creates rel
// beforehand, so the write has to make its parent folders.
void writeGameFolder(const TempDir& dir, const std::string& rel) {
  dir.write(rel + "/scenes/build_list.txt", "Start\n");
  std::filesystem::create_directories(dir.path() / rel / "assets");
}

struct RootCase {
  const char* what;
  std::vector<std::string> gameFolders;  // folders under the temp dir that hold a game
  std::string note;                      // beside the binary; "@" stands for the temp dir
  std::string expected;                  // relative to the temp dir; empty: none found
};

// GoogleTest finds this by argument type and prints a failing case by its name instead of as raw
// bytes.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.what; }

class GameRootCases : public testing::TestWithParam<RootCase> {};

TEST_P(GameRootCases, FindsTheRightFolder) {
  const RootCase& c = GetParam();
  TempDir dir;
  // The binary's folder is made in every case, also where no note gets written into it.
  std::filesystem::create_directories(dir.path() / "usr/bin");
  for (const auto& f : c.gameFolders) writeGameFolder(dir, f);
  if (!c.note.empty()) {
    std::string note = c.note;
    // The temp dir's path is known only at run time, so the table writes it as "@": "@/src"
    // becomes the temp path plus "/src", while "src" goes into the note unchanged, as a relative
    // path.
    if (note[0] == '@') note = dir.path().string() + note.substr(1);
    dir.write(std::string("usr/bin/") + plat::kSourceTreeNote, note + "\n");
  }
  std::string tried;
  // As SDL reports it: with a trailing separator.
  const auto root = plat::findGameRoot(nullptr, dir.path() / "usr/bin/", tried);
  // When no folder is found, tried must at least name the installed one among the places looked
  // at.
  if (c.expected.empty()) {
    EXPECT_FALSE(root) << *root;
    EXPECT_NE(tried.find((dir.path() / "usr/share/pomplet").string()), std::string::npos) << tried;
  } else {
    ASSERT_TRUE(root) << tried;
    EXPECT_EQ(*root, dir.path() / c.expected);
  }
}

// The second case holds a game in both places, so it fixes the order: the installed folder wins
// over the note. In "relative note" usr/bin/src does hold a game, yet nothing may be found,
// because a relative path in the note does not count.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GameRootCases,
    testing::Values(RootCase{"installed", {"usr/share/pomplet"}, "", "usr/share/pomplet"},
                    RootCase{"installed before the note", {"usr/share/pomplet", "src"}, "@/src", "usr/share/pomplet"},
                    RootCase{"build tree", {"src"}, "@/src", "src"},
                    RootCase{"note naming a folder without the game", {"src"}, "@/elsewhere", ""},
                    RootCase{"relative note", {"usr/bin/src"}, "src", ""},
                    RootCase{"share folder without scenes", {}, "", ""}),
    [](const testing::TestParamInfo<RootCase>& i) { return caseName(i.param.what); });

TEST(GameRoot, AnExplicitRootIsTakenAsItIsAndAnEmptyOneIgnored) {
  TempDir dir;
  writeGameFolder(dir, "usr/share/pomplet");
  std::string tried;
  // /nowhere is returned without a game having been put there, so a mistyped root is not silently
  // replaced by an installed game.
  EXPECT_EQ(plat::findGameRoot("/nowhere", dir.path() / "usr/bin", tried), std::filesystem::path("/nowhere"));
  EXPECT_EQ(plat::findGameRoot("", dir.path() / "usr/bin", tried), dir.path() / "usr/share/pomplet");
}

TEST(Binary, HelpAndVersionExitZeroAndBadCommandLinesExitTwoSayingWhy) {
  TempDir dir;
  const std::string out = (dir.path() / "out.txt").string(), err = (dir.path() / "err.txt").string();
  // The shell truncates both files on each run, so a later read sees the output of the latest
  // command alone.
  auto run = [&](const std::string& args) {
    return runCommand(std::string(POMPLET_BINARY) + " " + args + " >" + out + " 2>" + err);
  };
  ASSERT_EQ(run("--version"), 0);
  EXPECT_EQ(readFile(out), plat::versionText());
  EXPECT_EQ(readFile(out).rfind("pomplet ", 0), 0u);
  ASSERT_EQ(run("--help"), 0);
  for (const char* option : {"--headless", "--seconds", "--scene", "--data-dir", "--script", "--version", "F11"})
    EXPECT_NE(readFile(out).find(option), std::string::npos) << option;
  struct Bad {
    const char* args;
    const char* says;
  };
  for (const Bad& b : {Bad{"--frobnicate", "pomplet: unknown option --frobnicate"},
                       Bad{"--headless stray", "pomplet: unexpected argument stray"},
                       Bad{"--seconds", "pomplet: --seconds needs a value"},
                       Bad{"--scale 9", "pomplet: --scale takes a factor"},
                       Bad{"--scale=nan", "pomplet: --scale takes a factor"},
                       Bad{"--headless --seconds inf", "pomplet: --seconds takes a number"}}) {
    EXPECT_EQ(run(b.args), 2) << b.args;
    // rfind with position 0 matches at the start alone, so the reason must come first in the error
    // output.
    EXPECT_EQ(readFile(err).rfind(b.says, 0), 0u) << readFile(err);
    EXPECT_NE(readFile(err).find("pomplet --help"), std::string::npos) << b.args;
    EXPECT_EQ(readFile(out), "") << b.args;
  }
}

}  // namespace
