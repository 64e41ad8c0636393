/*
 * Logs one error text per case with both a log file and an in-memory capture in place, then holds
 * both against the same expected string. The capture must give that string alone, while the file
 * adds "E " before it and a newline after it. The cases run from plain text through control
 * characters to UTF-8 bytes, so they also fix what must pass through unchanged.
 */
#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace plat;

namespace {

struct EscapeCase {
  const char* name;
  std::string text;      // as a file or a server gave it
  std::string written;   // the one line the log holds
};

class LogEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LogEscapeTest, EveryLineIsWrittenAsOneLineWithItsControlCharactersShown) {
  const EscapeCase& c = GetParam();
  // The process id keeps test processes running side by side out of each other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("pomplet-log-" + std::to_string(::getpid()) + ".txt");
  ASSERT_TRUE(log::openFile(file.string()));
  log::setStderr(false);
  {
    log::Capture cap;
    log::error(c.text);
    // Closed before the file is read back below, so nothing is still held in a buffer.
    log::closeFile();
    log::setStderr(true);
    EXPECT_EQ(cap.texts(), std::vector<std::string>{c.written});
  }
  // Binary mode, so the comparison sees the exact bytes on every platform.
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::filesystem::remove(file);
  EXPECT_EQ(all.str(), "E " + c.written + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    FromData, LogEscapeTest,
    ::testing::Values(EscapeCase{"Plain", "Scene \"Menu\" loaded: 12 objects", "Scene \"Menu\" loaded: 12 objects"},
                      EscapeCase{"ForgedLine", "name\nE Scene \"x\" could not be loaded",
                                 "name\\x0aE Scene \"x\" could not be loaded"},
                      EscapeCase{"CarriageReturn", "over\rwrite", "over\\x0dwrite"},
                      EscapeCase{"TerminalColour", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
                      EscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                      EscapeCase{"TabAndDelete", "a\tb\x7f", "a\\x09b\\x7f"},
                      // Shown once: a backslash that is already there stays as it is.
                      EscapeCase{"AlreadyShown", "a\\x0ab", "a\\x0ab"},
                      EscapeCase{"Utf8", "Ros\xc3\xa9", "Ros\xc3\xa9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
