// PNG and JPEG round trips, broken pictures, and crash-safe file writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/base/save_file.h"
#include "platform/media/image_codec.h"
#include "test_support.h"

using plat::CodecError;
using plat::Picture;
using testing_support::TempDir;

namespace {

// Gradients with blocks of `tile` pixels, so both codecs have real work.
Picture testPicture(int w, int h, int tile = 8) {
  // Three bytes a pixel in rows without padding, so pixel (x, y) starts at (y * w + x) * 3.
  Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.rgb[static_cast<size_t>((y * w + x) * 3)];
      // The divisor is at least 1, so a picture one pixel wide does not divide by zero. With w =
      // 37 the ramp goes from 0 at x = 0 over 127 at x = 18 to 255 at x = 36.
      px[0] = static_cast<uint8_t>(x * 255 / std::max(w - 1, 1));
      px[1] = static_cast<uint8_t>(y * 255 / std::max(h - 1, 1));
      // A checkerboard in blue: with tile 8, pixel (8, 0) sums to 1 and gets 200, pixel (8, 8)
      // sums to 2 and gets 40.
      px[2] = (x / tile + y / tile) % 2 ? 200 : 40;
    }
  return p;
}

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
  // A file that cannot be opened reads as empty, which then fails the caller's comparison.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(PictureCodec, PngRoundTripIsExact) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{37, 23}, std::pair{64, 3}}) {
    const Picture in = testPicture(w, h);
    const auto bytes = plat::encodePng(in);
    // Fatal, because the next line indexes into the bytes; a PNG opens with 8 signature bytes, the
    // second of them 'P'.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    const Picture out = plat::decodeImage(bytes);
    EXPECT_EQ(out.width, w);
    EXPECT_EQ(out.height, h);
    EXPECT_EQ(out.rgb, in.rgb) << w << "x" << h;
  }
}

TEST(PictureCodec, JpegAtQuality90StaysCloseToTheOriginal) {
  // Hard colour edges every few pixels are what JPEG is worst at; keep them apart.
  const Picture in = testPicture(96, 64, 32);
  const auto bytes = plat::encodeJpeg(in, 90);
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  const Picture out = plat::decodeImage(bytes);
  // These checks are fatal because the loop below walks both pictures by the size of the first.
  ASSERT_EQ(out.width, in.width);
  ASSERT_EQ(out.height, in.height);
  ASSERT_EQ(out.rgb.size(), in.rgb.size());
  double total = 0;
  int worst = 0;
  for (size_t i = 0; i < in.rgb.size(); ++i) {
    const int d = std::abs(int{in.rgb[i]} - int{out.rgb[i]});
    total += d;
    worst = std::max(worst, d);
  }
  // The mean alone would hide a small, badly damaged spot, so the worst single byte is bounded
  // too.
  EXPECT_LT(total / static_cast<double>(in.rgb.size()), 3.0);
  EXPECT_LT(worst, 64);
  // Lower quality gives fewer bytes: the setting reaches the encoder.
  EXPECT_LT(plat::encodeJpeg(in, 20).size(), bytes.size());
}

struct BrokenPicture {
  const char* name;
  // A plain function pointer: lambdas without captures convert to it, and the bytes are made when
  // a test runs, not while the suite is being registered.
  std::vector<uint8_t> (*make)();
};
void PrintTo(const BrokenPicture& c, std::ostream* os) { *os << c.name; }

class BrokenPictures : public ::testing::TestWithParam<BrokenPicture> {};

TEST_P(BrokenPictures, AreACodecError) {
  // Made outside EXPECT_THROW, because the encoders throw CodecError as well and a failure there
  // must not pass for the expected one.
  const auto bytes = GetParam().make();
  EXPECT_THROW(plat::decodeImage(bytes), CodecError);
}

namespace {
std::vector<uint8_t> png() { return plat::encodePng(testPicture(40, 30)); }
std::vector<uint8_t> jpeg() { return plat::encodeJpeg(testPicture(160, 120), 90); }  // mostly entropy data
std::vector<uint8_t> firstHalf(std::vector<uint8_t> b) {
  b.resize(b.size() / 2);
  return b;
}
std::vector<uint8_t> scrambledMiddle(std::vector<uint8_t> b) {
  // Only the middle third changes, so the signature stays readable. The change to a byte b is 6b +
  // 13, which is odd and so never 0 modulo 256: every byte touched really differs.
  for (size_t i = b.size() / 3; i < b.size() * 2 / 3; ++i) b[i] = static_cast<uint8_t>(b[i] * 7 + 13);
  return b;
}
// Width and height fields of the IHDR chunk set to 2^30.
std::vector<uint8_t> hugePng() {
  // A PNG has 8 signature bytes, then 4 of chunk length and 4 of chunk type, which puts the width
  // at 16 and the height at 20, both with the high byte first.
  auto b = png();
  for (size_t at : {16u, 20u}) {
    b[at] = 0x40;
    b[at + 1] = b[at + 2] = b[at + 3] = 0;
  }
  return b;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPictures,
    ::testing::Values(
        BrokenPicture{"empty", [] { return std::vector<uint8_t>{}; }},
        BrokenPicture{"text", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'y', 'o', 'u'}; }},
        BrokenPicture{"png_signature_only",
                      [] {
                        auto b = png();
                        b.resize(8);
                        return b;
                      }},
        BrokenPicture{"png_truncated", [] { return firstHalf(png()); }},
        BrokenPicture{"png_scrambled", [] { return scrambledMiddle(png()); }},
        BrokenPicture{"png_huge_header", hugePng},
        BrokenPicture{"jpeg_start_marker_only", [] { return std::vector<uint8_t>{0xFF, 0xD8, 0xFF}; }},
        BrokenPicture{"jpeg_truncated", [] { return firstHalf(jpeg()); }},
        BrokenPicture{"jpeg_header_then_garbage",
                      [] {
                        auto b = jpeg();
                        std::fill(b.begin() + 4, b.end(), uint8_t{0x5A});
                        return b;
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureCodec, PicturesThatCannotBeWrittenAreACodecError) {
  Picture mismatched = testPicture(4, 4);
  mismatched.rgb.pop_back();
  // No pixels at all, no width, and 47 bytes where 4 x 4 pixels need 48.
  for (const Picture& p : {Picture{}, Picture{0, 5, {}}, mismatched}) {
    EXPECT_THROW(plat::encodePng(p), CodecError);
    EXPECT_THROW(plat::encodeJpeg(p, 90), CodecError);
  }
}

TEST(SaveFile, ReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
  TempDir dir;
  const auto path = dir.path() / "shots" / "frame.png";
  ASSERT_TRUE(plat::saveFile(path, {1, 2, 3, 4}));
  // Shorter than the first content on purpose: writing over the old file without cutting it would
  // leave 9, 8, 3, 4.
  ASSERT_TRUE(plat::saveFile(path, {9, 8}));
  EXPECT_EQ(readAll(path), (std::vector<uint8_t>{9, 8}));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST(SaveFile, FailsWhereNoFileCanBeWritten) {
  TempDir dir;
  dir.write("plain", "x");
  EXPECT_FALSE(plat::saveFile(dir.path() / "plain" / "under_a_file.png", {1}));
  EXPECT_FALSE(plat::saveFile(dir.path(), {1}));  // a folder is in the way
}
