/*
 * Checks which paths PhotoAlbum::remove turns down. The parameterised test builds the same folder
 * tree for each case, so the cases differ only in the path they ask to delete. After the call it
 * looks at the return value, the error log, the files on disk and the album's own list, in that
 * order.
 */
#include "platform/services/photo_album.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

// Deleting takes one of the folder's photos or nothing: anything else is
// refused with one line and every file stays.
struct Refused {
  const char* label;
  std::string path;  // relative to the test folder
};
void PrintTo(const Refused& r, std::ostream* os) { *os << r.label; }
class PhotoAlbumRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(PhotoAlbumRefuses, ToDeleteAnythingButOneOfItsPhotos) {
  TempDir dir;
  dir.write("data/Photo_2026-12-23-14-50-26-419.jpg", "a");
  dir.write("data/notes.jpg", "b");
  dir.write("data/Photo_2026-12-23-14-50-26-419 x.jpg", "c");
  dir.write("elsewhere/Photo_2026-12-23-14-50-26-419.jpg", "d");
  // A folder whose name fits the photo pattern: judging by the name alone would let it through.
  std::filesystem::create_directories(dir.path() / "data" / "Photo_2026-12-24-10-00-00-000.jpg");
  Engine engine(testing_support::configIn(dir));
  log::Capture log;
  // On POSIX absolute() leaves `..` in place, so the ThroughDotDot path still begins with the data
  // folder when remove() gets it.
  EXPECT_FALSE(engine.service<PhotoAlbum>().remove(std::filesystem::absolute(dir.path() / GetParam().path)));
  EXPECT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.texts());
  for (const char* kept : {"data/Photo_2026-12-23-14-50-26-419.jpg", "data/notes.jpg",
                           "data/Photo_2026-12-23-14-50-26-419 x.jpg", "elsewhere/Photo_2026-12-23-14-50-26-419.jpg",
                           "data/Photo_2026-12-24-10-00-00-000.jpg"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / kept)) << kept;
  // Of the four entries under data, notes.jpg, the name ending in ` x` and the folder are not
  // counted as photos.
  EXPECT_EQ(engine.service<PhotoAlbum>().photos().size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoAlbumRefuses,
    ::testing::Values(Refused{"OutsideTheFolder", "elsewhere/Photo_2026-12-23-14-50-26-419.jpg"},
                      Refused{"NotAPhotoName", "data/notes.jpg"}, Refused{"NoCounter", "data/Photo_2026-12-23-14-50-26-419 x.jpg"},
                      Refused{"AFolder", "data/Photo_2026-12-24-10-00-00-000.jpg"},
                      Refused{"Gone", "data/Photo_2026-12-25-10-00-00-000.jpg"},
                      Refused{"ThroughDotDot", "data/../elsewhere/Photo_2026-12-23-14-50-26-419.jpg"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
