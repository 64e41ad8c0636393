// The capture object and the photo files: a camera's picture handed over on
// a later frame, and JPEG photos under new names that never replace another.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "game_fixture.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/media/picture_ops.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/screen_capture.h"
#include "platform/render/sprite.h"
#include "platform/services/photo_album.h"
#include "render_fixture.h"

using namespace testing_support;
using Clock = std::chrono::system_clock;

namespace {
constexpr Rgb kRed{255, 0, 0};

// Red fills the middle of the screen; "Marker" is a red square at the top.
const std::string kScene = std::string(kCameraNode) +
                           "[node name=\"Body\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n"
                           "[node name=\"Marker\"]\nposition = (0, 4, 0)\n"
                           "[component type=\"SpriteRenderer\"]\nsprite = res(\"blue.svg\")\n";

// Asks for one capture from its first update and hides the marker then.
class CaptureAsker : public plat::Component {
  PLAT_COMPONENT(CaptureAsker)
 public:
  uint64_t askedIn = 0, deliveredIn = 0;

 protected:
  void update() override {
    if (askedIn) return;
    askedIn = engine().frameCount();
    plat::Ref<CaptureAsker> self(this);
    plat::ScreenCapture::inScene(engine()).capture(engine().require("Main Camera").require<plat::Camera>(), 0, 0,
                                                   [self](const plat::Picture&) {
                                                     if (self) self->deliveredIn = self->engine().frameCount();
                                                   });
    engine().require("Marker").setActive(false);
  }
};
PLAT_REGISTER(CaptureAsker);

class CaptureKit : public RenderTest {
 protected:
  void SetUp() override { load(kScene); }
  plat::Camera& camera() { return engine.require("Main Camera").require<plat::Camera>(); }
  // Asks for a capture; the picture lands in `got`.
  void ask(int w = 0, int h = 0) {
    plat::ScreenCapture::inScene(engine).capture(camera(), w, h, [this](const plat::Picture& p) {
      got = p;
      ++deliveries;
    });
  }
  std::optional<plat::Picture> got;
  int deliveries = 0;
};

TEST_F(CaptureKit, HandsThePictureOverOnALaterFrameWithoutWhatWasHiddenWhenAsked) {
  ask();
  // Hidden in the frame that asks: it must not be in the picture.
  engine.require("Marker").setActive(false);
  EXPECT_FALSE(got);
  runFrames(engine, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(got->width, camera().pixelWidth());
  EXPECT_EQ(got->height, camera().pixelHeight());
  EXPECT_EQ(got->rgb.size(), static_cast<size_t>(got->width) * got->height * 3);
  EXPECT_EQ(pixel(*got, 360, 640), kRed);
  // The marker's place, design (360, 128), shows the background.
  EXPECT_EQ(pixel(*got, 360, 128), kBackground);
  runFrames(engine, 3);
  EXPECT_EQ(deliveries, 1);
}

TEST_F(CaptureKit, AskedForInAnUpdateBeforeTheCaptureObjectsItIsStillTakenAFrameLater) {
  load(kScene + "[node name=\"Asker\"]\n[component type=\"CaptureAsker\"]\n"
                "[node name=\"Own Capture\"]\n[component type=\"ScreenCapture\"]\n");
  auto& asker = engine.require("Asker").require<CaptureAsker>();
  runFrames(engine, 2);
  ASSERT_NE(asker.askedIn, 0u);
  EXPECT_EQ(asker.deliveredIn, asker.askedIn + 1);
}

TEST_F(CaptureKit, ACaptureObjectIsMadeOnFirstUseAndThenReused) {
  EXPECT_EQ(engine.find("ScreenCapture"), nullptr);
  plat::ScreenCapture& first = plat::ScreenCapture::inScene(engine);
  ASSERT_NE(engine.find("ScreenCapture"), nullptr);
  EXPECT_EQ(&plat::ScreenCapture::inScene(engine), &first);
  // One the scene holds is used instead of making another.
  load(kScene + "[node name=\"Own Capture\"]\n[component type=\"ScreenCapture\"]\n");
  EXPECT_EQ(&plat::ScreenCapture::inScene(engine), engine.require("Own Capture").getComponent<plat::ScreenCapture>());
  EXPECT_EQ(engine.find("ScreenCapture"), nullptr);
}

TEST_F(CaptureKit, AGivenSizeScalesThePictureAndZeroKeepsTheCameras) {
  ask(180, 320);
  runFrames(engine, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width, 180);
  EXPECT_EQ(got->height, 320);
  EXPECT_EQ(pixel(*got, 90, 160), kRed);
  got.reset();
  camera().setViewport({0, 0, 0.5f, 0.25f});
  ask();
  runFrames(engine, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width, 360);
  EXPECT_EQ(got->height, 320);
}

// Drawn at a size instead of scaled from the screen: as sharp on a small
// window, and a wider picture sees more of the world rather than a stretch.
TEST_F(CaptureKit, ACaptureDrawnAtASizeDoesNotDependOnTheScreen) {
  engine.service<plat::Graphics>().setScreen(plat::makeSurfaceRenderer(270, 480));
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{720, 1280}, Case{1024, 1280}}) {
    got.reset();
    plat::ScreenCapture::inScene(engine).captureDrawnAt(camera(), c.w, c.h, [this](const plat::Picture& p) { got = p; });
    runFrames(engine, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, c.w);
    EXPECT_EQ(got->height, c.h);
    // The red square, one world unit, is 128 pixels wide in both.
    const int mid = c.w / 2;
    EXPECT_EQ(pixel(*got, mid - 60, 640), kRed) << c.w;
    EXPECT_EQ(pixel(*got, mid + 60, 640), kRed) << c.w;
    EXPECT_EQ(pixel(*got, mid - 70, 640), kBackground) << c.w;
    EXPECT_EQ(pixel(*got, mid + 70, 640), kBackground) << c.w;
  }
  // Without a size the screen's stays the picture's.
  got.reset();
  ask();
  runFrames(engine, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width, 270);
}

