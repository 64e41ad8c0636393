// Hostile input: each case found by hammering the game with broken files and
// random play is one clear error line, with no crash, no runaway memory and
// no lost file. Fixtures live in tests/fixtures/hostile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/base/read_file.h"
#include "platform/core/engine.h"
#include "platform/core/json_record.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/scene/scene_file.h"
#include "platform/services/device.h"
#include "platform/services/stored_settings.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;
using testing_support::TempDir;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(POMPLET_TEST_DIR) / "fixtures" / "hostile";

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be negative
// there and count as below 0x20. An empty string has none, and 0x7f is not counted.
bool hasControlCharacter(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string fileText(const std::filesystem::path& p) { return readFile(p).value_or("<missing>"); }

// ---- scene files ---------------------------------------------------------

struct DeepCase {
  const char* name;
  std::string text;
  friend void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }
};

class SceneNesting : public testing::TestWithParam<DeepCase> {};

TEST_P(SceneNesting, DeepNestingIsRefusedWithTheFileAndLine) {
  Engine e;
  log::Capture cap;
  EXPECT_FALSE(e.loadSceneFromText(GetParam().text, "deep.scene", "Deep"));
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_EQ(cap.errors()[0], "Scene refused: deep.scene:2: values nest deeper than 64 levels");
}

