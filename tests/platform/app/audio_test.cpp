// Sound clips, the mixer heard through its output, the device ring and vibration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/services/device.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;
using testing_support::TempDir;

namespace {

// A 16-bit PCM WAV file in memory.
std::vector<uint8_t> wavBytes(int rate, int channels, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  b.reserve(44 + samples.size() * 2);
  // Writes exactly four characters, so each tag must have four. That is why "fmt " carries a
  // trailing space.
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
  };
  auto u32 = [&](uint32_t v) {
    // Lowest byte first, the byte order of WAV numbers.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  text("RIFF");
  // The RIFF size leaves out its own tag and the size field, so it is the 44-byte header minus 8,
  // plus the samples.
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  // Bytes per second, with two bytes for each 16-bit sample. The next field is the size of one
  // frame across all channels.
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  text("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return b;
}

// The amplitude is a fraction of full scale, so 0.5 should come back as a peak of about 0.5 after
// decoding.
std::vector<int16_t> sine(int rate, double seconds, double hz, double amp) {
  std::vector<int16_t> s(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(amp * 32767 * std::sin(2 * M_PI * hz * i / rate));
  return s;
}

// Mono clip at the mixer rate whose sample i is f(i).
std::shared_ptr<AudioClip> clipOf(size_t frames, float (*f)(size_t, size_t)) {
  // The generator is a plain function pointer, so the lambdas passed in may not capture. It gets
  // the sample's index and the total count, which lets a ramp scale itself.
  std::vector<float> s(frames);
  for (size_t i = 0; i < frames; ++i) s[i] = f(i, frames);
  return AudioClip::fromPcm("made", 1, kMixRate, s);
}
// A constant level makes the output show the gain directly, and one such clip stays below the
// range that softClip bends.
std::shared_ptr<AudioClip> steady(double seconds) {
  return clipOf(static_cast<size_t>(seconds * kMixRate), [](size_t, size_t) { return 0.5f; });
}
// Rises from 0 to just under 1: where playback is shows in the output.
std::shared_ptr<AudioClip> ramp(double seconds) {
  return clipOf(static_cast<size_t>(seconds * kMixRate),
                [](size_t i, size_t n) { return static_cast<float>(i) / static_cast<float>(n); });
}

// An empty mix gives 0 too, so a zero peak alone does not prove that sound was mixed.
float peak(const std::vector<float>& mix) {
  float p = 0;
  for (float v : mix) p = std::max(p, std::fabs(v));
  return p;
}

class Mixer : public ::testing::Test {
 protected:
  // Makes a new object for each call and hands back its source, which is not playing yet.
  AudioSource& source(std::shared_ptr<AudioClip> clip, const char* name = "Speaker") {
    auto& s = e.createObject(name).addComponent<AudioSource>();
    s.setClip(std::move(clip));
    return s;
  }
  Audio& audio() { return e.service<Audio>(); }
  Engine e;
};

}  // namespace

TEST(AudioClipDecode, WavIsResampledToTheMixerRateKeepingItsLength) {
  struct Case {
    int rate, channels;
  };
  for (Case c : {Case{22050, 1}, Case{44100, 2}, Case{48000, 1}}) {
    std::vector<int16_t> pcm = sine(c.rate, 0.5, 440, 0.5);
    if (c.channels == 2) {
      std::vector<int16_t> st;
      // The right channel is the left one inverted. If resampling mixed or swapped the interleaved
      // channels, the check on samples 200 and 201, which are the two sides of frame 100, would
      // fail.
      for (int16_t v : pcm) st.insert(st.end(), {v, static_cast<int16_t>(-v)});
      pcm = st;
    }
    auto clip = AudioClip::fromBytes("tone.wav", wavBytes(c.rate, c.channels, pcm));
    ASSERT_TRUE(clip->decoded()) << c.rate;
    EXPECT_EQ(clip->channels(), c.channels);
    // Half a second must become half the mixer rate in frames, whatever rate the file had.
    EXPECT_EQ(clip->frames(), static_cast<size_t>(kMixRate / 2)) << c.rate;
    EXPECT_NEAR(peak(clip->samples()), 0.5, 0.03) << c.rate;
    // The last 400 frames hold about four periods of 440 Hz, so a tail cut off or faded by the
    // resampler would lower this peak.
    const std::vector<float> tail(clip->samples().end() - 400 * c.channels, clip->samples().end());
    EXPECT_NEAR(peak(tail), 0.5, 0.03) << "the end is not lost to the resampler, " << c.rate;
    if (c.channels == 2) {
      EXPECT_NEAR(clip->samples()[200], -clip->samples()[201], 1e-4);
    }
  }
}

TEST(AudioClipDecode, GameVorbisFileIsCheckedAtLoadAndDecodedOnFirstPlay) {
  TempDir dir;
  Engine e(testing_support::configIn(dir));
  auto clip = e.service<AudioClips>().get("sounds/Mainbuttoncliked.ogg");
  // Compares the pointers: a second request for a path returns the same clip object.
  EXPECT_EQ(e.service<AudioClips>().get("sounds/Mainbuttoncliked.ogg"), clip) << "loaded once";
  // Loading only checks the file. The decoding waits for play(), so the flag has to change between
  // here and the check after it.
  EXPECT_FALSE(clip->decoded());
  auto& s = e.createObject("Tap").addComponent<AudioSource>();
  s.setClip(clip);
  s.play();
  ASSERT_TRUE(clip->decoded());
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GT(clip->length(), 0.01);
  EXPECT_LT(clip->length(), 2.0);
  runFrames(e, 1);
  EXPECT_GT(peak(e.service<Audio>().lastMix()), 0.01f);
}

TEST(AudioClipDecode, EveryGameSoundPlays) {
  TempDir dir;
  Engine e(testing_support::configIn(dir));
  auto& s = e.createObject("Speaker").addComponent<AudioSource>();
  // Guards against an empty folder, where the loop would pass without testing a single sound.
  size_t count = 0;
  for (const auto& f : std::filesystem::directory_iterator(e.config().assetsDir / "sounds")) {
    if (f.path().extension() != ".ogg") continue;
    ++count;
    auto clip = e.service<AudioClips>().get("sounds/" + f.path().filename().string());
    s.setClip(clip);
    s.play();
    ASSERT_TRUE(s.isPlaying()) << f.path();
    EXPECT_GT(clip->length(), 0.01) << f.path();
    float loudest = 0;
    // Listens for up to half a second and keeps the loudest frame, since a sound may begin
    // quietly. Short sounds stop earlier.
    for (int frame = 0; frame < 30 && s.isPlaying(); ++frame) {
      runFrames(e, 1);
      loudest = std::max(loudest, peak(e.service<Audio>().lastMix()));
    }
    EXPECT_GT(loudest, 0.01f) << f.path();
  }
  EXPECT_GT(count, 0u);
}

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole track as one decode would give it, resampled to the mixer's rate.
std::vector<float> decodedWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  auto bytes = std::make_shared<const std::vector<uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                           std::istreambuf_iterator<char>());
  auto reader = audio_detail::VorbisReader::fromBytes(bytes);
  std::vector<float> pcm(static_cast<size_t>(reader->info().frames * reader->info().channels));
  // read() counts frames, not samples, so the buffer above holds frames times channels.
  EXPECT_EQ(reader->read(pcm.data(), static_cast<size_t>(reader->info().frames)),
            static_cast<size_t>(reader->info().frames));
  // Takes the same resampling route as other PCM clips, so the result can be compared with the
  // clip's own frame count and samples.
  return AudioClip::fromPcm("whole", reader->info().channels, static_cast<int>(reader->info().rate), pcm)->samples();
}

