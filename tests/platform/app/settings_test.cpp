/*
 * Checks that stored settings survive restarts, corrupt content, failed saves and a process killed
 * mid-save, that JSON text fills plain structs, which addresses a device opens, and how command
 * lines are parsed or refused. The settings tests open a file in a temporary folder and count
 * captured error lines; a second object on the same path stands for the next start. The JSON tests
 * need the descriptions in namespace plat before their first fillFromJson. After the first, the
 * option tests go through parseArgs, which clears the shared error text. The last test runs the
 * built binary.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/app_options.h"
#include "platform/core/json_record.h"
#include "platform/services/device.h"
#include "platform/services/stored_settings.h"
#include "test_support.h"

using namespace plat;
using testing_support::runCommand;
using testing_support::TempDir;

namespace {

TEST(StoredSettings, ValuesSurviveARestart) {
  TempDir dir;
  {
    // The inner scope ends this object before the file is opened again, as a restart would. No
    // file exists yet at the first read, so the default of -1 comes back.
    StoredSettings s(dir.path() / "settings.json");
    EXPECT_EQ(s.getInt("unlock_7", -1), -1);
    EXPECT_TRUE(s.setInt("unlock_7", 1));
    EXPECT_TRUE(s.setInt("other", 42));
  }
  StoredSettings again(dir.path() / "settings.json");
  EXPECT_EQ(again.getInt("unlock_7"), 1);
  EXPECT_EQ(again.getInt("other"), 42);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.tmp"));
}

TEST(StoredSettings, ACorruptFileIsOneErrorLineCountsAsEmptyAndIsKeptAside) {
  // An object cut short, a list in place of an object, a number too large for a double, and bytes
  // that are no JSON.
  const char* broken[] = {"{\"a\": 1", "[1,2]", "{\"a\": 1e400}", "\x01\x02garbage"};
  for (const char* text : broken) {
    // A new folder each time, so the kept copy always gets the plain name .corrupt.
    TempDir dir;
    dir.write("settings.json", text);
    log::Capture cap;
    StoredSettings s(dir.path() / "settings.json");
    EXPECT_EQ(cap.errors().size(), 1u) << text;
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.json.corrupt"));
    EXPECT_TRUE(s.setInt("b", 2));
    EXPECT_EQ(StoredSettings(dir.path() / "settings.json").getInt("b"), 2);
  }
}

TEST(StoredSettings, AFailedSaveIsLoggedAndTheValueHoldsForTheRun) {
  TempDir dir;
  dir.write("blocker", "a file where the data folder should be");
  // A regular file stands where the folder would be, so the folder can be neither created nor
  // entered. This fails for every user, unlike a permission that root ignores.
  StoredSettings s(dir.path() / "blocker" / "settings.json");
  log::Capture cap;
  EXPECT_FALSE(s.setInt("k", 5));
  EXPECT_EQ(cap.errors().size(), 1u);
  EXPECT_EQ(s.getInt("k"), 5);
}

// A child process saves as fast as it can and is killed at a random moment:
// the file must always hold the old or the new value, never a broken one.
TEST(StoredSettings, KillingTheProcessMidSaveNeverLeavesABrokenFile) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  {
    StoredSettings s(file);
    s.setInt("counter", 0);
    // Never set by the child, so it shows whether saving one key drops another.
    s.setInt("padding", 123456);
  }
  int last = 0;
  for (int round = 0; round < 8; ++round) {
    // The counter must not fall from round to round, so each child goes on from the value last
    // saved.
    int start = StoredSettings(file).getInt("counter", -1);
    ASSERT_GE(start, 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      log::setStderr(false);
      StoredSettings s(file);
      for (int i = start + 1;; ++i) s.setInt("counter", i);
    }
    // The waits grow from 5 ms in the first round to 54 ms in the eighth, which spreads the kills
    // over different moments of a save.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7));
    testing_support::killNow(pid);
    log::Capture cap;
    StoredSettings after(file);
    EXPECT_TRUE(cap.errors().empty()) << "round " << round;
    // Equal is allowed, as an early kill may come before the first save.
    EXPECT_GE(after.getInt("counter", -1), start);
    EXPECT_EQ(after.getInt("padding"), 123456);
    last = after.getInt("counter", -1);
  }
  EXPECT_GT(last, 0) << "the child never got to save";
}

struct Game {
  std::string name;
  std::string link;
  int priority = 5;
  std::vector<std::string> tags;
};

struct GameList {
  std::vector<Game> games;
  int version = 1;
};

}  // namespace

namespace plat {
// Stands in plat because a template can be specialized only in its own or an enclosing namespace.
// GameList's description builds on this one for the entries of its list.
template <>
struct RecordDescription<Game> {
  template <class B>
  static void describe(B& b) {
    b.field("name", &Game::name).field("link", &Game::link).field("priority", &Game::priority).field("tags", &Game::tags);
  }
};
template <>
struct RecordDescription<GameList> {
  template <class B>
  static void describe(B& b) {
    b.field("games", &GameList::games).field("version", &GameList::version);
  }
};
}  // namespace plat

namespace {

TEST(JsonRecords, FillByNameKeepDefaultsAndIgnoreUnknownKeys) {
  // extra sits inside an entry and other at the top, so unknown keys are passed over at both
  // levels. Entry B sets priority to 2, while A keeps 5 and the list keeps version 1.
  GameList list;
  fillFromJson(R"({"games": [{"name": "A", "extra": true}, {"name": "B", "priority": 2, "tags": ["x"]}], "other": 3})",
               list);
  ASSERT_EQ(list.games.size(), 2u);
  EXPECT_EQ(list.games[0].name, "A");
  EXPECT_EQ(list.games[0].priority, 5);
  EXPECT_EQ(list.games[1].priority, 2);
  EXPECT_EQ(list.games[1].tags, std::vector<std::string>{"x"});
  EXPECT_EQ(list.version, 1);
}

TEST(JsonRecords, MalformedOrMistypedTextIsAnErrorTheCallerSees) {
  for (const char* text : {"{\"games\": [", "", "[]", "{\"games\": 3}", "{\"version\": \"two\"}"}) {
    GameList list;
    EXPECT_THROW(fillFromJson(text, list), JsonError) << text;
  }
}

TEST(Device, OnlyWebAddressesAreOpenedAndHeadlessRunsRecordThem) {
  Engine e;
  Device& d = e.service<Device>();
  EXPECT_TRUE(d.openUrl("https://example.org/privacy"));
  log::Capture cap;
  EXPECT_FALSE(d.openUrl("file:///etc/passwd"));
  // An address that looks like a command-line option must not be passed on to a program as one.
  EXPECT_FALSE(d.openUrl("--help"));
  EXPECT_EQ(cap.errors().size(), 2u);
  EXPECT_EQ(d.openedUrls(), std::vector<std::string>{"https://example.org/privacy"});
  EXPECT_EQ(d.appIdentifier(), "com.pomplet.dressup");
}

TEST(RemoteSettings, PingThresholdHasADefaultAndCanBeOverridden) {
  TempDir dir;
  {
    Engine e(testing_support::configIn(dir));
    // The fallback of -1 is not what comes back, so 3 is the setting's own default.
    EXPECT_EQ(e.service<RemoteSettings>().getInt("pingThreshold", -1), 3);
  }
  // Written between the two engines; the second one is built afresh and has to pick it up.
  dir.write("data/remote_settings.json", "{\"pingThreshold\": 9}");
  Engine e(testing_support::configIn(dir));
  EXPECT_EQ(e.service<RemoteSettings>().getInt("pingThreshold", -1), 9);
}

TEST(Options, ParseTheCommandLine) {
  std::string err;
  // Fourteen entries, the program name included; the count passed below must be changed along with
  // this list.
  const char* ok[] = {"pomplet", "--headless", "--seconds", "2.5", "--scene", "2.0.Gameplay", "--seed", "7",
                      "--data-dir", "/tmp/x", "--log", "l.txt", "--frames", "3"};
  auto o = parseOptions(14, ok, err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_DOUBLE_EQ(o->seconds, 2.5);
  EXPECT_EQ(o->scene, "2.0.Gameplay");
  EXPECT_EQ(*o->seed, 7u);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->logFile, "l.txt");
  EXPECT_EQ(o->frames, 3);
  // --frames takes whole numbers from 1 up, --seed none below zero.
  for (std::vector<const char*> bad : {std::vector<const char*>{"pomplet", "--seconds"},
                                       {"pomplet", "--seconds", "abc"},
                                       {"pomplet", "--seed", "-1"},
                                       {"pomplet", "--frames", "0"},
                                       {"pomplet", "--frames", "2.5"},
                                       {"pomplet", "--frobnicate"}}) {
    err.clear();
    EXPECT_FALSE(parseOptions(static_cast<int>(bad.size()), bad.data(), err));
    EXPECT_FALSE(err.empty());
  }
}

// parseOptions over a list of arguments, the program name put in front.
std::optional<AppOptions> parseArgs(std::vector<const char*> args, std::string& err) {
  // The parser expects the program name first, as in argv. Clearing err keeps a message of an
  // earlier parse from passing for this one's.
  args.insert(args.begin(), "pomplet");
  err.clear();
  return parseOptions(static_cast<int>(args.size()), args.data(), err);
}

TEST(Options, AValueAfterAnEqualsSignIsTakenLikeTheNextArgument) {
  struct Case {
    std::vector<const char*> joined, apart;
  };
  // Only the first equals sign divides name from value: --script=a=b.txt gives the value a=b.txt.
  const Case cases[] = {
      {{"--scale=0.5"}, {"--scale", "0.5"}},
      {{"--seconds=2.5", "--step=0.02"}, {"--seconds", "2.5", "--step", "0.02"}},
      {{"--frames=3", "--seed=7", "--monkey=40"}, {"--frames", "3", "--seed", "7", "--monkey", "40"}},
      {{"--scene=2.0.Gameplay", "--data-dir=/tmp/x", "--log=l.txt"},
       {"--scene", "2.0.Gameplay", "--data-dir", "/tmp/x", "--log", "l.txt"}},
      {{"--script=a=b.txt", "--ad-network=n.json"}, {"--script", "a=b.txt", "--ad-network", "n.json"}},
      {{"--record=s.txt"}, {"--record", "s.txt"}},
      {{"--frame-log=f.txt", "--real-time"}, {"--frame-log", "f.txt", "--real-time"}},
      // The value may itself start with a dash.
      {{"--scene=--odd", "--headless"}, {"--scene", "--odd", "--headless"}},
  };
  std::string err;
  // The options of an empty command line. Each case must differ from them, since two parses that
  // both ignored their arguments would be equal as well.
  const std::optional<AppOptions> none = parseArgs({}, err);
  ASSERT_TRUE(none) << err;
  for (const Case& c : cases) {
    const std::optional<AppOptions> joined = parseArgs(c.joined, err);
    ASSERT_TRUE(joined) << c.joined[0] << ": " << err;
    const std::optional<AppOptions> apart = parseArgs(c.apart, err);
    ASSERT_TRUE(apart) << c.apart[0] << ": " << err;
    EXPECT_EQ(*joined, *apart) << c.joined[0];
    EXPECT_NE(*joined, *none) << c.joined[0];
  }
  const std::optional<AppOptions> scaled = parseArgs({"--scale=0.5", "--frames=12"}, err);
  ASSERT_TRUE(scaled) << err;
  EXPECT_FLOAT_EQ(scaled->windowScale, 0.5f);
  EXPECT_EQ(scaled->frames, 12);
}

// Only a window played by hand runs on the wall clock; everything stepped by
// fixed steps settles the web's transfers before each step.
TEST(Options, EveryRunButAWindowPlayedByHandIsOnTheFixedStepClock) {
  struct Case {
    std::vector<const char*> args;
    bool fixedStep;
  };
  const Case cases[] = {
      {{}, false},
      {{"--scale", "0.5", "--seconds", "3"}, false},
      {{"--headless"}, true},
      {{"--script", "s.txt"}, true},
      {{"--record", "s.txt"}, true},
  };
  std::string err;
  for (const Case& c : cases) {
    const std::optional<AppOptions> o = parseArgs(c.args, err);
    ASSERT_TRUE(o) << err;
    // A length in seconds does not make a run fixed-step; a headless run, a script or a recording
    // does. The guard on args is needed for the message, as the first case has no argument to
    // name.
    EXPECT_EQ(engineConfigFor(*o, "root").fixedStep, c.fixedStep) << (c.args.empty() ? "no options" : c.args[0]);
  }
}

TEST(Options, MalformedCommandLinesAreRefusedNamingTheOption) {
  struct Case {
    std::vector<const char*> args;
    const char* says;
  };
  // A shortened name is refused when several options begin with it: --sc fits --scene, --script
  // and --scale. After -- everything counts as a plain argument, so even --headless is unexpected
  // there. A message must begin with the text given.
  const Case cases[] = {
      // Not a finite number, in both forms and in any spelling strtod knows.
      {{"--scale", "nan"}, "--scale takes a factor"},
      {{"--scale=inf"}, "--scale takes a factor"},
      {{"--scale", "1e300"}, "--scale takes a factor"},  // finite, but not as a float
      {{"--seconds", "inf"}, "--seconds takes a number"},
      {{"--seconds=NaN"}, "--seconds takes a number"},
      {{"--seconds", "1e999"}, "--seconds takes a number"},
      {{"--seconds", "-nan"}, "--seconds takes a number"},
      {{"--step", "-inf"}, "--step takes a frame length"},
      {{"--step=nan"}, "--step takes a frame length"},
      {{"--step", "infinity"}, "--step takes a frame length"},
      // Empty or missing values.
      {{"--seconds="}, "--seconds takes a number"},
      {{"--frames="}, "--frames takes a number of frames"},
      {{"--headless", "--seconds"}, "--seconds needs a value"},
      {{"--scene"}, "--scene needs a value"},
      // Values where none belongs, names we lack, stray arguments.
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"--frobnicate=3"}, "unknown option --frobnicate"},
      {{"-x"}, "unknown option -x"},
      {{"--sc", "1"}, "ambiguous option --sc (--scene, --script, --scale)"},
      {{"--headless", "stray"}, "unexpected argument stray"},
      {{"stray", "--frobnicate"}, "unexpected argument stray"},  // the first fault is named
      {{"--", "--headless"}, "unexpected argument --headless"},
      {{"--record"}, "--record needs a value"},
      // The monkey's restarts are no one script.
      {{"--monkey", "5", "--record", "s.txt"}, "--record cannot record the monkey"},
  };
  std::string err;
  for (const Case& c : cases) {
    EXPECT_FALSE(parseArgs(c.args, err)) << c.args[0];
    EXPECT_EQ(err.rfind(c.says, 0), 0u) << c.args[0] << " said: " << err;
  }
}

TEST(Options, EachCommandLineIsParsedAfreshAfterAnEarlierOne) {
  // Refused inside a group of short options (before its -h), at a stray
  // argument, at a missing value: none may leave the next parse starting
  // part way, nor keep what it had seen.
  const std::vector<const char*> refused[] = {
      {"-xh", "--seconds", "9"}, {"--headless", "stray", "--frames", "2"}, {"--help", "--scene"}};
  std::string err;
  for (const std::vector<const char*>& first : refused) {
    EXPECT_FALSE(parseArgs(first, err)) << first[0];
    // The short command line after each refused one would show leftovers: with --help --scene, for
    // instance, help came before the missing value, and it must be false again here.
    const std::optional<AppOptions> o = parseArgs({"--seconds", "3"}, err);
    ASSERT_TRUE(o) << first[0] << ": " << err;
    EXPECT_DOUBLE_EQ(o->seconds, 3) << first[0];
    EXPECT_FALSE(o->help) << first[0];
    EXPECT_FALSE(o->headless) << first[0];
    // Asks for the short form on its own, which a parse stuck within -xh would misread.
    const std::optional<AppOptions> shortHelp = parseArgs({"-h"}, err);
    ASSERT_TRUE(shortHelp) << first[0] << ": " << err;
    EXPECT_TRUE(shortHelp->help) << first[0];
  }
}

TEST(Binary, HeadlessRunForSomeSecondsExitsZeroAndWritesTheLog) {
  TempDir dir;
  const std::string log = (dir.path() / "game.log").string();
  const std::string cmd = std::string(POMPLET_BINARY) + " --headless --seconds 1 --seed 3 --data-dir " +
                          (dir.path() / "data").string() + " --log " + log + " --scene Nowhere 2>/dev/null";
  // A scene that is not there is refused with a log line.
  EXPECT_NE(runCommand(cmd), 0);
  // The log's first line must be the error itself, marked E, with no other line ahead of it.
  std::ifstream in(log);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("E Scene \"Nowhere\" could not be loaded", 0), 0u) << first;
  const std::string good = std::string(POMPLET_BINARY) + " --headless --seconds 1 --data-dir " +
                           (dir.path() / "data").string();
  EXPECT_EQ(runCommand(good), 0);
  // A frame count alone ends the run: after that many drawn frames.
  EXPECT_EQ(runCommand(std::string(POMPLET_BINARY) + " --headless --frames 2 --scene 2.0.Gameplay --data-dir " +
                       (dir.path() / "data").string()),
            0);
}

}  // namespace
