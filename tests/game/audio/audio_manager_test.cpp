/*
 * Runs an AudioManager, loaded from scene text into a live Engine, and checks what reaches its
 * sources and the mix. The fixture loads the scene first and then takes the manager from its
 * static instance, so a failed load stops a test before the pointer is used. Tests reach a source
 * by its place in the scene's list: 0 is the music, 1 the tap, 2 and 3 the twins. Engine time
 * moves only when a test calls runSeconds, so a check made straight after a call sees the state
 * before the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "audio/AudioManager.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/services/device.h"
#include "test_support.h"

using namespace plat;
using testing_support::runSeconds;
using testing_support::TempDir;

namespace {

// A manager with music at entry 0, two entries sharing a name, and a tap.
const char* kManagerScene = R"(
[node name="AudioManager"]
[component type="AudioManager"]
sounds = [
  {name = "music", clip = res("sounds/bg_music.ogg"), volum = 0.5, loop = true, playOnAwake = true},
  {name = "Mainbuttoncliked", clip = res("sounds/Mainbuttoncliked.ogg"), volum = 1},
  {name = "twin", clip = res("sounds/click-1.ogg")},
  {name = "twin", clip = res("sounds/click-2.ogg")}
]
tasksounds = [res("sounds/task_1.ogg"), res("sounds/task_2.ogg"), res("sounds/task_3.ogg")]
taskSource = node("AudioManager/Task")
[node name="Task" parent="AudioManager"]
[component type="AudioSource"]
[node name="Here%d"]
)";

// Fills the single %d, so sceneNumbered(2) ends with a node called Here2. Without the placeholder,
// find would return npos and replace would throw.
std::string sceneNumbered(int n) {
  std::string s = kManagerScene;
  s.replace(s.find("%d"), 2, std::to_string(n));
  return s;
}

// Takes absolute values because samples swing below zero. An empty mix also gives 0.
float peak(const std::vector<float>& mix) {
  float p = 0;
  for (float v : mix) p = std::max(p, std::fabs(v));
  return p;
}

class SoundManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e.loadSceneFromText(sceneNumbered(1), "first.scene", "First"));
    am = AudioManager::instance.tryGet();
    ASSERT_NE(am, nullptr);
  }
  // at() throws on a bad index, but the source itself is dereferenced unchecked.
  AudioSource& src(size_t i) { return *am->sounds.at(i).source; }

  // Declared before the engine, whose configuration uses it; members are destroyed in reverse, so
  // the directory outlives the engine.
  TempDir dir;
  Engine e{testing_support::configIn(dir)};
  AudioManager* am = nullptr;
};

TEST_F(SoundManager, BuildsOneSourcePerEntryAndStartsTheMusicIgnoringTheListener) {
  ASSERT_EQ(am->sounds.size(), 4u);
  for (size_t i = 0; i < am->sounds.size(); ++i) {
    ASSERT_TRUE(am->sounds[i].source) << i;
    EXPECT_EQ(&am->sounds[i].source->object(), &am->object());
  }
  EXPECT_TRUE(src(0).isPlaying());
  EXPECT_TRUE(src(0).loop());
  EXPECT_FLOAT_EQ(src(0).volume(), 0.5f);
  EXPECT_TRUE(src(0).ignoreListenerVolume());
  EXPECT_FALSE(src(1).ignoreListenerVolume());
  EXPECT_FALSE(src(1).isPlaying());
  EXPECT_TRUE(am->canVibrate);
}

TEST_F(SoundManager, ASecondManagerRemovesItselfAndTheMusicPlaysOnWithoutRestarting) {
  // Playing for a second first makes a restart visible: after 0.5 s more, restarted music would
  // read about 0.5, while music that carried on reads about 1.5.
  runSeconds(e, 1.0);
  const double before = src(0).time();
  ASSERT_GT(before, 0.9);
  ASSERT_TRUE(e.loadSceneFromText(sceneNumbered(2), "second.scene", "Second"));
  runSeconds(e, 0.5);
  EXPECT_EQ(AudioManager::instance.tryGet(), am);
  // Proves the second scene did load, so a count of one manager is not just the result of a failed
  // load.
  EXPECT_NE(e.find("Here2"), nullptr);
  int managers = 0;
  for (const auto& r : e.roots())
    if (r->name() == "AudioManager" && !r->destroyed()) ++managers;
  EXPECT_EQ(managers, 1);
  EXPECT_TRUE(src(0).isPlaying());
  EXPECT_GT(src(0).time(), before + 0.4);
}

TEST_F(SoundManager, PlayTakesTheFirstOfTwoEqualNamesAndRestartsIt) {
  am->Play("twin");
  EXPECT_TRUE(src(2).isPlaying());
  EXPECT_FALSE(src(3).isPlaying());
  am->Play("Mainbuttoncliked");
  runSeconds(e, 0.05);
  const double t = src(1).time();
  ASSERT_GT(t, 0.0);
  am->Play("Mainbuttoncliked");
  // Exact equality works because no frame runs between Play and this reading.
  EXPECT_EQ(src(1).time(), 0.0) << "the same source starts again";
}

// The name is looked up before the mute flag is read, so a missing name is
// reported even while muted.
struct PlayCase {
  const char* name;
  bool muted;
  const char* sound;
  bool plays;
  const char* error;  // nullptr: nothing is logged
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class Playing : public SoundManager, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(Playing, PlaysAKnownNameUnlessMutedAndReportsAMissingOne) {
  const PlayCase& c = GetParam();
  am->isSoundMute = c.muted;
  log::Capture cap;
  am->Play(c.sound);
  EXPECT_EQ(src(1).isPlaying(), c.plays);
  EXPECT_EQ(cap.errors(), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  // Counts lines of every level, so a stray warning fails the case too.
  EXPECT_EQ(cap.lines().size(), c.error ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    SoundManager, Playing,
    ::testing::Values(PlayCase{"known", false, "Mainbuttoncliked", true, nullptr},
                      PlayCase{"unknown", false, "nope", false, "Sound nope not found"},
                      // Names are compared exactly.
                      PlayCase{"other case", false, "mainbuttoncliked", false, "Sound mainbuttoncliked not found"},
                      PlayCase{"known while muted", true, "Mainbuttoncliked", false, nullptr},
                      PlayCase{"unknown while muted", true, "nope", false, "Sound nope not found"}));

TEST_F(SoundManager, StopReportsAnUnknownNameAndIgnoresMute) {
  log::Capture cap;
  am->Stop("Nope too");
  EXPECT_EQ(cap.errors(), std::vector<std::string>{"Sound Nope too not found"});
  am->isSoundMute = true;
  am->Stop("music");
  EXPECT_FALSE(src(0).isPlaying());
}

TEST_F(SoundManager, ListenerVolumeZeroSilencesEverythingButTheMusic) {
  Audio& audio = e.service<Audio>();
  audio.setListenerVolume(0);
  runSeconds(e, 0.5);
  EXPECT_GT(peak(audio.lastMix()), 0.01f) << "the music is still heard";
  // The music goes off first, since it ignores the listener volume and would hide whether the rest
  // is silent.
  am->BgController(false);
  am->Play("Mainbuttoncliked");
  am->playtasksound();
  runSeconds(e, 0.1);
  // The tap is running although nothing is heard, so the silence comes from the volume and not
  // from a refused start.
  EXPECT_TRUE(src(1).isPlaying());
  EXPECT_EQ(peak(audio.lastMix()), 0.0f) << "taps and task sounds are silent";
  // Turning the volume back up shows the same tap is audible, which gives the zero above its
  // meaning.
  audio.setListenerVolume(1);
  am->Play("Mainbuttoncliked");
  runSeconds(e, 0.05);
  EXPECT_GT(peak(audio.lastMix()), 0.01f);
}

TEST_F(SoundManager, KillAllSoundsLeavesTheMusicAndBgControllerSwitchesIt) {
  am->Play("Mainbuttoncliked");
  am->Play("twin");
  am->KillAllSounds();
  EXPECT_FALSE(src(1).isPlaying());
  EXPECT_FALSE(src(2).isPlaying());
  EXPECT_TRUE(src(0).isPlaying());
  am->BgController(false);
  EXPECT_FALSE(src(0).isPlaying());
  am->BgController(true);
  EXPECT_TRUE(src(0).isPlaying());
}

TEST_F(SoundManager, TaskSoundsAreDrawnFromTheListAndCutEachOther) {
  AudioSource& task = e.findByPath("AudioManager/Task")->require<AudioSource>();
  std::set<const AudioClip*> heard;
  // With an even draw from three clips, the chance that one is missed in 60 tries is about 3 *
  // (2/3)^60, or one in ten billion.
  for (int i = 0; i < 60; ++i) {
    am->playtasksound();
    EXPECT_TRUE(task.isPlaying());
    // A frame has run since the previous call, so zero here means the source was restarted.
    EXPECT_EQ(task.time(), 0.0);
    heard.insert(task.clip().get());
    runSeconds(e, 1.0 / 60);
  }
  EXPECT_EQ(heard.size(), 3u);
  for (const AudioClip* c : heard)
    EXPECT_TRUE(c == am->tasksounds[0].get() || c == am->tasksounds[1].get() || c == am->tasksounds[2].get());
}

TEST_F(SoundManager, VibratesOnlyWhileAllowed) {
  Device& device = e.service<Device>();
  am->MobileVibrate();
  EXPECT_EQ(device.vibrationCount(), 1);
  am->canVibrate = false;
  am->MobileVibrate();
  EXPECT_EQ(device.vibrationCount(), 1);
}

}  // namespace