// The music streams from its file; what the mixer hears is sample for sample
// what decoding it whole gives, and a loop starts over without a gap.
TEST(AudioClipDecode, TheMusicStreamsExactlyWhatAWholeDecodeGivesAndLoops) {
  TempDir dir;
  Engine e(testing_support::configIn(dir));
  const auto file = e.config().assetsDir / "sounds" / "bg_music.ogg";
  auto clip = e.service<AudioClips>().get("sounds/bg_music.ogg");
  ASSERT_TRUE(clip->streamed());
  EXPECT_TRUE(clip->samples().empty()) << "nothing decoded ahead of play";
  const std::vector<float> whole = decodedWhole(file);
  // The comparison below takes one side of the stereo mix, which represents the whole track only
  // when it is mono.
  ASSERT_EQ(clip->channels(), 1);
  ASSERT_EQ(clip->frames(), whole.size());
  auto& s = e.createObject("Music").addComponent<AudioSource>();
  s.setClip(clip);
  s.setLoop(true);
  s.play();
  std::vector<float> heard;
  // Half a second longer than the track, so the join where the loop starts over is compared as
  // well.
  const size_t wanted = whole.size() + kMixRate / 2;
  // The limit of 40 seconds ends the loop if the stream stalls, and the size check after it then
  // reports that.
  for (int frame = 0; heard.size() < wanted && frame < 40 * 60; ++frame) {
    runFrames(e, 1);
    const auto& mix = e.service<Audio>().lastMix();
    // The mix is interleaved stereo, so every second value is the left channel.
    for (size_t i = 0; i < mix.size(); i += 2) heard.push_back(mix[i]);
  }
  ASSERT_GE(heard.size(), wanted);
  std::vector<float> expected(whole);
  expected.insert(expected.end(), whole.begin(), whole.begin() + static_cast<long>(wanted - whole.size()));
  // The mixer's output has passed through softClip, so the expected samples need the same
  // treatment before an exact comparison.
  softClip(expected.data(), expected.size());
  size_t differ = 0;
  // Mismatches are counted rather than checked one at a time, so a shifted stream gives one
  // failure instead of one per sample.
  for (size_t i = 0; i < wanted; ++i) differ += heard[i] != expected[i];
  EXPECT_EQ(differ, 0u) << "of " << wanted << " samples";
  EXPECT_TRUE(s.isPlaying());
}