const std::string kNode = "[node name=\"A\"]\n";
const std::string kComp = "[node name=\"A\"]\n[component type=\"AudioSource\"]\n";
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneNesting,
    testing::Values(DeepCase{"lists", kNode + "x = " + repeat("[", 10000)},
                    DeepCase{"records", kNode + "x = " + repeat("{a = ", 10000)},
                    DeepCase{"calls", kNode + "x = " + repeat("call(", 50000)},
                    DeepCase{"node_header", "\n[node name=\"A\" x=" + repeat("[", 50000) + "]\n"},
                    DeepCase{"mixed", kNode + "x = " + repeat("[{a = call(", 5000)}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins both sides of the limit: 64 nested lists parse into one field, 65 throw. The lists are
// closed properly, so depth is the only difference between the two texts.
TEST(SceneNesting, NestingUpToTheLimitStillReads) {
  const std::string text = kComp + "x = " + repeat("[", 64) + repeat("]", 64) + "\n";
  const SceneDesc d = parseScene(text, "ok.scene");
  ASSERT_EQ(d.nodes.size(), 1u);
  ASSERT_EQ(d.nodes[0].components[0].fields.size(), 1u);
  EXPECT_THROW(parseScene(kComp + "x = " + repeat("[", 65) + repeat("]", 65) + "\n", "deep.scene"), SceneError);
}

// ---- loaders: caps, paths, clear errors -----------------------------------

struct LoadCase {
  const char* name;
  const char* component;
  std::string field;
  std::string expected;  // part of the one error line
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class HostileAssets : public testing::TestWithParam<LoadCase> {
 protected:
  HostileAssets() {
    EngineConfig c = testing_support::configIn(dir);
    c.assetsDir = kFixtures;
    engine = std::make_unique<Engine>(c);
  }
  // Declared before engine: members are destroyed in reverse order, so the engine goes first and
  // the folder object outlives it.
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_P(HostileAssets, AreRefusedWithOneLineNamingTheFileBeforeAnythingIsAllocated) {
  const LoadCase& c = GetParam();
  const std::string text = "[node name=\"N\"]\n[component type=\"" + std::string(c.component) + "\"]\n" + c.field + "\n";
  log::Capture cap;
  EXPECT_FALSE(engine->loadSceneFromText(text, "h.scene", "H"));
  ASSERT_EQ(cap.errors().size(), 1u);
  const std::string line = cap.errors()[0];
  EXPECT_EQ(line.rfind("Scene refused: h.scene:3: ", 0), 0u) << line;
  EXPECT_NE(line.find(c.expected), std::string::npos) << line;
  EXPECT_FALSE(hasControlCharacter(line)) << line;
}

// Oversized pictures are refused on their declared size, 60000x60000 for the PNG. Damaged sounds
// name the byte where the trouble lies. Numbers name the allowed range, so count = 2000000000 is
// answered with 0 to 10000. In control_characters the scene text holds the escapes \n and \t,
// which the reader turns into real control characters and the message shows as \x0a and \x09.
// speed = 1e300 fits a double but not a float, whose largest value is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileAssets,
    testing::Values(
        LoadCase{"png_60000_square", "SpriteRenderer", "sprite = res(\"huge_declared.png\")",
                 "N: SpriteRenderer.sprite: " + (kFixtures / "huge_declared.png").string() +
                     " is not a picture we load: picture too large: 60000x60000"},
        LoadCase{"svg_100000_square", "SpriteRenderer", "sprite = res(\"huge_declared.svg\")",
                 "huge_declared.svg declares a picture too large: 100000x100000"},
        LoadCase{"svg_empty_viewbox", "SpriteRenderer", "sprite = res(\"empty_viewbox.svg\")",
                 "empty_viewbox.svg has a malformed viewBox"},
        LoadCase{"svg_cut_in_its_tag", "SpriteRenderer", "sprite = res(\"viewbox_at_end.svg\")",
                 "viewbox_at_end.svg is truncated inside its <svg> tag"},
        LoadCase{"svg_truncated", "SpriteRenderer", "sprite = res(\"truncated.svg\")",
                 "truncated.svg is truncated (it does not end with </svg>)"},
        LoadCase{"gif_named_png", "SpriteRenderer", "sprite = res(\"not_a_picture.png\")", "not a PNG or JPEG"},
        LoadCase{"wav_at_1_hz", "AudioSource", "clip = res(\"wav_at_1hz.ogg\")",
                 "cannot load sound \"wav_at_1hz.ogg\": unsupported sample rate 1 Hz"},
        LoadCase{"ogg_corrupt_page", "AudioSource", "clip = res(\"corrupt_page.ogg\")",
                 "cannot load sound \"corrupt_page.ogg\": the page at byte 58 is corrupt"},
        LoadCase{"ogg_corrupt_last_page", "AudioSource", "clip = res(\"corrupt_last_page.ogg\")",
                 "the page at byte 6435 is corrupt"},
        LoadCase{"ogg_missing_page", "AudioSource", "clip = res(\"missing_page.ogg\")",
                 "a page is missing before byte 2347"},
        LoadCase{"ogg_cut_short", "AudioSource", "clip = res(\"truncated.ogg\")",
                 "the data is truncated at byte 6435"},
        LoadCase{"wav_data_longer_than_the_file", "AudioSource", "clip = res(\"wav_data_longer_than_file.wav\")",
                 "WAV chunk at byte 36 runs past the end"},
        LoadCase{"png_chunk_longer_than_the_file", "SpriteRenderer", "sprite = res(\"png_chunk_past_end.png\")",
                 "PNG chunk at byte 33 runs past the end"},
        LoadCase{"device_file", "SpriteRenderer", "sprite = res(\"/dev/zero\")",
                 "\"/dev/zero\" is not a path inside the assets folder"},
        LoadCase{"sound_outside", "AudioSource", "clip = res(\"../../../assets/sounds/Click-12.ogg\")",
                 "not a path inside the assets folder"},
        LoadCase{"control_characters", "SpriteRenderer", "sprite = res(\"a\\n\\tb.svg\")",
                 "\"a\\x0a\\x09b.svg\" is not a path"},
        LoadCase{"a_folder", "SpriteRenderer", "sprite = res(\".\")", "it is a folder, not a file"},
        LoadCase{"two_billion_particles", "ParticleSystem", "count = 2000000000",
                 "N: ParticleSystem.count: must be from 0 to 10000, got 2000000000"},
        LoadCase{"particles_living_forever", "ParticleSystem", "lifetime = 1e30", "lifetime: must be from 0 to 60, got 1e+30"},
        LoadCase{"camera_of_no_height", "Camera", "orthographicSize = 0",
                 "N: Camera.orthographicSize: must be from 0.01 to 100000, got 0"},
        LoadCase{"camera_upside_down", "Camera", "orthographicSize = -5", "must be from 0.01 to 100000, got -5"},
        LoadCase{"viewport_beyond_the_screen", "Camera", "viewport = {width = 40}",
                 "N: Camera.viewport: width: must be from 0 to 1, got 40"},
        LoadCase{"giant_font", "Text", "fontSize = 100000", "N: Text.fontSize: must be from 0 to 500, got 100000"},
        LoadCase{"float_beyond_float", "ParticleSystem", "speed = 1e300", "number out of range 1e300"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the refused SVGs: an intact file from the same folder loads without an error
// line, so the refusals are not caused by the setup. A plain TEST does not get the fixture class
// of that name, hence its own folder and engine.
TEST(HostileAssets, AWholeSvgOfTheSameShapeLoads) {
  TempDir dir;
  EngineConfig c = testing_support::configIn(dir);
  c.assetsDir = kFixtures;
  Engine e(c);
  log::Capture cap;
  EXPECT_TRUE(e.loadSceneFromText("[node name=\"N\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"whole.svg\")\n",
                                  "ok.scene", "Ok"));
  EXPECT_TRUE(cap.errors().empty());
}

// Zooms, one camera size a frame; each asks for more pixels than a raster may have.
struct ZoomCase {
  const char* name;
  std::vector<float> sizes;
  const char* says;  // the one error line, a piece of it
};

class TooFarZoom : public ::testing::TestWithParam<ZoomCase> {};

// Sets one camera size before each drawn frame and expects a single error line for the whole run,
// so a raster refused once must not be reported again on later frames, even when the size asked
// for changes.
TEST_P(TooFarZoom, RefusesTheRasterOnceAndDrawsOn) {
  const ZoomCase& z = GetParam();
  TempDir dir;
  EngineConfig c = testing_support::configIn(dir);
  c.assetsDir = kFixtures;
  Engine e(c);
  ASSERT_TRUE(e.loadSceneFromText("[node name=\"Cam\"]\n[component type=\"Camera\"]\n"
                                  "[node name=\"N\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"whole.svg\")\n",
                                  "zoom.scene", "Zoom"));
  Camera& camera = e.findByPath("Cam")->require<Camera>();
  log::Capture cap;
  for (const float size : z.sizes) {
    camera.setOrthographicSize(size);
    e.service<Graphics>().drawFrame();
  }
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_NE(cap.errors()[0].find(z.says), std::string::npos) << cap.errors()[0];
}

// The line names the size asked for first. At 0.01 one design pixel covers 500 output pixels, so
// 64 of them need 32000; at 0.02 the camera sees twice as much, which gives 250 and 16000.
// ZoomingIn starts at 0.02 and therefore reports 16000, although its later frames ask for more.
INSTANTIATE_TEST_SUITE_P(
    HostileAssets, TooFarZoom,
    // 64 design pixels at 500 output pixels each: 1280 pixels see 0.02 world units of 128.
    ::testing::Values(ZoomCase{"Held", {0.01f, 0.01f, 0.01f}, "whole.svg: 32000x32000 pixels are too many"},
                      ZoomCase{"ZoomingIn", {0.02f, 0.016f, 0.013f, 0.011f, 0.01f}, "whole.svg: 16000x16000 pixels"},
                      ZoomCase{"ZoomingOut", {0.01f, 0.011f, 0.013f, 0.016f, 0.02f}, "whole.svg: 32000x32000 pixels"},
                      ZoomCase{"ToAndFro", {0.01f, 0.02f, 0.01f, 0.02f}, "whole.svg: 32000x32000 pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names from data that would leave their folder are refused; every other
// name stays as written, under the folder.
TEST(PathsFromData, StayInsideTheirFolder) {
  const std::filesystem::path root = "/game/assets";
  // A ".." part is refused wherever it stands, even in a/b/../c, which would resolve to a place
  // inside the folder. The empty name, absolute paths and control characters, 0x7f included, are
  // refused too.
  for (const char* outside : {"", "/etc/passwd", "..", "../x.svg", "a/../../x", "a/..", "a/b/../c", "a\nb", "a\x7f"})
    EXPECT_FALSE(pathUnder(root, outside)) << outside;
  // Dots within a longer name do not count: ..x, x.., a/..b/c and ... are ordinary names, because
  // only a part that is exactly ".." climbs.
  for (const char* inside : {"x.svg", "art/ui/x.svg", ".", "./x", "a/./b", "..x", "x..", "a/..b/c", "a//b", "a/b/", "..."}) {
    const auto p = pathUnder(root, inside);
    ASSERT_TRUE(p) << inside;
    // Paths compare part by part, so a result that had been normalised, a/b for a/./b, would fail
    // here.
    EXPECT_EQ(*p, root / inside) << inside;
  }
}

// ---- scene names, build list --------------------------------------------

TEST(SceneNames, AFolderOrAPathOutsideTheScenesIsRefused) {
  TempDir dir;
  // A folder bearing the exact file name the scene "Folder" would have, so the name passes and the
  // reading fails.
  std::filesystem::create_directories(dir.path() / "scenes" / "Folder.scene");
  // This scene exists, so refusing "../outside" has to come from the name and not from a missing
  // file.
  dir.write("outside.scene", "[node name=\"Outside\"]\n");
  Engine e(testing_support::configIn(dir));
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {{"Folder", "Scene \"Folder\" could not be loaded: cannot read "},
               {"../outside", "Scene \"../outside\" could not be loaded: not a scene name"},
               {"/tmp/x", "Scene \"/tmp/x\" could not be loaded: not a scene name"}};
  for (const auto& c : cases) {
    log::Capture cap;
    EXPECT_FALSE(e.loadSceneNow(c.name)) << c.name;
    ASSERT_EQ(cap.errors().size(), 1u) << c.name;
    EXPECT_EQ(cap.errors()[0].rfind(c.expected, 0), 0u) << cap.errors()[0];
  }
  log::Capture cap;
  EXPECT_FALSE(e.loadSceneNow("Folder"));
  EXPECT_NE(cap.errors()[0].find("it is a folder, not a file"), std::string::npos) << cap.errors()[0];
}

TEST(BuildList, GarbageLinesAreDroppedWithALineEachAndNoControlCharacters) {
  TempDir dir;
  dir.write("scenes/build_list.txt",
            "# the order\nFirst\n\x1b[31mred\x07\n../../etc/passwd\n/etc/passwd\r\nSecond\n\x01\x02\x03\n");
  log::Capture cap;
  Engine e(testing_support::configIn(dir));
  EXPECT_EQ(e.buildList(), (std::vector<std::string>{"First", "Second"}));
  ASSERT_EQ(cap.errors().size(), 4u);
  for (const auto& line : cap.errors()) {
    EXPECT_FALSE(hasControlCharacter(line)) << line;
    EXPECT_NE(line.find("is not a scene name; line ignored"), std::string::npos) << line;
  }
  EXPECT_NE(cap.errors()[0].find(":3: \"\\x1b[31mred\\x07\""), std::string::npos) << cap.errors()[0];
}

// ---- JSON records ---------------------------------------------------------

struct Entry {
  // One field for each kind of value under test: text, whole number, fraction and flag. The
  // defaults are what a key absent from the JSON leaves in place.
  std::string name;
  int priority = 5;
  float weight = 1;
  bool shown = true;
};
struct Feed {
  int version = 1;
  std::vector<Entry> games;
};

}  // namespace

namespace plat {
// A specialization has to stand in the namespace of its template or one around it, so the unnamed
// namespace is closed before these two and reopened below. It must also come before the first
// fillFromJson that needs it. describe ties each JSON key to a member, and the member's type
// decides which values are accepted.
template <>
struct RecordDescription<Entry> {
  template <class B>
  static void describe(B& b) {
    b.field("name", &Entry::name).field("priority", &Entry::priority).field("weight", &Entry::weight).field(
        "shown", &Entry::shown);
  }
};
template <>
struct RecordDescription<Feed> {
  template <class B>
  static void describe(B& b) {
    b.field("version", &Feed::version).field("games", &Feed::games);
  }
};
}  // namespace plat

namespace {

// Each message starts with the path to the key. 4294967297 is 2^32 + 1 and would wrap to 1 in 32
// bits, and 18446744073709551615 would become -1; both must be refused. 3.0 is refused as well,
// since a whole number may not be written with a decimal point, and 1e39 is beyond the largest
// float.
TEST(JsonRecords, OutOfRangeAndMistypedValuesAreAJsonErrorNamingTheKey) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {{R"({"version": 1e400})", "version: number out of range"},
               {R"({"version": 1e30})", "version: expected a whole number"},
               {R"({"version": 2.5})", "version: expected a whole number"},
               {R"({"version": 3.0})", "version: expected a whole number"},
               {R"({"version": true})", "version: expected a whole number"},
               {R"({"version": 4294967297})", "version: number out of range"},
               {R"({"version": 18446744073709551615})", "version: number out of range"},
               {R"({"version": -2147483649})", "version: number out of range"},
               {R"({"games": [{"priority": 1.5}]})", "games: item 0: priority: expected a whole number"},
               {R"({"games": [{"name": 7}]})", "games: item 0: name: expected a text"},
               {R"({"games": [{}, {"shown": 1}]})", "games: item 1: shown: expected true or false"},
               {R"({"games": [{"weight": 1e39}]})", "games: item 0: weight: number out of range"},
               {R"({"games": [{"weight": "heavy"}]})", "games: item 0: weight: expected a number"}};
  for (const auto& c : cases) {
    Feed feed;
    try {
      fillFromJson(c.text, feed);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const JsonError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.key, 0), 0u) << c.text << " -> " << e.what();
    } catch (const std::exception& e) {
      // Any other exception type is a failure: a parser's own error must not get past fillFromJson
      // in place of a JsonError.
      ADD_FAILURE() << c.text << " escaped as " << e.what();
    }
  }
}

TEST(JsonRecords, TheWholeRangeOfAFieldIsAccepted) {
  Feed feed;
  fillFromJson(R"({"version": -2147483648, "games": [{"priority": 2147483647, "weight": 2}]})", feed);
  // Written as a difference because 2147483648 does not fit an int, so the plain literal would
  // have a wider type.
  EXPECT_EQ(feed.version, -2147483647 - 1);
  ASSERT_EQ(feed.games.size(), 1u);
  EXPECT_EQ(feed.games[0].priority, 2147483647);
  EXPECT_FLOAT_EQ(feed.games[0].weight, 2.0f) << "a whole number is a fine value for a fraction";
}

// ---- stored settings --------------------------------------------------------

TEST(StoredSettingsHostile, EveryCorruptFileIsKeptUnderItsOwnName) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  // The third text is valid JSON but a list, and settings must be an object, so it counts as
  // corrupt too.
  const char* broken[] = {"{\"a\": 1", "\x01\x02 second", "[\"third\"]"};
  for (const char* text : broken) {
    dir.write("settings.json", text);
    log::Capture cap;
    // Opening sets the bad file aside; the save that follows writes a good settings.json, which
    // the next round overwrites with its own broken text. Earlier copies must not be replaced, so
    // the names run .corrupt, .corrupt-1, .corrupt-2.
    StoredSettings s(file);
    EXPECT_EQ(cap.errors().size(), 1u);
    EXPECT_TRUE(s.setInt("b", 2));
  }
  EXPECT_EQ(fileText(dir.path() / "settings.json.corrupt"), broken[0]);
  EXPECT_EQ(fileText(dir.path() / "settings.json.corrupt-1"), broken[1]);
  EXPECT_EQ(fileText(dir.path() / "settings.json.corrupt-2"), broken[2]);
  EXPECT_EQ(StoredSettings(file).getInt("b"), 2);
}

TEST(StoredSettingsHostile, RefusedValuesAreLoggedIgnoredAndWrittenBackAsTheyWere) {
  // Each raw value is valid JSON that is no int: 4294967297 would wrap to 1, -2147483649 is one
  // below the smallest int, and the rest are of another kind.
  const struct {
    const char* key;
    const char* raw;
  } cases[] = {{"wraps_to_one", "4294967297"}, {"below_int", "-2147483649"}, {"fraction", "2.5"},
               {"flag", "true"},          {"text", "\"7\""},          {"list", "[1,2]"}};
  for (const auto& c : cases) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    dir.write("settings.json", std::string("{\"kept\": 4, \"") + c.key + "\": " + c.raw + "}");
    log::Capture cap;
    StoredSettings s(file);
    ASSERT_EQ(cap.errors().size(), 1u) << c.key;
    EXPECT_NE(cap.errors()[0].find(std::string("\"") + c.key + "\""), std::string::npos) << cap.errors()[0];
    EXPECT_FALSE(s.hasKey(c.key));
    EXPECT_EQ(s.getInt(c.key, -9), -9);
    EXPECT_EQ(s.getInt("kept"), 4);
    // This save must not lose the refused value: the file is parsed again below and compared with
    // the raw text.
    EXPECT_TRUE(s.setInt("new", 1));
    const auto saved = nlohmann::json::parse(fileText(file));
    EXPECT_EQ(saved[c.key], nlohmann::json::parse(c.raw)) << c.key << " was changed on saving";
    EXPECT_EQ(saved["new"], 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.corrupt"));
  }
}

TEST(StoredSettingsHostile, ALinkWhereATemporaryFileMightBeIsNeverWrittenThrough) {
  TempDir dir;
  dir.write("victim.txt", "keep me");
  // Both links lead to victim.txt. A save that opened one of these names for writing would follow
  // the link and overwrite the file it points to.
  for (const char* name : {"settings.json.tmp", "settings.json.tmp-000000"})
    std::filesystem::create_symlink(dir.path() / "victim.txt", dir.path() / name);
  StoredSettings s(dir.path() / "settings.json");
  EXPECT_TRUE(s.setInt("a", 1));
  EXPECT_EQ(fileText(dir.path() / "victim.txt"), "keep me");
  EXPECT_EQ(StoredSettings(dir.path() / "settings.json").getInt("a"), 1);
}

// Killed saves left their temporary files beside the settings and the photos;
// the next start removes the old ones and leaves a fresh one, which another
// instance may be writing right now.
TEST(KilledSaves, AStartRemovesTheirOldTemporaryFilesOnly) {
  TempDir dir;
  const auto data = dir.path() / "data";
  // Ten minutes is old enough for the clean-up to act; the file left with its current time is not.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
  for (const char* name : {"settings.json.tmp-k1LLed", "Photo_2026-12-31-10-00-00-000.jpg.tmp-a0B1c2", "fresh.json.tmp-n0wn0w"}) {
    dir.write("data/" + std::string(name), "half a save");
    if (name[0] != 'f') std::filesystem::last_write_time(data / name, old);
  }
  const std::string log = (dir.path() / "game.log").string();
  ASSERT_EQ(testing_support::runCommand(std::string(POMPLET_BINARY) + " --headless --frames 1 --data-dir " +
                                        data.string() + " --log " + log + " 2>/dev/null"),
            0);
  EXPECT_FALSE(std::filesystem::exists(data / "settings.json.tmp-k1LLed"));
  EXPECT_FALSE(std::filesystem::exists(data / "Photo_2026-12-31-10-00-00-000.jpg.tmp-a0B1c2"));
  EXPECT_TRUE(std::filesystem::exists(data / "fresh.json.tmp-n0wn0w"));
  EXPECT_NE(fileText(log).find("Removed 2 temporary file(s) of interrupted saves from " + data.string()),
            std::string::npos)
      << fileText(log);
}

// Two processes save as fast as they can while a third reads: every read
// sees a whole file and every save succeeds.
TEST(StoredSettingsHostile, TwoProcessesSavingAtOnceNeverShowAReaderABrokenFile) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  StoredSettings(file).setInt("n", 0);
  std::vector<pid_t> writers;
  for (int w = 0; w < 2; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child leaves through _exit on both paths, so the destructors and the remaining tests
      // it inherited by fork never run in it; dir belongs to the parent.
      log::setStderr(false);
      StoredSettings s(file);
      for (int i = 1; i < 300; ++i)
        if (!s.setInt("n", i)) _exit(1);
      _exit(0);
    }
    writers.push_back(pid);
  }
  int reads = 0, running = 2;
  bool broken = false;
  // Reads until the writers have ended, with a cap of 20000 rounds, and stops at the first broken
  // read so that the count tells which one it was.
  while (running > 0 && reads < 20000 && !broken) {
    log::Capture cap;
    StoredSettings r(file);
    broken = !cap.errors().empty() || !r.hasKey("n");
    ++reads;
    running = 0;
    for (pid_t pid : writers) running += waitpid(pid, nullptr, WNOHANG) == 0 ? 1 : 0;
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  EXPECT_FALSE(broken) << "read " << reads << " saw a broken file";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.corrupt"));
}

// The first three lose a single value, the last three the whole file: 1e400 makes everything
// unreadable, while 99999999999 is a number that merely does not fit. The fallback of -1 differs
// from the built-in 3, so getting 3 shows that the default was used.
TEST(RemoteSettingsHostile, BadFilesAndValuesKeepTheDefaultsWithALine) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"{\"pingThreshold\": 99999999999}", "Remote setting \"pingThreshold\" refused"},
               {"{\"pingThreshold\": \"9\"}", "Remote setting \"pingThreshold\" refused"},
               {"{\"pingThreshold\": 2.5}", "Remote setting \"pingThreshold\" refused"},
               {"{\"pingThreshold\": 1e400}", "Remote settings unreadable, using defaults: pingThreshold: number out"},
               {"[9]", "Remote settings unreadable, using defaults: not an object"},
               {"{\"pingThreshold\": 9", "Remote settings unreadable, using defaults: malformed JSON"}};
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("data/remote_settings.json", c.text);
    log::Capture cap;
    Engine e(testing_support::configIn(dir));
    EXPECT_EQ(e.service<RemoteSettings>().getInt("pingThreshold", -1), 3) << c.text;
    ASSERT_EQ(cap.errors().size(), 1u) << c.text;
    EXPECT_EQ(cap.errors()[0].rfind(c.expected, 0), 0u) << cap.errors()[0];
  }
}