TEST_F(CaptureKit, ARequestDiesWithItsSceneAndACompletionMayAskAgain) {
  ask();
  load(kScene);
  runFrames(engine, 2);
  EXPECT_FALSE(got);
  // A completion that asks again is served one frame later, not at once.
  int served = 0;
  std::function<void(const plat::Picture&)> again = [&](const plat::Picture&) {
    if (++served < 3) plat::ScreenCapture::inScene(engine).capture(camera(), 0, 0, again);
  };
  plat::ScreenCapture::inScene(engine).capture(camera(), 0, 0, again);
  for (int frame = 1; frame <= 3; ++frame) {
    runFrames(engine, 1);
    EXPECT_EQ(served, frame);
  }
}

// ---------------------------------------------------------------------------

plat::Picture gradient(int w, int h) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  p.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.rgb[(static_cast<size_t>(y) * w + x) * 3];
      px[0] = static_cast<uint8_t>(x * 255 / w);
      px[1] = static_cast<uint8_t>(y * 255 / h);
      px[2] = 128;
    }
  return p;
}

// 2026-12-23 13:45:07 local time plus some milliseconds.
Clock::time_point localTime(int millis) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 23;
  t.tm_hour = 13;
  t.tm_min = 45;
  t.tm_sec = 7;
  t.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(millis);
}

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PhotoFiles : public ::testing::Test {
 protected:
  PhotoFiles() : engine(configIn(dir)) {
    album().setClock([this] { return now; });
  }
  plat::PhotoAlbum& album() { return engine.service<plat::PhotoAlbum>(); }
  std::filesystem::path data() const { return dir.path() / "data"; }

  TempDir dir;
  plat::Engine engine;
  Clock::time_point now = localTime(42);
  const plat::Picture picture = gradient(72, 128);
};

TEST(PhotoNames, AreThePrefixAndTheLocalTimeToTheMillisecond) {
  EXPECT_EQ(plat::PhotoAlbum::stemFor(localTime(42)), "Photo_2026-12-23-13-45-07-042");
  EXPECT_EQ(plat::PhotoAlbum::stemFor(localTime(999)), "Photo_2026-12-23-13-45-07-999");
  EXPECT_EQ(plat::PhotoAlbum::stemFor(localTime(1000)), "Photo_2026-12-23-13-45-08-000");
}

TEST_F(PhotoFiles, AreJpegAtQuality90InAFolderMadeWhenMissing) {
  ASSERT_FALSE(std::filesystem::exists(data()));
  const auto path = album().saveJpeg(picture);
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->is_absolute());
  EXPECT_EQ(*path, std::filesystem::absolute(data()) / "Photo_2026-12-23-13-45-07-042.jpg");
  const std::string bytes = readFile(*path);
  const std::vector<uint8_t> expected = plat::encodeJpeg(picture, 90);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
  const plat::Picture back = plat::decodeImage(expected);
  EXPECT_EQ(back.width, 72);
  EXPECT_EQ(back.height, 128);
  // Nothing but the photo is left: no temporary file.
  EXPECT_EQ(filesIn(data()), std::vector<std::string>{"Photo_2026-12-23-13-45-07-042.jpg"});
}

