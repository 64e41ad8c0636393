// Saves killed midway leave their temporary files; the next start removes
// the old ones, and nothing else: not a fresh one another instance is still
// writing, not a name that only looks alike, not a link or what it points to.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "platform/base/save_file.h"

namespace fs = std::filesystem;

namespace {

class Folder {
 public:
  Folder() {
    std::string name = (fs::temp_directory_path() / "pomplet-stale-XXXXXX").string();
    path_ = ::mkdtemp(name.data()) ? fs::path(name) : fs::path();
  }
  ~Folder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Sets the entry's own times (a link's, not its target's) `ago` seconds back.
void age(const fs::path& p, std::time_t ago) {
  const timespec t{std::time(nullptr) - ago, 0};
  const timespec both[2] = {t, t};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), both, AT_SYMLINK_NOFOLLOW), 0) << p;
}

void file(const fs::path& p, std::time_t ago) {
  std::ofstream(p) << "half a save";
  age(p, ago);
}

TEST(StaleTemporaries, OnlyOldRegularFilesOfTheTemporaryPatternGo) {
  Folder dir;
  ASSERT_FALSE(dir.path().empty());
  const fs::path& d = dir.path();
  const fs::path elsewhere = d / "elsewhere";
  fs::create_directories(elsewhere);
  file(elsewhere / "kept.jpg", 600);

  struct Entry {
    const char* name;
    bool goes;
  };
  const Entry regular[] = {
      {"settings.json.tmp-a1B2c3", true},
      {"Photo_2026-12-31-10-00-00-000.jpg.tmp-ZZZZZZ", true},
      {"window.json.tmp-000000", true},
      {"settings.json", false},
      {"settings.json.tmp-a1B2c", false},    // five, not six
      {"settings.json.tmp-a1B2c3d", false},  // seven
      {"settings.json.tmp-a1_2c3", false},   // not a letter or digit
      {"settings.json.tmp-a1B2c3.jpg", false},
      {".tmp-a1B2c3", false},  // no name before it
      {"settings.json.TMP-a1B2c3", false},
      {"settings.jsontmp-a1B2c3", false},
  };
  for (const Entry& e : regular) file(d / e.name, 600);
  file(d / "fresh.json.tmp-Qw3rty", 5);  // another instance saving now
  // Old entries of the pattern that are not regular files.
  fs::create_directories(d / "folder.json.tmp-abcdef");
  age(d / "folder.json.tmp-abcdef", 600);
  fs::create_symlink(elsewhere / "kept.jpg", d / "link.jpg.tmp-abcdef");
  age(d / "link.jpg.tmp-abcdef", 600);
  fs::create_symlink(elsewhere, d / "linkedfolder.tmp-abcdef");
  age(d / "linkedfolder.tmp-abcdef", 600);
  ::mkfifo((d / "pipe.json.tmp-abcdef").c_str(), 0600);
  age(d / "pipe.json.tmp-abcdef", 600);
  // Not below the folder.
  file(elsewhere / "deep.json.tmp-abcdef", 600);

  plat::log::Capture log;
  EXPECT_EQ(plat::removeStaleTemporaries(d), 3);
  for (const Entry& e : regular) EXPECT_EQ(fs::exists(fs::symlink_status(d / e.name)), !e.goes) << e.name;
  for (const char* kept : {"fresh.json.tmp-Qw3rty", "folder.json.tmp-abcdef", "link.jpg.tmp-abcdef",
                           "linkedfolder.tmp-abcdef", "pipe.json.tmp-abcdef", "elsewhere/kept.jpg",
                           "elsewhere/deep.json.tmp-abcdef"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(d / kept))) << kept;
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("3 temporary"), std::string::npos) << log.lines()[0].text;
  EXPECT_NE(log.lines()[0].text.find(d.string()), std::string::npos) << log.lines()[0].text;
}

TEST(StaleTemporaries, TheAgeIsTheDividingLine) {
  Folder dir;
  ASSERT_FALSE(dir.path().empty());
  file(dir.path() / "a.json.tmp-aaaaaa", 50);
  file(dir.path() / "b.json.tmp-bbbbbb", 70);
  EXPECT_EQ(plat::removeStaleTemporaries(dir.path()), 1);
  EXPECT_TRUE(fs::exists(dir.path() / "a.json.tmp-aaaaaa"));
  EXPECT_EQ(plat::removeStaleTemporaries(dir.path(), std::chrono::seconds(30)), 1);
  EXPECT_FALSE(fs::exists(dir.path() / "a.json.tmp-aaaaaa"));
}

TEST(StaleTemporaries, AMissingFolderOrOneWithNothingStaleSaysNothing) {
  Folder dir;
  ASSERT_FALSE(dir.path().empty());
  plat::log::Capture log;
  EXPECT_EQ(plat::removeStaleTemporaries(dir.path() / "none"), 0);
  EXPECT_EQ(plat::removeStaleTemporaries(dir.path()), 0);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
