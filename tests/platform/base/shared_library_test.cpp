// Libraries the game opens itself: a missing one or a missing symbol is
// named, so the one log line that follows says what is wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/shared_library.h"

namespace {

TEST(SharedLibrary, AMissingLibraryIsNamedWithTheLoadersReason) {
  std::string why;
  EXPECT_EQ(plat::openSharedLibrary("libpomplet-none.so.9", why), nullptr);
  EXPECT_EQ(why.rfind("cannot load libpomplet-none.so.9: ", 0), 0u) << why;
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

TEST(SharedLibrary, TheFirstMissingSymbolIsNamedAndFoundOnesAreSet) {
  std::string why;
  void* libc = plat::openSharedLibrary("libc.so.6", why);
  ASSERT_NE(libc, nullptr) << why;
  EXPECT_TRUE(why.empty());
  decltype(&std::strlen) length = nullptr;
  void (*none)() = nullptr;
  void (*other)() = nullptr;
  EXPECT_TRUE(plat::findSymbol(libc, "libc.so.6", "strlen", length, why));
  EXPECT_FALSE(plat::findSymbol(libc, "libc.so.6", "pomplet_no_such_symbol", none, why));
  EXPECT_FALSE(plat::findSymbol(libc, "libc.so.6", "pomplet_nor_this", other, why));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(why, "libc.so.6 has no pomplet_no_such_symbol");
}

}  // namespace
