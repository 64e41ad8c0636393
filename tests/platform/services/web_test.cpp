/*
 * Drives the Web service against a LoopbackServer and checks how requests end: with a text, a
 * decoded picture or an error. A request starts with getText or getPicture, is transferred on a
 * worker and shows its result only after a frame, so the tests pump frames until done() holds.
 * WebTest runs on the window's clock, while the settling tests compare that with the fixed step,
 * where the frame itself waits. The remaining tests cover building and resolving addresses and
 * finding installed apps through desktop entries.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/image_codec.h"
#include "platform/services/installed_apps.h"
#include "platform/services/web.h"
#include "test_support.h"

using namespace plat;
using testing_support::LoopbackServer;
using testing_support::pumpUntil;
using testing_support::TempDir;

namespace {

// Sets the first byte of each pixel to 200 and leaves the rest 0, so a test can tell decoded
// pixels from blank ones.
std::string pngOf(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgb.assign(static_cast<size_t>(w) * h * 3, 0);
  for (size_t i = 0; i < p.rgb.size(); i += 3) p.rgb[i] = 200;
  auto bytes = encodePng(p);
  return std::string(bytes.begin(), bytes.end());
}

// The pixel data is that of a 2x2 picture whatever size is claimed, so a huge claim costs the test
// no memory.
std::string pngClaiming(uint32_t w, uint32_t h) { return testing_support::claimingSize(pngOf(2, 2), w, h); }

EngineConfig windowClock() {
  EngineConfig c;
  c.fixedStep = false;
  return c;
}

class WebTest : public ::testing::Test {
 protected:
  // The window's clock: frames go on while a transfer runs.
  WebTest() : e(windowClock()), web(e.service<Web>()) {
    WebLimits l;
    l.connectTimeout = 2;
    l.totalTimeout = 1;
    // 1 << 20 is 1048576, the number the Endless case looks for in its error text.
    l.maxBodyBytes = 1 << 20;
    l.maxRedirects = 3;
    l.maxPictureSide = 256;
    // 256 * 128 = 32768 pixels. A 200x200 picture keeps within the side limit but fails on its
    // 40000 pixels, while 300x10 has just 3000 pixels and fails on its side.
    l.maxPicturePixels = 256 * 128;
    web.setLimits(l);
  }
  // The order of declaration matters: the engine must exist before web is bound to one of its
  // services. The server, declared last, is torn down first.
  Engine e;
  Web& web;
  LoopbackServer server;
};

TEST_F(WebTest, TextArrivesWholeAndOnlyInAFrame) {
  const std::string body(300000, 'a');
  server.serve("data.json", body, "application/json");
  server.setMode(LoopbackServer::Mode::Hold);
  WebRequest req = web.getText(server.url("data.json"));
  // Held by the server: frames come and the request waits.
  for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);
  EXPECT_FALSE(req.done());
  server.release();
  // Finished on the worker, but visible only once a frame has run.
  for (int i = 0; i < 5000 && web.finishedOffThread() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop above runs no frames, so this count can only have come from the worker.
  ASSERT_EQ(web.finishedOffThread(), 1u);
  EXPECT_FALSE(req.done());
  ASSERT_TRUE(pumpUntil(e, [&] { return req.done(); }));
  EXPECT_EQ(req.error(), "");
  EXPECT_EQ(req.text(), body);
  EXPECT_EQ(server.hits("data.json"), 1);
}

TEST_F(WebTest, PictureIsDecoded) {
  server.serve("a.png", pngOf(40, 20), "image/png");
  WebRequest req = web.getPicture(server.url("a.png"));
  ASSERT_TRUE(pumpUntil(e, [&] { return req.done(); }));
  ASSERT_EQ(req.error(), "");
  EXPECT_EQ(req.picture().width, 40);
  EXPECT_EQ(req.picture().height, 20);
  EXPECT_EQ(req.picture().rgb.at(0), 200);
}

// One way for a transfer to go wrong and what the request must then report.
struct FailureCase {
  const char* name;
  LoopbackServer::Mode mode;
  // Chooses getPicture and the type image/png; otherwise the test uses getText and text/plain.
  bool picture;
  std::string body;
  const char* says;  // a piece of the error text
  bool refused = false;  // for its size: the same answer would come again
};

// Takes over the limits set in WebTest; the sizes and timeouts behind the expected error texts
// follow from them.
class WebFailureTest : public WebTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebFailureTest, FailsWithATextSayingWhatFailed) {
  const FailureCase& c = GetParam();
  server.serve("thing", c.body, c.picture ? "image/png" : "text/plain");
  server.setMode(c.mode);
  WebRequest req = c.picture ? web.getPicture(server.url("thing")) : web.getText(server.url("thing"));
  ASSERT_TRUE(pumpUntil(e, [&] { return req.done(); }));
  EXPECT_NE(req.error().find(c.says), std::string::npos) << req.error();
  EXPECT_NE(req.error().find(server.url("thing")), std::string::npos) << req.error();
  // A failed request hands out no partial result: Truncated receives part of its 5000 bytes and
  // still leaves text() empty.
  EXPECT_EQ(req.text(), "");
  EXPECT_EQ(req.picture().rgb.size(), 0u);
  EXPECT_EQ(req.refused(), c.refused);
}

// The three cases with an oversized picture are the ones marked refused; Endless, stopped by the
// body limit, is a plain failure, and so is NotAPicture. A decoded 60000x60000 picture would take
// 60000 * 60000 * 3 = 10.8 billion bytes, so PictureBomb has to be stopped by its claimed size
// before the pixels are unpacked.
INSTANTIATE_TEST_SUITE_P(
    Misbehaving, WebFailureTest,
    ::testing::Values(FailureCase{"ServerError", LoopbackServer::Mode::ServerError, false, "x", "HTTP 500"},
                      FailureCase{"Slow", LoopbackServer::Mode::Slow, false, "x", "Timeout"},
                      FailureCase{"Truncated", LoopbackServer::Mode::Truncated, false, std::string(5000, 'y'),
                                  "Transferred a partial file"},
                      FailureCase{"Endless", LoopbackServer::Mode::Endless, false, "x", "larger than 1048576 bytes"},
                      FailureCase{"HugeHeader", LoopbackServer::Mode::HugeHeader, false, "x",
                                  ": the response header is too large"},
                      FailureCase{"NotAPicture", LoopbackServer::Mode::Normal, true, "<html>sign in</html>",
                                  "not a picture"},
                      FailureCase{"PictureBomb", LoopbackServer::Mode::Normal, true, pngClaiming(60000, 60000),
                                  "picture too large: 60000x60000", true},
                      FailureCase{"PictureBeyondTheLimits", LoopbackServer::Mode::Normal, true, pngClaiming(300, 10),
                                  "picture of 300x10 is larger than allowed", true},
                      FailureCase{"PictureWithTooManyPixels", LoopbackServer::Mode::Normal, true, pngOf(200, 200),
                                  "picture of 200x200 is larger than allowed", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebTest, UnreachableAndRefusedAddressesFail) {
  struct Case {
    std::string url, says;
  };
  // Leads back to itself, so the fixture's limit of three redirects is what ends it.
  server.redirect("loop", "/loop");
  // An answer from the web must not lead the request on to a local file.
  server.redirect("tofile", "file:///etc/hostname");
  const std::vector<Case> cases = {
      {"http://127.0.0.1:" + std::to_string(LoopbackServer::deadPort()) + "/x", "connect"},
      {server.url("missing"), "HTTP 404"},
      {server.url("loop"), "redirect"},
      {server.url("tofile"), "not supported"},
      {"ftp://127.0.0.1/x", "refused"},
      {"", "URL"},
  };
  for (const Case& c : cases) {
    WebRequest req = web.getText(c.url);
    // Even an address that cannot be fetched at all, such as the empty one, has to reach done();
    // code waiting on the request would otherwise never go on.
    ASSERT_TRUE(pumpUntil(e, [&] { return req.done(); })) << c.url;
    EXPECT_NE(req.error().find(c.says), std::string::npos) << c.url << ": " << req.error();
  }
}

TEST_F(WebTest, FileAddressesAreRead) {
  TempDir dir;
  dir.write("promo dir/games.json", "{\"a\": 1}");
  dir.write("promo dir/pics/a.png", pngOf(3, 4));
  // The space in the folder name becomes %20 in the address, so this also checks that the path is
  // decoded before the file is opened.
  const std::string base = fileUrl(dir.path() / "promo dir/games.json");
  const auto folder = dir.path() / "promo dir";
  WebRequest text = web.getText(base, folder);
  WebRequest pic = web.getPicture(resolveUrl(base, "pics/a.png"), folder);
  WebRequest missing = web.getText(resolveUrl(base, "nothing.json"), folder);
  ASSERT_TRUE(pumpUntil(e, [&] { return text.done() && pic.done() && missing.done(); }));
  EXPECT_EQ(text.text(), "{\"a\": 1}");
  EXPECT_EQ(pic.picture().height, 4) << pic.error();
  EXPECT_NE(missing.error(), "");
  EXPECT_FALSE(missing.refused());
}

// A file address is read only from the request's folder, once `..`, escapes
// and links are resolved, and only when it is a plain file; a refused one
// says why and is marked so, unlike a file that is merely missing.
TEST_F(WebTest, FileAddressesStayInTheirFolderAndOnPlainFiles) {
  TempDir dir;
  dir.write("ship/ok.json", "{}");
  dir.write("secret.json", "{\"s\": 1}");
  const auto ship = dir.path() / "ship";
  // The link lies inside ship but its target does not, so comparing the unresolved path would not
  // be enough.
  std::filesystem::create_symlink(dir.path() / "secret.json", ship / "link.json");
  // Opening a FIFO for reading blocks until a writer turns up, so the worker would hang on it if
  // the file type were not checked first.
  ASSERT_EQ(::mkfifo((ship / "pipe.json").c_str(), 0600), 0);
  // Points at ok.json, which may be read when asked for directly, so a refusal here is due to the
  // redirect alone.
  server.redirect("tofile", fileUrl(ship / "ok.json"));
  struct Case {
    std::string url;
    std::filesystem::path folder;
    bool refused;
  };
  const std::string base = fileUrl(ship) + "/";
  const std::vector<Case> cases = {
      {base + "ok.json", ship, false},
      {base + "ok.json", {}, true},  // no folder given: the web only
      {base + "missing.json", ship, false},
      {base + "../secret.json", ship, true},
      {base + "%2e%2e/secret.json", ship, true},
      {base + "link.json", ship, true},
      {base + "pipe.json", ship, true},
      {"file://elsewhere" + (ship / "ok.json").string(), ship, true},
      {server.url("tofile"), ship, true},
      {"gopher://127.0.0.1/x", ship, true},
  };
  for (const Case& c : cases) {
    WebRequest req = web.getText(c.url, c.folder);
    ASSERT_TRUE(pumpUntil(e, [&] { return req.done(); }, 500)) << c.url;
    EXPECT_EQ(req.refused(), c.refused) << c.url << ": " << req.error();
    // The word in the text and the flag must agree both ways: missing.json gives an error without
    // the word.
    EXPECT_EQ(req.error().find("refused") != std::string::npos, c.refused) << c.url << ": " << req.error();
    // Only ok.json asked for with its folder gets here, since missing.json ends with an error and
    // the others are refused.
    if (!c.refused && req.error().empty()) {
      EXPECT_EQ(req.text(), "{}") << c.url;
    }
  }
  // A file outside the folder named in full is refused too.
  WebRequest outside = web.getText(fileUrl(dir.path() / "secret.json"), ship);
  ASSERT_TRUE(pumpUntil(e, [&] { return outside.done(); }, 500));
  EXPECT_TRUE(outside.refused()) << outside.error();
  EXPECT_EQ(outside.text(), "");
}

// A routine waiting on a request, on an object destroyed mid-transfer.
class Fetcher : public Component {
  PLAT_COMPONENT(Fetcher)
 public:
  // Shared so that the test can keep its own pointer and read the count after the component is
  // destroyed.
  std::shared_ptr<int> answers = std::make_shared<int>(0);
  std::string url;
  PLAT_ROUTINE(fetch)() {
    // The request is a local of the routine, so it goes away together with the routine when the
    // object is destroyed, and that drops the transfer.
    WebRequest req = engine().service<Web>().getText(url);
    while (!req.done()) co_await plat::wait(0);
    ++*answers;
  }
};
PLAT_REGISTER(Fetcher);

TEST_F(WebTest, ARequestWhoseComponentIsGoneIsDroppedWithoutACall) {
  WebLimits patient = web.limits();
  patient.totalTimeout = 60;  // only the drop can end it early
  web.setLimits(patient);
  server.serve("data.json", "{}");
  server.setMode(LoopbackServer::Mode::Hold);
  Object& obj = e.createObject("F");
  auto& f = obj.addComponent<Fetcher>();
  f.url = server.url("data.json");
  const auto answers = f.answers;
  f.startRoutine("fetch");
  // Waits until the server has seen the request, so the object is destroyed in the middle of a
  // transfer and not before it began.
  ASSERT_TRUE(pumpUntil(e, [&] { return server.hits("data.json") == 1; }));
  e.destroy(&obj);
  e.frame(1.0 / 60);
  // Well before the server would let the held answer go by itself.
  ASSERT_TRUE(pumpUntil(e, [&] { return web.pending() == 0; }, 1000));
  server.release();
  // The answer is free to arrive now; these frames would give a routine left over by mistake the
  // chance to raise the count.
  for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);
  EXPECT_EQ(*answers, 0);
}

// On the fixed-step clock a frame waits for the transfers started before it,
// so their answers land at a frame the game's own timeline fixes; the
// transfer's own timeout still ends the wait. A window's frame never waits.
enum class Answer { Soon, AfterTheFirstFrame, Never };
struct SettleCase {
  const char* name;
  bool fixedStep;
  Answer answer;
  bool doneAfterOneFrame;
  const char* says;  // a piece of the error text; empty for the body
};

class WebSettlingTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(WebSettlingTest, TheNextFrameHasTheAnswerOnlyOnTheFixedStepClock) {
  const SettleCase& c = GetParam();
  LoopbackServer server;
  server.serve("data.json", "{\"a\": 1}", "application/json");
  server.setMode(LoopbackServer::Mode::Hold);  // ten seconds unless released
  EngineConfig config;
  config.fixedStep = c.fixedStep;
  Engine e(config);
  Web& web = e.service<Web>();
  WebLimits l;
  // Two seconds lie between the 200 ms after which Soon is answered and the ten seconds of the
  // server's hold, so Soon ends with its body and Never with a timeout.
  l.totalTimeout = 2;
  web.setLimits(l);
  WebRequest req = web.getText(server.url("data.json"));
  // Declared after the server, so it is joined before the server its lambda refers to is
  // destroyed.
  std::jthread answerer;
  if (c.answer == Answer::Soon)
    answerer = std::jthread([&server] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      server.release();
    });
  // On the fixed step this call blocks until the answer or the timeout, which is why the release
  // for Soon has to come from another thread.
  e.frame(1.0 / 60);
  EXPECT_EQ(req.done(), c.doneAfterOneFrame);
  // Released only after the check above, so the window's clock cannot find the request done too
  // early.
  if (c.answer == Answer::AfterTheFirstFrame) server.release();
  ASSERT_TRUE(pumpUntil(e, [&] { return req.done(); }));
  if (*c.says) {
    EXPECT_NE(req.error().find(c.says), std::string::npos) << req.error();
  } else {
    EXPECT_EQ(req.error(), "");
    EXPECT_EQ(req.text(), "{\"a\": 1}");
  }
  EXPECT_EQ(web.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, WebSettlingTest,
    ::testing::Values(SettleCase{"FixedStepWaitsForTheAnswer", true, Answer::Soon, true, ""},
                      SettleCase{"FixedStepIsLetGoAtTheTransfersTimeout", true, Answer::Never, true, "Timeout"},
                      SettleCase{"WindowClockGoesOn", false, Answer::AfterTheFirstFrame, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebSettling, ADroppedTransferDoesNotHoldTheFixedStepClock) {
  LoopbackServer server;
  server.serve("data.json", "{}");
  server.setMode(LoopbackServer::Mode::Hold);
  Engine e;
  Web& web = e.service<Web>();
  WebLimits patient;
  patient.totalTimeout = 60;  // only the drop can end it early
  web.setLimits(patient);
  {
    WebRequest req = web.getText(server.url("data.json"));
    // Sleeps instead of running frames, because a fixed-step frame would itself wait for the
    // transfer.
    for (int i = 0; i < 5000 && server.hits("data.json") == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(server.hits("data.json"), 1);
  }
  // The block has ended and taken the request with it, while the server still holds the answer.
  // The frame timed here must therefore return without waiting for it.
  const auto before = std::chrono::steady_clock::now();
  e.frame(1.0 / 60);
  EXPECT_EQ(web.pending(), 0u);
  // Well before the server would let the held answer go by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

TEST(WebAddressTest, PercentEncodingAndResolving) {
  EXPECT_EQ(percentEncode("com.studio.game_2-x~"), "com.studio.game_2-x~");
  // In UTF-8 é is the two bytes C3 and A9, and each gets its own escape. The slash is escaped too,
  // so this suits a single value and not a whole path.
  EXPECT_EQ(percentEncode("a&b=c d/é"), "a%26b%3Dc%20d%2F%C3%A9");
  // A relative address replaces the last segment of the base, a leading slash keeps only scheme
  // and host, and a full address replaces everything. Without a base a relative address has
  // nothing to stand on and gives an empty string.
  EXPECT_EQ(resolveUrl("http://h/promo/games.json", "pics/a.png"), "http://h/promo/pics/a.png");
  EXPECT_EQ(resolveUrl("http://h/promo/games.json", "/b.png"), "http://h/b.png");
  EXPECT_EQ(resolveUrl("file:///x/games.json", "https://cdn/c.png"), "https://cdn/c.png");
  EXPECT_EQ(resolveUrl("", "pics/a.png"), "");
  EXPECT_EQ(fileUrl("/tmp/a b/c.json"), "file:///tmp/a%20b/c.json");
}

// Sets up a user folder, one that does not exist and a system folder, searched in that order. The
// first entry found for a name decides: com.both.game is visible in the system folder, but the
// user's Hidden=true comes first.
class InstalledAppsTest : public ::testing::Test {
 protected:
  InstalledAppsTest() : apps(e.service<InstalledApps>()) {
    dir.write("home/applications/com.user.game.desktop", "[Desktop Entry]\nName=Game\nExec=game\n");
    dir.write("home/applications/com.both.game.desktop", "[Desktop Entry]\nName=Gone\nHidden=true\n");
    dir.write("system/applications/com.both.game.desktop", "[Desktop Entry]\nName=Both\n");
    dir.write("system/applications/com.system.game.desktop", "[Desktop Entry]\nName=System\n");
    dir.write("system/applications/com.hidden.game.desktop", "[Other]\nHidden=true\n[Desktop Entry]\nHidden = true\n");
    // The missing folder stands in the middle on purpose: com.system.game is found only if the
    // search goes on past it.
    apps.setFolders({dir.path() / "home/applications", dir.path() / "nowhere", dir.path() / "system/applications"});
  }
  TempDir dir;
  Engine e;
  InstalledApps& apps;
};

TEST_F(InstalledAppsTest, AnswersFromTheApplicationEntries) {
  EXPECT_TRUE(apps.isInstalled("com.user.game"));
  EXPECT_TRUE(apps.isInstalled("com.system.game"));
  EXPECT_FALSE(apps.isInstalled("com.both.game"));  // hidden by the user's own entry
  EXPECT_FALSE(apps.isInstalled("com.hidden.game"));
  EXPECT_FALSE(apps.isInstalled("com.other.game"));
}

TEST_F(InstalledAppsTest, CannotTellForNamesThatAreNoIdentifierOrWithoutFolders) {
  // The id becomes part of a file name, so separators, a leading dot and a line break are not
  // accepted. An exception keeps "cannot tell" apart from the plain answer false.
  for (const std::string id : {"", "../home/applications/com.user.game", "a/b", ".hidden", "com.game\n"})
    EXPECT_THROW(apps.isInstalled(id), InstalledAppsError) << id;
  apps.setFolders({dir.path() / "nowhere"});
  EXPECT_THROW(apps.isInstalled("com.user.game"), InstalledAppsError);
}

TEST(InstalledAppsFoldersTest, FollowTheXdgVariables) {
  // Copied into a string below before HOME is changed, since setenv may invalidate the pointer
  // getenv returned.
  const char* oldHome = std::getenv("HOME");
  const std::string home = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/h/data", 1);
  // The entry `relative` is not an absolute path and has to be left out of the result.
  setenv("XDG_DATA_DIRS", "/s1:relative:/s2", 1);
  EXPECT_EQ(InstalledApps::xdgFolders(),
            (std::vector<std::filesystem::path>{"/h/data/applications", "/s1/applications", "/s2/applications"}));
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_DIRS");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(InstalledApps::xdgFolders(),
            (std::vector<std::filesystem::path>{"/home/p/.local/share/applications", "/usr/local/share/applications",
                                                "/usr/share/applications"}));
  // Puts HOME back for the tests that run later in this process; the two XDG variables stay unset.
  if (oldHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace
