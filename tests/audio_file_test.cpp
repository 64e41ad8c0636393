// A Vorbis file is checked at load from its first bytes and its last page,
// and read whole when first played: the load errors must be those of the
// whole file, word for word, and what plays must be the file as it is then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;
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

// 1.4 s in six pages and 17 kB: longer than what the load check reads of
// its two ends, so its middle pages are read only when it first plays.
const std::string kEffect = "particles_3.ogg";

struct Broken {
  const char* name;
  std::function<void(std::string&, const std::vector<Page>&)> change;
  std::string expected;  // start of the error line
  bool atLoad;           // false: the ends cannot tell, the first play does
  friend void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }
};

class SoundFile : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    dir.write(name, bytes);
    return dir.path() / name;
  }
  // A source playing the clip for a few frames; the loudest sample heard.
  float playFor(const std::shared_ptr<AudioClip>& clip, int frames = 20) {
    auto& s = e.createObject("Speaker").addComponent<AudioSource>();
    s.setClip(clip);
    s.play();
    float loudest = 0;
    for (int i = 0; i < frames; ++i) {
      runFrames(e, 1);
      for (float v : e.service<Audio>().lastMix()) loudest = std::max(loudest, std::abs(v));
    }
    e.destroy(&s.object());
    runFrames(e, 1);
    return loudest;
  }
  TempDir dir;
  Engine e;
};

}  // namespace

// The length from the ends is the decoder's own, for every sound of the game
// and wherever the ends are cut, as long as they hold what is needed.
TEST(SoundEnds, TellTheDecodersLayoutAndLengthOfEveryGameSound) {
  size_t count = 0, fromEnds = 0;
  for (const auto& f : std::filesystem::directory_iterator(kSounds)) {
    if (f.path().extension() != ".ogg") continue;
    ++count;
    const std::string b = readAll(f.path());
    const auto decoder = audio_detail::VorbisReader::fromBytes(std::make_shared<const std::vector<uint8_t>>(bytesOf(b)));
    const audio_detail::VorbisInfo whole = audio_detail::checkVorbis(b);
    EXPECT_EQ(whole, decoder->info()) << f.path();
    // The least the check needs: the headers and the first sound page, and
    // the last page.
    const std::vector<Page> pages = pagesOf(b);
    const size_t least = pages[2].at + pages[2].length, last = pages.back().length;
    for (size_t head : {least, least + 50, size_t{8192}, b.size() / 2})
      for (size_t tail : {last, last + 10, size_t{4096}}) {
        if (head + tail >= b.size()) continue;
        const auto ends = audio_detail::checkVorbisEnds(std::string_view(b).substr(0, head),
                                                        std::string_view(b).substr(b.size() - tail), b.size());
        EXPECT_TRUE(ends || head < least) << f.path() << " head " << head << " tail " << tail;
        if (!ends) continue;
        ++fromEnds;
        EXPECT_EQ(*ends, whole) << f.path() << " head " << head << " tail " << tail;
      }
    if (b.size() > 8192 + 4096) {
      const auto ends = audio_detail::checkVorbisEnds(std::string_view(b).substr(0, 8192),
                                                      std::string_view(b).substr(b.size() - 4096), b.size());
      EXPECT_TRUE(ends.has_value()) << f.path() << ": the game's ends hold what is needed";
    }
  }
  EXPECT_GT(count, 30u);
  EXPECT_GT(fromEnds, 30u);
}

// A stream cut from a longer one starts at a later time: its length is its
// last granule position less that start, as the decoder finds it.
TEST_F(SoundFile, AStreamThatStartsLaterHasTheDecodersLength) {
  const std::string original = readAll(kSounds / kEffect);
  std::string b = original;
  const std::vector<Page> pages = pagesOf(b);
  for (size_t i = 2; i < pages.size(); ++i) {
    uint64_t granule = 0;
    for (int k = 7; k >= 0; --k) granule = granule << 8 | static_cast<uint8_t>(b[pages[i].at + 6 + static_cast<size_t>(k)]);
    granule += 3 * kMixRate;
    for (int k = 0; k < 8; ++k) b[pages[i].at + 6 + static_cast<size_t>(k)] = static_cast<char>(granule >> (8 * k));
    fixChecksum(b, pages[i]);
  }
  const auto decoder = audio_detail::VorbisReader::fromBytes(std::make_shared<const std::vector<uint8_t>>(bytesOf(b)));
  EXPECT_EQ(decoder->info(), audio_detail::checkVorbis(original));
  EXPECT_EQ(audio_detail::checkVorbis(b), decoder->info());
  const auto clip = AudioClip::fromFile(write(kEffect, b), kEffect);
  ASSERT_FALSE(clip->decoded()) << "checked from its ends";
  const auto reference = AudioClip::fromBytes("whole", bytesOf(original));
  reference->decode();
  clip->decode();
  EXPECT_EQ(clip->samples(), reference->samples());
}

class SoundFileBroken : public SoundFile, public ::testing::WithParamInterface<Broken> {};

// Refused at load with the words of the whole file's check; or, where only
// the middle is broken, loaded and refused with those words on first play:
// one line, silence after, no line for the next play, other sounds play.
TEST_P(SoundFileBroken, IsRefusedWithTheWordsOfTheWholeFile) {
  const Broken& c = GetParam();
  std::string b = readAll(kSounds / kEffect);
  c.change(b, pagesOf(b));
  const auto file = write(kEffect, b);
  const std::string whole = loadError([&] { AudioClip::fromBytes(kEffect, bytesOf(b)); });
  EXPECT_EQ(whole.rfind(c.expected, 0), 0u) << whole;
  std::shared_ptr<AudioClip> clip;
  const std::string ends = loadError([&] { clip = AudioClip::fromFile(file, kEffect); });
  if (c.atLoad) {
    EXPECT_EQ(ends, whole);
    return;
  }
  ASSERT_EQ(ends, "") << "the ends of the file are whole";
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->decoded()) << "the middle is read on first play";
  log::Capture cap;
  EXPECT_EQ(playFor(clip), 0.0f);
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_EQ(cap.errors()[0], "Speaker (AudioSource): cannot play \"" + kEffect + "\": " + whole);
  EXPECT_EQ(playFor(clip), 0.0f);
  EXPECT_EQ(cap.errors().size(), 1u) << "no second line";
  EXPECT_GT(playFor(AudioClip::fromFile(kSounds / "particle_1.ogg", "particle_1.ogg")), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundFileBroken,
    testing::Values(
        Broken{"a_header_page_corrupt", [](std::string& b, auto&) { b[100] ^= 0x40; },
               "the page at byte 58 is corrupt", true},
        Broken{"the_last_page_corrupt", [](std::string& b, auto&) { b[b.size() - 300] ^= 0x40; },
               "the page at byte 16126 is corrupt", true},
        Broken{"cut_inside_its_last_page", [](std::string& b, auto&) { b.resize(b.size() - 100); },
               "the data is truncated at byte 16126", true},
        Broken{"cut_after_a_whole_page", [](std::string& b, auto& p) { b.resize(p.back().at); },
               "the data is truncated at byte 16126: its last page does not end the stream", true},
        Broken{"its_end_not_marked",
               [](std::string& b, auto& p) {
                 b[p.back().at + 5] = 0;
                 fixChecksum(b, p.back());
               },
               "the data is truncated at byte 17379: its last page does not end the stream", true},
        Broken{"bytes_after_its_end", [](std::string& b, auto&) { b += std::string(100, 'x'); },
               "the page at byte 17379 is corrupt", true},
        Broken{"its_last_page_of_another_stream", pageField(-1, kSerial, 12345), "more than one stream (at byte 16126)",
               true},
        Broken{"its_last_page_numbered_before_the_first_sound_page", pageField(-1, kNumber, 2),
               "a page is missing before byte 16126", true},
        Broken{"its_length_zero", pageField(-1, kGranule, 0), "Ogg Vorbis stream holds no sound", true},
        Broken{"not_vorbis_inside",
               [](std::string& b, auto& p) {
                 b[p[0].at + 28 + 1] = 'V';
                 fixChecksum(b, p[0]);
               },
               "not Ogg Vorbis data", true},
        Broken{"its_setup_header_of_no_known_kind",
               [](std::string& b, auto& p) {
                 // The setup header starts right after the 68 bytes of comments.
                 const size_t setup = p[1].at + 27 + static_cast<uint8_t>(b[p[1].at + 26]) + 68;
                 ASSERT_EQ(b[setup], 5);
                 b[setup] = 7;
                 fixChecksum(b, p[1]);
               },
               "its headers are corrupt", true},
        // The identification header's rate, after its type, "vorbis" and version.
        Broken{"at_1_hz", pageField(0, 28 + 12, 1), "unsupported sample rate 1 Hz", true},
        Broken{"bad_headers_and_a_corrupt_middle_page",
               [](std::string& b, auto& p) {
                 b[p[0].at + 28 + 1] = 'V';
                 fixChecksum(b, p[0]);
                 b[p[3].at + 200] ^= 0x40;
               },
               "the page at byte 7655 is corrupt", true},
        Broken{"a_middle_page_corrupt", [](std::string& b, auto& p) { b[p[3].at + 200] ^= 0x40; },
               "the page at byte 7655 is corrupt", false},
        Broken{"its_last_page_numbered_twice", pageField(-1, kNumber, 4), "a page is missing before byte 16126", false},
        Broken{"a_middle_page_missing", [](std::string& b, auto& p) { b.erase(p[3].at, p[3].length); },
               "a page is missing before byte 7655", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Change {
  const char* name;
  std::function<void(const std::filesystem::path&)> change;
  std::string expected;  // the line on first play, after the source's name; empty: it plays
};

// A file changed between the load check and the first play: it plays as it
// is then when it is still the sound that was checked; otherwise one line,
// silence, and the next play says nothing.
TEST_F(SoundFile, ChangedAfterLoadPlaysAsItIsOrSaysOnceWhy) {
  const std::string original = readAll(kSounds / kEffect);
  const std::vector<Change> cases{
      {"the_same_again", [&](const auto& f) { dir.write(f.filename(), original); }, ""},
      {"removed", [](const auto& f) { std::filesystem::remove(f); }, "cannot read {}: cannot open it: No such file or directory"},
      {"another_sound",
       [](const auto& f) { std::filesystem::copy_file(kSounds / "particle_1.ogg", f, std::filesystem::copy_options::overwrite_existing); },
       "it is now 1 channel at 44100 Hz, 44100 frames, not 1 channel at 44100 Hz, 61740 frames as when it was loaded"},
      {"cut_short",
       [&](const auto& f) { dir.write(f.filename(), original.substr(0, 12000)); },
       "the data is truncated at byte 11857"},
  };
  const auto reference = AudioClip::fromBytes("whole", bytesOf(original));
  reference->decode();
  for (const Change& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = write(kEffect, original);
    const auto clip = AudioClip::fromFile(file, kEffect);
    ASSERT_FALSE(clip->decoded());
    c.change(file);
    log::Capture cap;
    if (c.expected.empty()) {
      clip->decode();
      EXPECT_EQ(clip->samples(), reference->samples());
      EXPECT_GT(playFor(clip), 0.01f);
      EXPECT_TRUE(cap.errors().empty());
      continue;
    }
    EXPECT_EQ(playFor(clip), 0.0f);
    std::string expected = c.expected;
    if (const size_t at = expected.find("{}"); at != std::string::npos) expected.replace(at, 2, file.string());
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_EQ(cap.errors()[0], "Speaker (AudioSource): cannot play \"" + kEffect + "\": " + expected);
    EXPECT_EQ(playFor(clip), 0.0f);
    EXPECT_EQ(cap.errors().size(), 1u);
  }
}

// The music is checked from its ends only; replaced before it plays by
// another sound, it says so once and stays silent.
TEST_F(SoundFile, AStreamChangedAfterLoadSaysOnceWhyAndStaysSilent) {
  const auto file = write("music.ogg", readAll(kSounds / "bg_music.ogg"));
  const auto clip = AudioClip::fromFile(file, "music.ogg");
  ASSERT_TRUE(clip->streamed());
  std::filesystem::copy_file(std::filesystem::path(POMPLET_TEST_DIR) / "fixtures" / "hostile" / "long_tone.ogg", file,
                             std::filesystem::copy_options::overwrite_existing);
  log::Capture cap;
  EXPECT_EQ(playFor(clip), 0.0f);
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_EQ(cap.errors()[0],
            "Speaker (AudioSource): cannot play \"music.ogg\": it is now 1 channel at 8000 Hz, 88000 frames, not 1 "
            "channel at 44100 Hz, 1323000 frames as when it was loaded");
  EXPECT_EQ(playFor(clip), 0.0f);
  EXPECT_EQ(cap.errors().size(), 1u);
}
