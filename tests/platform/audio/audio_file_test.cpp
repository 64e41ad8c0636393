// A sound file is checked whole when it is loaded: every page, the headers
// and the length, the decoder opened. A broken one is refused then, with one
// line naming it and its first fault, not when it first plays.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "assets" / "sounds";

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

struct Page {
  size_t at, length;
};

// The pages of a whole, well-formed file.
std::vector<Page> pagesOf(const std::string& b) {
  std::vector<Page> pages;
  for (size_t at = 0; at + 27 <= b.size();) {
    const size_t segments = static_cast<uint8_t>(b[at + 26]);
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += static_cast<uint8_t>(b[at + 27 + i]);
    pages.push_back({at, length});
    at += length;
  }
  return pages;
}

// Ogg's page checksum (polynomial 0x04c11db7, not reflected), set anew
// after a page was changed on purpose.
void fixChecksum(std::string& b, const Page& p) {
  for (int i = 22; i < 26; ++i) b[p.at + static_cast<size_t>(i)] = 0;
  uint32_t crc = 0;
  for (size_t i = 0; i < p.length; ++i) {
    crc ^= static_cast<uint32_t>(static_cast<uint8_t>(b[p.at + i])) << 24;
    for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) b[p.at + 22 + static_cast<size_t>(i)] = static_cast<char>(crc >> (8 * i));
}

void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// Where a page header keeps its granule position (low half), stream serial
// number and page number.
constexpr size_t kGranule = 6, kSerial = 14, kNumber = 18;

// Sets 32 bits of page `index` (from the end when negative) and fixes its
// checksum.
std::function<void(std::string&, const std::vector<Page>&)> pageField(int index, size_t offset, uint32_t v) {
  return [=](std::string& b, const std::vector<Page>& p) {
    const Page& page = p[index < 0 ? p.size() - static_cast<size_t>(-index) : static_cast<size_t>(index)];
    put32(b, page.at + offset, v);
    fixChecksum(b, page);
  };
}

// What a load throws, or an empty text.
std::string loadError(const std::function<void()>& load) {
  try {
    load();
  } catch (const CodecError& e) {
    return e.what();
  }
  return {};
}

// 1.4 s in six pages, decoded on first play; and the music, 30 s in many
// more, streamed from its file as it plays.
const std::string kEffect = "particles_3.ogg", kMusic = "bg_music.ogg";

struct Broken {
  const char* name;
  std::string file;
  std::function<void(std::string&, const std::vector<Page>&)> change;
  std::string expected;  // start of the fault's words; empty: it loads
  friend void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }
};

class SoundFileBroken : public ::testing::TestWithParam<Broken> {};

const auto kUnchanged = [](std::string&, const std::vector<Page>&) {};
const auto kMiddlePageCorrupt = [](std::string& b, const std::vector<Page>& p) { b[p[3].at + 200] ^= 0x40; };

}  // namespace

