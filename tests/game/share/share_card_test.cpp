// The desktop's share card: a share shows it with the photo and where it
// was saved; each choice starts its program (stand-ins on PATH that note
// their arguments and input) and says on the card how it went: worked,
// failed with its exit status, or not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/media/image_codec.h"
#include "platform/services/share_sheet.h"
#include "share/ShareCard.h"

using namespace testing_support;

namespace {

// The panel starts inactive, so the card can only be showing because a share opened it. The node
// names under Host/Panel are also the ones that line() looks up.
const char* kCardScene = R"(
[node name="Main Camera"]
[component type="Camera"]
[node name="Host"]
[component type="Canvas"]
[component type="ShareCard"]
panel = node("Host/Panel")
photo = node("Host/Panel/Photo")
saved = node("Host/Panel/Saved")
folderStatus = node("Host/Panel/Folder Status")
copyStatus = node("Host/Panel/Copy Status")
emailStatus = node("Host/Panel/Email Status")
[node name="Panel" parent="Host" active=false]
[node name="Photo" parent="Host/Panel"]
[component type="RawImage"]
[node name="Saved" parent="Host/Panel"]
[component type="Text"]
[node name="Folder Status" parent="Host/Panel"]
[component type="Text"]
[node name="Copy Status" parent="Host/Panel"]
[component type="Text"]
[node name="Email Status" parent="Host/Panel"]
[component type="Text"]
)";

constexpr double kStep = 1.0 / 60.0;

// One desktop to test: which programs it has, how they end, and what the card should then say for
// each of the three choices.
struct Tools {
  const char* label;
  std::vector<std::string> installed;  // stand-ins on PATH
  int exitStatus;
  bool wayland;
  std::string clipboardTool;  // the one that should be used, if any
  std::string folderSays, copySays, emailSays;
};
void PrintTo(const Tools& t, std::ostream* os) { *os << t.label; }

class ShareCardChoices : public ::testing::TestWithParam<Tools> {
 protected:
  // PATH holds nothing but the test's own bin folder, so programs installed on the machine running
  // the tests cannot be picked up. Without Wayland its variable is set to an empty string, which
  // hides a value inherited from the real session.
  ShareCardChoices()
      : path("PATH", (dir.path() / "bin").string()),
        x11("DISPLAY", ":42"),
        wayland("WAYLAND_DISPLAY", GetParam().wayland ? "wayland-7" : ""),
        engine(config()) {}
  plat::EngineConfig config() {
    plat::EngineConfig c = configIn(dir);
    c.headless = false;  // a desktop: the programs are started
    c.fixedStep = true;
    std::filesystem::create_directories(dir.path() / "bin");
    for (const std::string& tool : GetParam().installed) {
      const std::string notes = (dir.path() / tool).string();
      dir.write("bin/" + tool, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + notes + ".args'\n/bin/cat > '" + notes +
                                   ".input'\nexit " + std::to_string(GetParam().exitStatus) + "\n");
      ::chmod((dir.path() / "bin" / tool).c_str(), 0755);
    }
    return c;
  }
  void SetUp() override {
    ASSERT_TRUE(engine.loadSceneFromText(kCardScene, "card.scene", "Card"));
    card = engine.findByPath("Host")->getComponent<ShareCard>();
    ASSERT_NE(card, nullptr);
    // Three bytes a pixel: 8 x 10 x 3 = 240 bytes of one grey. The encoded file is kept in
    // photoBytes to be compared with what the clipboard tool receives.
    plat::Picture p{8, 10, std::vector<uint8_t>(8 * 10 * 3, 200)};
    const std::vector<uint8_t> jpeg = plat::encodeJpeg(p, 90);
    photoBytes.assign(jpeg.begin(), jpeg.end());
    dir.write("photos/Photo_1.jpg", photoBytes);
  }
  std::string photo() const { return (dir.path() / "photos" / "Photo_1.jpg").string(); }
  std::string line(const std::string& name) {
    return engine.findByPath("Host/Panel/" + name)->require<plat::Text>().text();
  }
  std::string noted(const std::string& tool, const char* what) {
    return readFile(dir.path() / (tool + what));
  }

  // The order of these members matters. They are built from top to bottom, so the folder exists
  // before PATH points into it, and the environment is set before the engine starts. They are
  // destroyed in reverse, the engine first.
  TempDir dir;
  ScopedEnv path, x11, wayland;
  plat::Engine engine;
  ShareCard* card = nullptr;
  std::string photoBytes;
};