TEST_F(PhotoFiles, EqualNamesGetACounterAndANewMillisecondStartsOver) {
  std::vector<std::string> names;
  auto save = [&] { names.push_back(album().saveJpeg(picture).value().filename().string()); };
  save();
  save();
  save();
  now = localTime(43);
  save();
  save();
  EXPECT_EQ(names, (std::vector<std::string>{"Photo_2026-12-23-13-45-07-042.jpg", "Photo_2026-12-23-13-45-07-042 2.jpg",
                                             "Photo_2026-12-23-13-45-07-042 3.jpg", "Photo_2026-12-23-13-45-07-043.jpg",
                                             "Photo_2026-12-23-13-45-07-043 2.jpg"}));
  EXPECT_EQ(filesIn(data()).size(), 5u);
}

TEST_F(PhotoFiles, ANameTakenOnDiskIsNeverOverwritten) {
  // Left by an earlier run in the same millisecond.
  dir.write("data/Photo_2026-12-23-13-45-07-042.jpg", "earlier photo");
  dir.write("data/Photo_2026-12-23-13-45-07-042 2.jpg", "earlier photo 2");
  const auto path = album().saveJpeg(picture);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->filename(), "Photo_2026-12-23-13-45-07-042 3.jpg");
  EXPECT_EQ(readFile(data() / "Photo_2026-12-23-13-45-07-042.jpg"), "earlier photo");
  EXPECT_EQ(readFile(data() / "Photo_2026-12-23-13-45-07-042 2.jpg"), "earlier photo 2");
}

TEST_F(PhotoFiles, AFolderThatCannotBeWrittenGivesOneErrorLineAndNoFile) {
  // A plain file where the folder should be.
  dir.write("data", "not a folder");
  plat::log::Capture log;
  EXPECT_FALSE(album().saveJpeg(picture));
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.texts());
  EXPECT_NE(log.errors()[0].find("Cannot save the photo"), std::string::npos);
  EXPECT_EQ(readFile(data()), "not a folder");
  // A read-only folder (root may write anywhere, so only checked for others).
  std::filesystem::remove(data());
  std::filesystem::create_directories(data());
  ::chmod(data().c_str(), 0555);
  if (::geteuid() != 0) {
    EXPECT_FALSE(album().saveJpeg(picture));
    EXPECT_TRUE(filesIn(data()).empty());
  }
  ::chmod(data().c_str(), 0755);
  // An empty picture is refused before anything is written.
  EXPECT_FALSE(album().saveJpeg(plat::Picture{}));
  EXPECT_TRUE(filesIn(data()).empty());
}

}  // namespace

TEST_F(CaptureKit, APreparedCaptureWaitsForNoRasterisingAndTakesTheSamePicture) {
  std::optional<plat::Picture> pictures[2];
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared" : "not prepared");
    load(kScene);
    frame();  // the screen's sizes made: the capture's are new
    got.reset();
    plat::Graphics& graphics = engine.service<plat::Graphics>();
    if (prepared) {
      plat::ScreenCapture::inScene(engine).prepare(camera());
      runFrames(engine, 1);  // started by the next frame
      // Frames go on while the pictures are made off them.
      EXPECT_TRUE(runUntil(engine, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return graphics.captureReady();
      }, 20.0));
    }
    const uint64_t before = plat::Sprite::rasterCounts().waited;
    ask();
    runFrames(engine, 1);
    ASSERT_TRUE(got);
    const uint64_t waited = plat::Sprite::rasterCounts().waited - before;
    if (prepared) EXPECT_EQ(waited, 0u) << "the capture's frame rasterised";
    else EXPECT_EQ(waited, 2u) << "both sprites at the capture's size";
    pictures[prepared] = got;
  }
  EXPECT_TRUE(pictures[0]->rgb == pictures[1]->rgb) << "the prepared pictures drew another photo";
}

TEST_F(CaptureKit, AHalvedReadIsTheFullReadBoxFiltered) {
  // Edges blend at odd places: a turned square over the body.
  load(kScene + "[node name=\"Turned\"]\nrotation = (0, 0, 33)\nposition = (0.3, 0.2, 0)\n"
                "[component type=\"SpriteRenderer\"]\nsprite = res(\"green.svg\")\ncolor = \"#ffffff80\"\n");
  plat::Graphics& graphics = engine.service<plat::Graphics>();
  graphics.drawFrame(true);
  plat::Renderer& screen = graphics.screen();
  for (const plat::PixelRect r : {screen.screenArea(), plat::PixelRect{100, 300, 240, 180}}) {
    const plat::Picture half = screen.readHalf(r), full = plat::boxDownsample2x(screen.read(r));
    ASSERT_EQ(half.width, r.w / 2);
    ASSERT_EQ(half.height, r.h / 2);
    EXPECT_TRUE(half.rgb == full.rgb) << r.x << "," << r.y;
  }
}