TEST(AudioClipDecode, AStreamAtAnotherRateIsResampledToItsTrueLength) {
  const auto file = std::filesystem::path(POMPLET_TEST_DIR) / "fixtures" / "hostile" / "long_tone.ogg";
  auto clip = AudioClip::fromFile(file, "long_tone.ogg");
  ASSERT_TRUE(clip->streamed());
  EXPECT_NEAR(clip->length(), 11.0, 0.01);
  Engine e;
  auto& s = e.createObject("Tone").addComponent<AudioSource>();
  s.setClip(clip);
  s.play();
  float loudest = 0;
  int frames = 0;
  // The limit lies beyond the clip's 11 seconds, so a clip that was stretched still ends the loop
  // and fails on its length.
  for (; s.isPlaying() && frames < 15 * 60; ++frames) {
    runFrames(e, 1);
    loudest = std::max(loudest, peak(e.service<Audio>().lastMix()));
  }
  EXPECT_FALSE(s.isPlaying());
  EXPECT_NEAR(frames / 60.0, 11.0, 0.05) << "played to its end, not cut short or stretched";
  EXPECT_NEAR(loudest, 0.3f, 0.05f);
}

TEST(AudioClipDecode, AFileThatBreaksWhilePlayingStopsItsSourceWithOneLine) {
  TempDir dir;
  const auto file = dir.path() / "noise.ogg";
  // Works on a copy, because the test damages the file below.
  std::filesystem::copy_file(std::filesystem::path(POMPLET_TEST_DIR) / "fixtures" / "hostile" / "long_noise.ogg", file);
  // Must come before the damage: loading checks the file, and the case of interest is one that
  // passed and then changed.
  auto clip = AudioClip::fromFile(file, "noise.ogg");
  ASSERT_TRUE(clip->streamed());
  // Broken on disk after it was checked: its fourth page (bytes 10796 to
  // 15054 of six) goes missing, and the stream finds out as it plays.
  std::string bytes = readAll(file);
  bytes.erase(10796, 15054 - 10796);
  // The clip streams from this path, so the rewritten bytes are what it meets during play.
  dir.write("noise.ogg", bytes);
  Engine e;
  auto& s = e.createObject("Noise").addComponent<AudioSource>();
  s.setClip(clip);
  log::Capture cap;
  s.play();
  int frames = 0;
  for (; s.isPlaying() && frames < 15 * 60; ++frames) runFrames(e, 1);
  EXPECT_FALSE(s.isPlaying());
  // The source has to stop at the gap and not run on in silence. The error is expected once, not
  // once per frame.
  EXPECT_LT(frames, 10 * 60) << "stopped where the page is missing";
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_EQ(cap.errors()[0], "Sound \"noise.ogg\" stopped: a page is corrupt or missing");
}

struct BrokenSound {
  const char* name;
  std::vector<uint8_t> bytes;
};

