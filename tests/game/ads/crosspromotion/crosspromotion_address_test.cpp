// Picture addresses the data file names: a downloaded file leads to the web
// only; the shipped file to the web and its own folder. A refused address
// says so once and the other games still load.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "ads/crosspromotion/CrossPromotionManager.h"
#include "crosspromotion_fixture.h"
#include "platform/services/web.h"

using namespace plat;
using testing_support::CrossPromotionTest;
using testing_support::entry;
using testing_support::pngBytes;

namespace {

std::string interstitialsOnly(const std::vector<std::string>& pictures) {
  std::string list;
  for (size_t i = 0; i < pictures.size(); ++i)
    list += (i ? "," : "") + entry("com.studio.game" + std::to_string(i), pictures[i], pictures[i]);
  return R"({"interstitialGamesList": {"interstitialDataList": [)" + list + "]}}";
}

// Lines saying an address was refused that name `fragment`.
size_t refusals(const log::Capture& log, const std::string& fragment) {
  size_t n = 0;
  for (const auto& t : log.texts()) n += t.find("refused") != std::string::npos && t.find(fragment) != std::string::npos;
  return n;
}

struct Address {
  const char* name;
  std::string picture;   // the first game's picture address in the downloaded file
  std::string fragment;  // what the refusal names
};
void PrintTo(const Address& a, std::ostream* os) { *os << a.name; }

class CrossPromotionDownloadedAddressTest : public CrossPromotionTest, public ::testing::WithParamInterface<Address> {};

TEST_P(CrossPromotionDownloadedAddressTest, IsRefusedOnceAndTheNextGameStillLoads) {
  const Address& a = GetParam();
  dir.write("local/secret.png", pngBytes(77, 10));
  server.redirect("promo/tofile.png", fileUrl(dir.path() / "local/secret.png"));
  std::string picture = a.picture;
  if (const auto at = picture.find("TMP"); at != std::string::npos) picture.replace(at, 3, dir.path().string());
  server.serve("promo/games.json", interstitialsOnly({picture, "i0.png"}), "application/json");
  startRun();
  ASSERT_TRUE(loadAll());
  EXPECT_EQ(widths(manager->interstitialPictures()), std::vector<int>{30});
  EXPECT_EQ(manager->interstitialStoreIDs(), std::vector<std::string>{"com.studio.game1"});
  // Refused for good: a few more seconds bring no second attempt.
  const double until = engine->time() + 5;
  testing_support::pumpUntil(*engine, [&] { return engine->time() >= until; }, 400, 0.05);
  EXPECT_EQ(refusals(log, a.fragment), 1u);
  EXPECT_FALSE(std::filesystem::exists(cacheFile("Interstitial0.png")));
}

INSTANTIATE_TEST_SUITE_P(
    FileAddresses, CrossPromotionDownloadedAddressTest,
    ::testing::Values(Address{"SystemFile", "file:///etc/passwd", "/etc/passwd"},
                      Address{"LocalPicture", "file://TMP/local/secret.png", "secret.png"},
                      Address{"DotDotPath", "file://TMP/local/../local/secret.png", "secret.png"},
                      Address{"RedirectToAFile", "tofile.png", "tofile.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped data file reads pictures from its own folder and nowhere else
// on the disk, and never waits on a file that is not a plain one.
TEST_F(CrossPromotionTest, TheShippedFileReadsOnlyPlainFilesInItsFolderAndQuittingNeverWaits) {
  const std::filesystem::path ship = dir.path() / "ship";
  dir.write("outside.png", pngBytes(66, 10));
  dir.write("ship/pics/ok.png", pngBytes(7, 10));
  std::filesystem::create_symlink(dir.path() / "outside.png", ship / "link.png");
  const std::filesystem::path pipe = ship / "pipe.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  dir.write("ship/games.json", interstitialsOnly({"../outside.png", "link.png", "pipe.png", "pics/ok.png",
                                                  server.url("promo/i0.png")}));
  windowClock = true;  // a blocked transfer must not hold the frames up either
  startRun(fileUrl(ship / "games.json"));
  const bool loaded = static_cast<bool>(loadAll());
  EXPECT_TRUE(loaded);
  EXPECT_EQ(widths(manager->interstitialPictures()), (std::vector<int>{7, 30}));
  EXPECT_EQ(refusals(log, "outside.png"), 1u);
  EXPECT_EQ(refusals(log, "link.png"), 1u);
  EXPECT_EQ(refusals(log, "pipe.png"), 1u);

  auto quit = std::async(std::launch::async, [this] { engine.reset(); });
  const bool prompt = quit.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  EXPECT_TRUE(prompt) << "quitting waits on a transfer";
  // A reader stuck opening the pipe is let go, so the test itself can end.
  if (const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
  quit.wait();
}

}  // namespace