// ---- opening addresses -------------------------------------------------------

// Children of this process that have ended but were never reaped.
int zombieChildren() {
  int zombies = 0;
  // Linux lists children per thread, so every thread's list is read, not that of the main thread
  // alone.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream children(task.path() / "children");
    for (int pid; children >> pid;) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      // The line reads like "123 (sh) Z 1". The name in brackets may hold spaces or brackets of
      // its own, so the search runs from the end; the state letter stands two characters after the
      // last bracket. A child that vanished meanwhile gives an empty line and is not counted.
      const size_t close = line.rfind(')');
      if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') ++zombies;
    }
  }
  return zombies;
}

// Replaces the system's opener with a script that appends its first argument as a line to
// opened.txt, so a test can read which addresses really reached an external program.
class Opener : public testing::Test {
 protected:
  Opener() {
    dir.write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + (dir.path() / "opened.txt").string() + "\"\n");
    std::filesystem::permissions(dir.path() / "opener.sh", std::filesystem::perms::owner_all);
    device().setOpener((dir.path() / "opener.sh").string());
  }
  Device& device() { return e.service<Device>(); }
  TempDir dir;
  Engine e;
};

TEST_F(Opener, EveryOpenerStartedIsReapedAndGotTheAddress) {
  std::string expected;
  for (int i = 0; i < 23; ++i) {
    const std::string url = "https://example.org/page?n=" + std::to_string(i);
    ASSERT_TRUE(device().openUrl(url));
    expected += url + "\n";
  }
  // Waits for the openers to end, running a frame after each pause. After 2000 rounds, four
  // seconds of pauses, it gives up and the checks below fail.
  for (int frame = 0; frame < 2000 && device().runningOpeners() > 0; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    runFrames(e, 1);
  }
  EXPECT_EQ(device().runningOpeners(), 0u);
  EXPECT_EQ(zombieChildren(), 0);
  // Lines from parallel openers may come in any order.
  std::vector<std::string> got, want;
  std::istringstream a(fileText(dir.path() / "opened.txt")), b(expected);
  for (std::string l; std::getline(a, l);) got.push_back(l);
  for (std::string l; std::getline(b, l);) want.push_back(l);
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

TEST_F(Opener, AddressesWithControlCharactersOrSpacesNeverReachTheOpener) {
  for (const char* url : {"https://a.example/\v", "https://a.example/\f", "https://a.example/\x1b[2J",
                          "https://a.example/\x7f", "https://a.example/a b", "https://a.example/\nx",
                          "https://a.example/\t"}) {
    log::Capture cap;
    EXPECT_FALSE(device().openUrl(url));
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_FALSE(hasControlCharacter(cap.errors()[0])) << cap.errors()[0];
  }
  // The address must be neither recorded nor passed on; the script creates opened.txt on its first
  // run, so the file must be missing.
  EXPECT_TRUE(device().openedUrls().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "opened.txt"));
}

}  // namespace