// Refused as the scene that names it loads, with one line naming the sound
// and its first fault; the same words from the bytes alone.
TEST_P(SoundFileBroken, IsRefusedAtLoadWithOneLine) {
  const Broken& c = GetParam();
  std::string b = readAll(kSounds / c.file);
  c.change(b, pagesOf(b));
  const std::string fault = loadError([&] { AudioClip::fromBytes(c.file, bytesOf(b)); });
  EXPECT_EQ(fault.rfind(c.expected, 0), 0u) << fault;
  EXPECT_EQ(fault.empty(), c.expected.empty()) << fault;

  TempDir dir;
  dir.write("assets/sounds/" + c.file, b);
  EngineConfig config = testing_support::configIn(dir);
  config.assetsDir = dir.path() / "assets";
  Engine e(config);
  log::Capture cap;
  const bool loaded = e.loadSceneFromText(
      "[node name=\"Speaker\"]\n[component type=\"AudioSource\"]\nclip = res(\"sounds/" + c.file + "\")\n", "s.scene",
      "S");
  if (c.expected.empty()) {
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(cap.errors().empty());
    return;
  }
  EXPECT_FALSE(loaded);
  ASSERT_EQ(cap.errors().size(), 1u);
  const std::string line = cap.errors()[0];
  EXPECT_NE(line.find("AudioSource.clip: cannot load sound \"sounds/" + c.file + "\": " + fault), std::string::npos)
      << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundFileBroken,
    testing::Values(
        Broken{"untouched", kEffect, kUnchanged, ""},
        Broken{"the_music_untouched", kMusic, kUnchanged, ""},
        Broken{"a_header_page_corrupt", kEffect, [](std::string& b, auto&) { b[100] ^= 0x40; },
               "the page at byte 58 is corrupt"},
        Broken{"the_last_page_corrupt", kEffect, [](std::string& b, auto&) { b[b.size() - 300] ^= 0x40; },
               "the page at byte 16126 is corrupt"},
        Broken{"cut_inside_its_last_page", kEffect, [](std::string& b, auto&) { b.resize(b.size() - 100); },
               "the data is truncated at byte 16126"},
        Broken{"cut_after_a_whole_page", kEffect, [](std::string& b, auto& p) { b.resize(p.back().at); },
               "the data is truncated at byte 16126: its last page does not end the stream"},
        Broken{"its_end_not_marked", kEffect,
               [](std::string& b, auto& p) {
                 b[p.back().at + 5] = 0;
                 fixChecksum(b, p.back());
               },
               "the data is truncated at byte 17379: its last page does not end the stream"},
        Broken{"bytes_after_its_end", kEffect, [](std::string& b, auto&) { b += std::string(100, 'x'); },
               "the page at byte 17379 is corrupt"},
        Broken{"its_last_page_of_another_stream", kEffect, pageField(-1, kSerial, 12345), "more than one stream (at byte 16126)"},
        Broken{"its_last_page_numbered_before_the_first_sound_page", kEffect, pageField(-1, kNumber, 2),
               "a page is missing before byte 16126"},
        Broken{"its_length_zero", kEffect, pageField(-1, kGranule, 0), "Ogg Vorbis stream holds no sound"},
        Broken{"not_vorbis_inside", kEffect,
               [](std::string& b, auto& p) {
                 b[p[0].at + 28 + 1] = 'V';
                 fixChecksum(b, p[0]);
               },
               "not Ogg Vorbis data"},
        Broken{"its_setup_header_of_no_known_kind", kEffect,
               [](std::string& b, auto& p) {
                 // The setup header starts right after the 68 bytes of comments.
                 const size_t setup = p[1].at + 27 + static_cast<uint8_t>(b[p[1].at + 26]) + 68;
                 ASSERT_EQ(b[setup], 5);
                 b[setup] = 7;
                 fixChecksum(b, p[1]);
               },
               "its headers are corrupt"},
        // The identification header's rate, after its type, "vorbis" and version.
        Broken{"at_1_hz", kEffect, pageField(0, 28 + 12, 1), "unsupported sample rate 1 Hz"},
        Broken{"bad_headers_and_a_corrupt_middle_page", kEffect,
               [](std::string& b, auto& p) {
                 b[p[0].at + 28 + 1] = 'V';
                 fixChecksum(b, p[0]);
                 b[p[3].at + 200] ^= 0x40;
               },
               "the page at byte 7655 is corrupt"},
        Broken{"a_middle_page_corrupt", kEffect, kMiddlePageCorrupt, "the page at byte 7655 is corrupt"},
        Broken{"its_last_page_numbered_twice", kEffect, pageField(-1, kNumber, 4), "a page is missing before byte 16126"},
        Broken{"a_middle_page_missing", kEffect, [](std::string& b, auto& p) { b.erase(p[3].at, p[3].length); },
               "a page is missing before byte 7655"},
        Broken{"the_music_with_a_middle_page_corrupt", kMusic, kMiddlePageCorrupt, "the page at byte "},
        Broken{"the_music_cut_short", kMusic, [](std::string& b, auto&) { b.resize(b.size() / 2); },
               "the data is truncated at byte "}),
    [](const auto& info) { return std::string(info.param.name); });