TEST_P(ShareCardChoices, EachChoiceSaysOnTheCardHowItWent) {
  plat::ShareRequest(engine).addFile(photo()).setSubject("A subject").setText("Some text").share();
  ASSERT_TRUE(card->showing());
  EXPECT_EQ(line("Saved"), "Saved in " + (dir.path() / "photos").string() + " as Photo_1.jpg");
  const auto* shown = engine.findByPath("Host/Panel/Photo")->require<plat::RawImage>().texture().get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width(), 8);

  // Capturing begins after the share, so the log holds only what the choices write.
  plat::log::Capture log;
  card->OpenPhotoFolder();
  card->CopyPhoto();
  card->EmailPhoto();
  // Under way until the programs have ended; the next frame tells.
  EXPECT_EQ(line("Copy Status"), "...");
  engine.frame(kStep);
  EXPECT_EQ(line("Folder Status"), GetParam().folderSays);
  EXPECT_EQ(line("Copy Status"), GetParam().copySays);
  EXPECT_EQ(line("Email Status"), GetParam().emailSays);
  EXPECT_EQ(log.count("Share card, Copy Status: " + GetParam().copySays), 1u) << ::testing::PrintToString(log.texts());

  // What each program was given: its arguments as a list, the picture as
  // the clipboard tool's input.
  const auto& tools = GetParam().installed;
  const auto has = [&](const char* tool) { return std::find(tools.begin(), tools.end(), tool) != tools.end(); };
  // A single line means a single argument: the folder itself is opened, not the photo in it.
  if (has("xdg-open")) EXPECT_EQ(noted("xdg-open", ".args"), (dir.path() / "photos").string() + "\n");
  if (has("xdg-email"))
    EXPECT_EQ(noted("xdg-email", ".args"), "--subject\nA subject\n--body\nSome text\n--attach\n" + photo() + "\n");
  const std::string& clip = GetParam().clipboardTool;
  if (clip == "xclip") EXPECT_EQ(noted(clip, ".args"), "-selection\nclipboard\n-target\nimage/jpeg\n");
  if (clip == "wl-copy") EXPECT_EQ(noted(clip, ".args"), "--type\nimage/jpeg\n");
  // Compares the whole JPEG byte for byte, so a shortened or altered copy fails.
  if (!clip.empty()) EXPECT_EQ(noted(clip, ".input"), photoBytes);
  for (const char* other : {"xclip", "wl-copy"})
    if (clip != other) EXPECT_FALSE(std::filesystem::exists(dir.path() / (std::string(other) + ".args"))) << other;
}

const std::vector<std::string> kAll = {"xdg-open", "xclip", "wl-copy", "xdg-email"};
// The cases fix how the clipboard tool is chosen. With Wayland and everything installed it is
// wl-copy; with Wayland but no wl-copy it is xclip. "Failing" has both tools but no Wayland, and
// gets xclip. The labels become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tools, ShareCardChoices,
    ::testing::Values(
        Tools{"X11", {"xdg-open", "xclip", "xdg-email"}, 0, false, "xclip", "Opened the photos folder",
              "Copied to the clipboard", "Opened in the mail program"},
        Tools{"Wayland", kAll, 0, true, "wl-copy", "Opened the photos folder", "Copied to the clipboard",
              "Opened in the mail program"},
        Tools{"WaylandWithXclipOnly", {"xclip"}, 0, true, "xclip", "Did not work: xdg-open is not installed",
              "Copied to the clipboard", "Did not work: xdg-email is not installed"},
        Tools{"Failing",
              kAll,
              3,
              false,
              "xclip",
              "Did not work: xdg-open failed (exit status 3)",
              "Did not work: xclip failed (exit status 3)",
              "Did not work: xdg-email failed (exit status 3)"},
        Tools{"Missing", {}, 0, false, "", "Did not work: xdg-open is not installed",
              "Did not work: wl-copy or xclip is not installed", "Did not work: xdg-email is not installed"},
        Tools{"WaylandWithoutWlCopy", {"xdg-open", "xdg-email", "xclip"}, 0, true, "xclip", "Opened the photos folder",
              "Copied to the clipboard", "Opened in the mail program"}),
    [](const auto& info) { return std::string(info.param.label); });

// A photo that cannot be read still opens the card, saying so; its choices
// still go (the mail without the file's picture shown).
class ShareCardBroken : public ShareCardChoices {};
// The failure is told twice, on the card and as exactly one error in the log, and the card can
// still be closed as usual.
TEST_P(ShareCardBroken, APhotoThatCannotBeReadIsSaidOnTheCard) {
  dir.write("photos/Photo_1.jpg", "not a picture");
  plat::log::Capture log;
  plat::ShareRequest(engine).addFile(photo()).setSubject("S").setText("T").share();
  ASSERT_TRUE(card->showing());
  EXPECT_EQ(line("Saved").rfind("Cannot show Photo_1.jpg: ", 0), 0u) << line("Saved");
  EXPECT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.texts());
  card->Close();
  EXPECT_FALSE(card->showing());
}
// No clipboard tool is installed here either, yet the card speaks of the photo and not of the
// tool: the missing photo takes precedence.
TEST_P(ShareCardBroken, WithoutAFileTheCardSaysSoAndHasNothingToCopy) {
  plat::ShareRequest(engine).addFile("").setSubject("S").setText("T").share();
  ASSERT_TRUE(card->showing());
  EXPECT_EQ(line("Saved"), "Not saved: this photo could not be written");
  card->CopyPhoto();
  engine.frame(kStep);
  EXPECT_EQ(line("Copy Status"), "Nothing to copy: the photo was not saved");
}
// A derived fixture needs its own instantiation or its tests would not run. One desktop without
// programs is enough, and the expected texts stay empty because these tests do not read them.
INSTANTIATE_TEST_SUITE_P(Tools, ShareCardBroken,
                         ::testing::Values(Tools{"Missing", {}, 0, false, "", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