TEST(AudioClipDecode, BrokenSoundsAreACodecError) {
  // The right four-byte signature followed by 196 meaningless bytes, so a check of the signature
  // alone would accept it.
  auto ogg = [] {
    std::vector<uint8_t> b{'O', 'g', 'g', 'S'};
    b.resize(200, 7);
    return b;
  };
  // A well-formed header with no samples after it. The other WAV is cut to 30 bytes, inside its
  // 44-byte header.
  auto wavNoData = wavBytes(22050, 1, {});
  auto wavCut = wavBytes(22050, 1, sine(22050, 0.1, 440, 0.5));
  wavCut.resize(30);
  // A game file whose comment header claims a vendor text of 4 GB.
  auto oggHugeVendor = [] {
    std::ifstream in(std::filesystem::path(POMPLET_TEST_DIR) / ".." / "assets" / "sounds" / "Mainbuttoncliked.ogg",
                     std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint8_t tag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    // The byte 3 and "vorbis" open the comment header, and the next four bytes hold the length of
    // the vendor text. Filled with 0xF0 they claim 4,042,322,160 bytes, far more than the file
    // has.
    auto at = std::search(b.begin(), b.end(), std::begin(tag), std::end(tag));
    EXPECT_NE(at, b.end());
    // EXPECT_NE lets the function go on after a failure, so this test keeps the fill from writing
    // past the end.
    if (at != b.end()) std::fill_n(at + 7, 4, uint8_t{0xF0});
    return b;
  };
  const BrokenSound cases[] = {{"empty", {}},
                               {"text", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}},
                               {"ogg_garbage", ogg()},
                               {"ogg_huge_vendor_text", oggHugeVendor()},
                               {"wav_silent", wavNoData},
                               {"wav_cut_in_header", wavCut}};
  // Whatever is wrong with the bytes, the caller sees one exception type and can handle all of
  // these alike.
  for (const auto& c : cases) EXPECT_THROW(AudioClip::fromBytes(c.name, c.bytes), CodecError) << c.name;
}

TEST(AudioClipDecode, SceneFilesNameTheSoundThatCannotBeLoaded) {
  TempDir dir;
  // The lambda is called on the spot to turn the bytes into the string that write() takes.
  dir.write("assets/sounds/tone.wav", [] {
    auto b = wavBytes(22050, 1, sine(22050, 0.2, 440, 0.5));
    return std::string(b.begin(), b.end());
  }());
  dir.write("assets/sounds/noise.ogg", "OggS and then nothing a decoder could use");
  EngineConfig config = testing_support::configIn(dir);
  // Set before the Engine is built from this config, so that its clips are looked up in the
  // temporary folder.
  config.assetsDir = dir.path() / "assets";
  Engine e(config);
  const auto scene = [](const std::string& value) {
    return "[node name=\"Speaker\"]\n[component type=\"AudioSource\"]\nclip = " + value + "\nvolume = 0.5\n";
  };
  // One path that does not exist, one file that cannot be decoded and one that is a directory.
  // Each must refuse the scene with a single line naming the property and the path.
  for (const char* bad : {"sounds/missing.ogg", "sounds/noise.ogg", "sounds"}) {
    // A fresh capture for each path, so the count of one is not blurred by the previous round.
    log::Capture cap;
    EXPECT_FALSE(e.loadSceneFromText(scene(std::string("res(\"") + bad + "\")"), "s.scene", "S"));
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_NE(cap.errors()[0].find(std::string("AudioSource.clip: cannot load sound \"") + bad + "\""),
              std::string::npos)
        << cap.errors()[0];
  }
  ASSERT_TRUE(e.loadSceneFromText(scene("res(\"sounds/tone.wav\")\nplayOnAwake = true"), "s.scene", "S"));
  auto& s = e.require("Speaker").require<AudioSource>();
  ASSERT_NE(s.clip(), nullptr);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.clip()->length(), 0.2, 0.005);
  EXPECT_FLOAT_EQ(s.volume(), 0.5f);
}

TEST_F(Mixer, MixesExactlyTheGameTimeThatPassedCarryingFractions) {
  source(steady(1)).setLoop(true);
  e.require("Speaker").require<AudioSource>().play();
  // At 44100 Hz a step of 0.0123 s is 542.43 frames and one of 0.0007 s is 30.87. Cutting off
  // those fractions would lose about 1.3 frames a round, or 26 over the twenty rounds, while the
  // total must stay within one frame of the game time.
  const double steps[] = {1.0 / 60, 1.0 / 30, 0.0123, 0.0007, 1.0 / 60};
  uint64_t total = 0;
  for (int round = 0; round < 20; ++round)
    for (double dt : steps) {
      e.frame(dt);
      total += audio().lastMixFrames();
      // Two values per frame, because the mix is stereo even for a mono clip.
      EXPECT_EQ(audio().lastMix().size(), audio().lastMixFrames() * 2);
    }
  EXPECT_EQ(total, audio().framesMixed());
  EXPECT_NEAR(static_cast<double>(total), e.time() * kMixRate, 1.0);
}

