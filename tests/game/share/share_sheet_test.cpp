// The share sheet: what a request carries, what is left out, and how it
// reaches the desktop's opener (every value its own argument, no shell).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game_fixture.h"
#include "platform/base/log.h"
#include "platform/services/share_sheet.h"

using namespace testing_support;

namespace {

// Cuts the text at each newline. A newline at the very end closes the last line and adds no empty
// one, so "a\nb\n" gives two entries; an empty line in between stays as an empty string, and empty
// text gives an empty list.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    // Without a further newline nl is npos and the count is at least as large as what remains;
    // substr stops at the end of the text, so an unterminated last line is kept whole.
    out.push_back(text.substr(pos, nl - pos));
    pos = nl == std::string::npos ? text.size() : nl + 1;
  }
  return out;
}

class ShareSheetTest : public ::testing::Test {
 protected:
  explicit ShareSheetTest(bool headless = true) : engine(config(dir, headless)) {}
  static plat::EngineConfig config(const TempDir& d, bool headless) {
    plat::EngineConfig c = configIn(d);
    c.headless = headless;
    return c;
  }
  plat::ShareSheet& sheet() { return engine.service<plat::ShareSheet>(); }
  std::string picture() {
    dir.write("photo.jpg", "jpeg");
    return (dir.path() / "photo.jpg").string();
  }

  // Declared before engine because members are built in this order and the engine's config is made
  // from the folder; on the way out the engine goes first, while the folder still exists.
  TempDir dir;
  plat::Engine engine;
};

TEST_F(ShareSheetTest, HeadlessRunsRecordTheRequestAndLogIt) {
  plat::log::Capture log;
  const std::string file = picture();
  plat::ShareRequest(engine).addFile(file).setSubject("A subject").setText("Some text").share();
  ASSERT_EQ(sheet().requests().size(), 1u);
  EXPECT_EQ(sheet().requests()[0], (plat::SharedContent{{file}, "A subject", "Some text"}));
  ASSERT_EQ(log.texts().size(), 1u);
  EXPECT_NE(log.texts()[0].find("A subject"), std::string::npos);
  EXPECT_NE(log.texts()[0].find(file), std::string::npos);
  EXPECT_TRUE(log.errors().empty());
}

// A path that names no file is left out; the text still goes.
struct LeftOut {
  const char* label;
  std::string path;  // relative to the test folder; "" for none
  // Whether the line about the dropped path is logged as an error: an empty path gives a plain
  // line, a wrong one an error.
  bool errorLine;
};
void PrintTo(const LeftOut& c, std::ostream* os) { *os << c.label; }
class FileLeftOut : public ShareSheetTest, public ::testing::WithParamInterface<LeftOut> {};

TEST_P(FileLeftOut, WithOneLogLineAndTheRestStillShared) {
  // Writing a file inside it makes "folder" a real directory, so that case covers a path that
  // exists yet is no file.
  dir.write("folder/inside.txt", "x");
  // An empty path is passed on as it is; joined to the test folder it would name that folder and
  // repeat the directory case.
  const std::string path = GetParam().path.empty() ? "" : (dir.path() / GetParam().path).string();
  plat::log::Capture log;
  plat::ShareRequest(engine).addFile(path).setSubject("S").setText("T").share();
  ASSERT_EQ(sheet().requests().size(), 1u);
  EXPECT_EQ(sheet().requests()[0], (plat::SharedContent{{}, "S", "T"}));
  EXPECT_EQ(log.errors().size(), GetParam().errorLine ? 1u : 0u) << ::testing::PrintToString(log.texts());
  // The line saying so, and the record of the request.
  EXPECT_EQ(log.texts().size(), 2u) << ::testing::PrintToString(log.texts());
}
INSTANTIATE_TEST_SUITE_P(Cases, FileLeftOut,
                         ::testing::Values(LeftOut{"empty", "", false}, LeftOut{"missing", "gone.jpg", true},
                                           LeftOut{"folder", "folder", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// On a desktop: a stand-in opener writes each argument it receives on a line.
class DesktopShare : public ShareSheetTest {
 protected:
  DesktopShare() : ShareSheetTest(false) {
    out = dir.path() / "args.txt";
    // The quoted "$@" keeps each argument whole. The list is written under another name and then
    // moved into place, so args.txt appears only once it is complete.
    dir.write("opener.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + out.string() + ".part\nmv " +
                                 out.string() + ".part " + out.string() + "\n");
    opener = (dir.path() / "opener.sh").string();
    ::chmod(opener.c_str(), 0755);
    sheet().setOpener(opener);
  }
  // What the opener wrote, once it has run (bounded wait).
  std::vector<std::string> received() {
    // The opener's output is polled for: at most 500 waits of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return lines(readFile(out));
  }
  std::filesystem::path out;
  std::string opener;
};

TEST_F(DesktopShare, EveryValueReachesTheOpenerAsItsOwnArgument) {
  const std::string file = picture();
  // Quotes, a command substitution and a separator must arrive as text.
  const std::string subject = "Dressed \"up\" $(touch " + (dir.path() / "ran").string() + "); echo no";
  const std::string text = "Look!https://example.test/?a=1&b=2 `id`";
  plat::log::Capture log;
  EXPECT_TRUE(plat::ShareRequest(engine).addFile(file).setSubject(subject).setText(text).share());
  EXPECT_EQ(received(), (std::vector<std::string>{"--subject", subject, "--body", text, "--attach", file}));
  // The subject's $(touch ...) would have created this file had a shell read it. The check comes
  // after received(), when the opener has already run.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
  EXPECT_EQ(sheet().requests().size(), 1u);
  EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.texts());
}

TEST_F(DesktopShare, WithoutAFileTheOpenerGetsNoAttachment) {
  EXPECT_TRUE(plat::ShareRequest(engine).addFile("").setSubject("S").setText("T").share());
  EXPECT_EQ(received(), (std::vector<std::string>{"--subject", "S", "--body", "T"}));
}

TEST_F(DesktopShare, ADesktopWithoutAnOpenerRecordsAndLogs) {
  // Nothing exists at this path, so share() returns false, yet the request is still recorded.
  sheet().setOpener((dir.path() / "no-such-opener").string());
  plat::log::Capture log;
  EXPECT_FALSE(plat::ShareRequest(engine).setSubject("S").setText("T").share());
  EXPECT_EQ(sheet().requests().size(), 1u);
  EXPECT_EQ(log.count("Share (recorded, no share sheet here): subject \"S\", text \"T\""), 1u)
      << ::testing::PrintToString(log.texts());
}

}  // namespace
