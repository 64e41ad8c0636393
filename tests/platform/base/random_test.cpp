#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/random.h"

// The desktop's particle seeds came from GNU's std::hash; seedOfText gives
// the same on every library, so the browser's bursts are the desktop's.
TEST(SeedOfText, IsTheDesktopLibrarysHashForEveryTailLength) {
#if defined(__GLIBCXX__) && SIZE_MAX == UINT64_MAX
  std::string text;
  for (int n = 0; n <= 25; ++n) {
    SCOPED_TRACE(text);
    EXPECT_EQ(plat::seedOfText(text), std::hash<std::string>{}(text));
    text += static_cast<char>(n % 2 ? 'a' + n : 0xC0 + n);  // bytes above 127 too
  }
  for (const std::string path : {"/Canvas/Rozo/Burst", "/Gameplay Controller/Particles 2", "x"})
    EXPECT_EQ(plat::seedOfText(path), std::hash<std::string>{}(path)) << path;
#else
  GTEST_SKIP() << "only GNU's 64-bit library has the hash to compare with";
#endif
}

TEST(SeedOfText, TellsTextsApart) {
  EXPECT_NE(plat::seedOfText("/Canvas/Burst 1"), plat::seedOfText("/Canvas/Burst 2"));
  EXPECT_NE(plat::seedOfText(""), plat::seedOfText(std::string(1, '\0')));
}