struct GainCase {
  const char* name;
  float volume;
  float listener;
  bool ignoreListener;
  // The clip's 0.5 times the source volume, and times the listener's unless that is ignored. Two
  // halves give 0.125, an ignored listener with volume 0.4 gives 0.2, and a volume of 3 counts as
  // 1.
  float expected;  // output level of a steady 0.5 clip
};
void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }

class MixerGain : public Mixer, public ::testing::WithParamInterface<GainCase> {};

TEST_P(MixerGain, IsVolumeTimesTheListenersUnlessIgnored) {
  const GainCase& c = GetParam();
  AudioSource& s = source(steady(1));
  s.setVolume(c.volume);
  s.setIgnoreListenerVolume(c.ignoreListener);
  audio().setListenerVolume(c.listener);
  s.play();
  runFrames(e, 2);
  const auto& mix = audio().lastMix();
  // An empty mix would let the loop below pass without checking anything.
  ASSERT_FALSE(mix.empty());
  for (float v : mix) ASSERT_NEAR(v, c.expected, 1e-5);
  EXPECT_TRUE(s.isPlaying()) << "a silenced source still plays";
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerGain,
                         ::testing::Values(GainCase{"full", 1, 1, false, 0.5f},
                                           GainCase{"listener_silent", 1, 0, false, 0.0f},
                                           GainCase{"listener_silent_ignored", 1, 0, true, 0.5f},
                                           GainCase{"half_and_half", 0.5f, 0.5f, false, 0.125f},
                                           GainCase{"ignored_keeps_own_volume", 0.4f, 0.25f, true, 0.2f},
                                           GainCase{"volume_clamped", 3, 1, false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mixer, ListenerAtZeroSilencesOnlyTheSourcesThatFollowIt) {
  AudioSource& music = source(steady(1), "Music");
  AudioSource& voice = source(ramp(1), "Voice");
  voice.setIgnoreListenerVolume(true);
  audio().setListenerVolume(0);
  music.play();
  voice.play();
  e.frame(0.01);
  const auto& mix = audio().lastMix();
  ASSERT_EQ(mix.size(), 441u * 2);
  // One hundredth of a second is 441 frames, and the ramp's sample i is i / 44100. Any trace of
  // the music would add up to 0.5 to that, so this shows both that the voice is heard and that the
  // music is not.
  for (size_t i = 0; i < 441; ++i) ASSERT_NEAR(mix[2 * i], static_cast<float>(i) / kMixRate, 1e-6) << i;
}

TEST_F(Mixer, PlayRestartsFromTheBeginning) {
  AudioSource& s = source(ramp(1));
  s.play();
  runFrames(e, 10, 0.01);
  EXPECT_NEAR(s.time(), 0.1, 1e-9);
  // The last mix began 0.09 s into the one-second ramp, so its first sample is about 0.09.
  EXPECT_GT(audio().lastMix()[0], 0.08f);
  s.play();
  // The position goes back in play() itself, before any frame is mixed.
  EXPECT_EQ(s.time(), 0);
  e.frame(0.01);
  EXPECT_EQ(audio().lastMix()[0], 0.0f) << "first sample of the clip again";
  // The last of the 441 frames, left side. It shows that playback also runs on from the start and
  // does not merely begin there.
  EXPECT_NEAR(audio().lastMix()[2 * 440], 440.0f / kMixRate, 1e-6);
}

TEST_F(Mixer, AOneShotStopsOnceItsLastSampleIsHeard) {
  AudioSource& s = source(steady(0.1));  // 4410 frames: six frames of 735
  s.play();
  runFrames(e, 5);
  EXPECT_TRUE(s.isPlaying());
  // The sixth frame uses up the clip's last 735 samples. The source stops in that same frame, yet
  // the mix still holds its sound.
  runFrames(e, 1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_NEAR(audio().lastMix().back(), 0.5f, 1e-6) << "the last frame still held sound";
  runFrames(e, 1);
  EXPECT_EQ(peak(audio().lastMix()), 0.0f);
}

TEST_F(Mixer, ALoopingSourceWrapsAndKeepsPlaying) {
  AudioSource& s = source(ramp(0.05));  // 2205 frames
  s.setLoop(true);
  s.play();
  runFrames(e, 60);
  EXPECT_TRUE(s.isPlaying());
  // The clip lasts three frames, so the sixtieth holds its final third, where the ramp comes close
  // to 1.
  EXPECT_GT(peak(audio().lastMix()), 0.9f);
  // 60 frames of 735 = 44100 = 20 loops exactly; the next sample starts over.
  e.frame(1.0 / kMixRate);
  EXPECT_EQ(audio().lastMix()[0], 0.0f);
}

TEST_F(Mixer, SourcesStopWithTheirObjectAndPlayOnAwakeStartsAgain) {
  AudioSource& s = source(steady(1));
  s.setPlayOnAwake(true);
  Object& obj = s.object();
  obj.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  // The call is ignored and not remembered. It is playOnAwake that starts the sound when the
  // object comes back.
  s.play();
  EXPECT_FALSE(s.isPlaying()) << "an inactive source does not play";
  obj.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  runFrames(e, 3);
  EXPECT_NEAR(peak(audio().lastMix()), 0.5f, 1e-6);

  obj.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  // One more frame is needed, since lastMix() still holds what was mixed before the object went
  // off.
  runFrames(e, 1);
  EXPECT_EQ(peak(audio().lastMix()), 0.0f);
}

TEST_F(Mixer, ADestroyedSourceFallsSilentAndIsForgotten) {
  AudioSource& keep = source(steady(1), "Keep");
  AudioSource& gone = source(steady(1), "Gone");
  keep.setLoop(true);
  keep.play();
  gone.play();
  runFrames(e, 1);
  float both = 1.0f;  // two steady halves, through the output's clipping
  // Two clips at 0.5 add up to 1.0, which lies in the range that softClip bends, so the expected
  // level has to go through it as well.
  softClip(&both, 1);
  EXPECT_FLOAT_EQ(peak(audio().lastMix()), both);
  e.destroy(&gone.object());
  runFrames(e, 3);  // the object is freed at the end of the first
  EXPECT_NEAR(peak(audio().lastMix()), 0.5f, 1e-6);
}

TEST_F(Mixer, ASceneSourceWithPlayOnAwakeStartsWhenLoaded) {
  ASSERT_TRUE(e.loadSceneFromText("[node name=\"Music\"]\n[component type=\"AudioSource\"]\nplayOnAwake = true\n"
                                  "loop = true\n",
                                  "m.scene", "M"));
  // The scene's playOnAwake found no clip at load, and giving the source one later does not start
  // it. Switching the object off and on is what triggers the start.
  auto& s = e.require("Music").require<AudioSource>();
  EXPECT_FALSE(s.isPlaying()) << "nothing to play without a clip";
  s.setClip(steady(0.01));
  s.object().setActive(false);
  s.object().setActive(true);
  // Ten frames are far longer than the 0.01 s clip, so the source can still be playing only
  // because the scene's loop setting took effect.
  runFrames(e, 10);
  EXPECT_TRUE(s.isPlaying());
}

TEST(SoftClip, LeavesQuietSamplesAndBendsLoudOnesBelowFullScale) {
  std::vector<float> in{0.0f, 0.3f, -0.9f, 0.95f, 1.5f, -4.0f, 100.0f};
  std::vector<float> out = in;
  softClip(out.data(), out.size());
  // Samples up to 0.9 pass through bit for bit, so quiet sound is not coloured.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(out[i], in[i]);
  for (size_t i = 3; i < in.size(); ++i) {
    // Equality is allowed here, since a value such as 100 may round to exactly 1 in a float. At
    // 1.5 the result must still be below 1.
    EXPECT_LE(std::fabs(out[i]), 1.0f) << in[i];
    EXPECT_GT(std::fabs(out[i]), 0.9f) << in[i];
    EXPECT_EQ(std::signbit(out[i]), std::signbit(in[i]));
  }
  EXPECT_LT(out[3], out[4]) << "louder stays louder";
  EXPECT_LT(out[4], 1.0f);
}

TEST(AudioRingBuffer, KeepsOrderAcrossTheWrapAndDropsTheOldestWhenFull) {
  AudioRing ring(8, 0);
  std::vector<float> out(8, -1);
  const float a[] = {1, 2, 3, 4, 5, 6};
  ring.push(a, 6);
  // Leaves 5 and 6 in the ring. The next eight make ten samples for eight places, so those two are
  // dropped and the write wraps round the end of the storage.
  EXPECT_EQ(ring.pop(out.data(), 4), 4u);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
  const float b[] = {7, 8, 9, 10, 11, 12, 13, 14};
  ring.push(b, 8);  // 5, 6 and the first 7..14 no longer fit: the oldest go
  EXPECT_EQ(ring.size(), 8u);
  EXPECT_EQ(ring.pop(out.data(), 8), 8u);
  EXPECT_EQ(out, (std::vector<float>{7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(AudioRingBuffer, WaitsUntilPrimedAndFillsSilenceWhenDry) {
  // Room for 16 samples, with nothing handed out until 4 are waiting.
  AudioRing ring(16, 4);
  std::vector<float> out(6, -1);
  const float a[] = {1, 2, 3};
  ring.push(a, 3);
  EXPECT_EQ(ring.pop(out.data(), 2), 0u) << "not yet primed";
  // Even a pop that returns 0 fills the caller's buffer with silence, so the device does not play
  // stale samples.
  EXPECT_EQ(out[0], 0.0f);
  ring.push(a, 3);
  EXPECT_EQ(ring.pop(out.data(), 6), 6u);
  EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 1, 2, 3}));
  ring.push(a, 2);
  // Two real samples and one of silence. Running short also ends the primed state, so the two
  // samples pushed next have to wait until four are there again.
  EXPECT_EQ(ring.pop(out.data(), 3), 2u) << "runs dry";
  EXPECT_EQ(out[2], 0.0f);
  ring.push(a, 2);
  EXPECT_EQ(ring.pop(out.data(), 1), 0u) << "waits to be primed again";
  ring.push(a, 2);
  EXPECT_EQ(ring.pop(out.data(), 4), 4u);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), (std::vector<float>{1, 2, 1, 2}));
}

using testing_support::ScopedEnv;

TEST(AudioDevice, AWindowFeedsTheDeviceOrSaysOnceThatThereIsNone) {
  struct Case {
    const char* driver;
    bool opens;
  };
  for (Case c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
    // Has to be set before the frames that open the device, and it is scoped so that the next
    // round starts from the environment as it was.
    ScopedEnv env("SDL_AUDIODRIVER", c.driver);
    log::Capture cap;
    EngineConfig config;
    config.headless = false;
    Engine e(config);
    Audio& audio = e.service<Audio>();
    // Not before the first frame is shown: a run that ends there closes none.
    runFrames(e, 1);
    EXPECT_FALSE(audio.hasDevice()) << c.driver;
    // The device is opened after the first frame has been shown, so the second is the earliest at
    // which it can be present.
    runFrames(e, 1);
    EXPECT_EQ(audio.hasDevice(), c.opens) << c.driver;
    size_t lines = 0;
    // Counts the lines that begin with this text. rfind with position 0 tries no later place.
    for (const auto& t : cap.texts()) lines += t.rfind("No audio device", 0) == 0;
    EXPECT_EQ(lines, c.opens ? 0u : 1u) << c.driver;
    auto& s = e.createObject("S").addComponent<AudioSource>();
    s.setClip(steady(0.05));
    s.play();
    // Five frames are 0.083 s, longer than the 0.05 s clip, so the source ends on game time
    // whether or not a device opened.
    runFrames(e, 5);
    EXPECT_FALSE(s.isPlaying()) << "the game clock, not the device, decides";
  }
}

TEST(Vibration, IsCountedAndGoesToTheVibratorWhenOneIsSet) {
  for (bool headless : {true, false}) {
    EngineConfig config;
    config.headless = headless;
    Engine e(config);
    Device& d = e.service<Device>();
    // Made before a vibrator is set, so it is counted but reaches nobody. That is why the count
    // below is 2 while the callback ran once.
    d.vibrate();  // in a window without a controller: nothing rumbles, nothing breaks
    int rumbles = 0;
    d.setVibrator([&] { ++rumbles; });
    d.vibrate();
    EXPECT_EQ(d.vibrationCount(), 2);
    EXPECT_EQ(rumbles, 1);
  }
}
