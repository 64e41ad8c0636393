/*
 * Exercises the dressing room's item flow on the real scene: a category is opened, ItemClicked
 * sends one shared flyer up from below the screen, and a second later the landing changes the worn
 * part. The Items fixture turns category names into table positions and button presses, and the
 * fixtures built on it add parameters, saved pointers or snapshots of the looks. Results are read
 * straight from the controller's tables, the renderers, the sounds and the log. A category must be
 * open before ItemClicked, and time must be moved on with run or waitFor before a landing can be
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/render/particles.h"

using namespace plat;
using testing_support::GameplaySceneTest;

namespace {

// Compares each axis within 0.02 units, which leaves room for float rounding in the eased path
// while still catching a wrong start, height or target.
void expectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.02) << what;
  EXPECT_NEAR(got.y, want.y, 0.02) << what;
  EXPECT_NEAR(got.z, want.z, 0.02) << what;
}

// Used to choose between rozoData and ruravData; they match the numbers that MainBtnClicked takes
// and selectedChar holds for Rozo, so they cannot be renumbered freely.
constexpr int kRozo = 0, kRurav = 1;

class Items : public GameplaySceneTest {
 protected:
  // The base loads the scene and finds the controller first; fixtures built on this one must call
  // it before they open a category.
  void SetUp() override {
    GameplaySceneTest::SetUp();
    run(2.5);  // after the intro
  }
  // Changes character only when the other one is selected, so opening a second category of the
  // same character is a single press with no character change in between.
  void openRozo(int category) {
    if (gc->selectedChar != 0) gc->MainBtnClicked(0);
    press(rozoCategory(category));
  }
  void openRurav(int category) {
    if (gc->selectedChar == 0) gc->MainBtnClicked(1);
    press(ruravCategory(category));
  }
  void open(int character, const std::string& name) {
    if (character == kRozo) openRozo(index(character, name));
    else openRurav(index(character, name));
  }
  // The position found here is used twice: as an index into the data table and, through openRozo
  // or openRurav, as the child number of the category's button. The tables and the buttons must
  // therefore keep the same order.
  int index(int character, const std::string& name) const {
    const std::vector<itemsData>& table = character == kRozo ? gc->rozoData : gc->ruravData;
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].itemName == name) return static_cast<int>(i);
    // An unknown name ends the test with its cause instead of handing back a -1 that would later
    // be turned into a huge index.
    throw std::runtime_error("no category " + name);
  }
  // Hands out a reference into the controller's own table, so what a tap or landing changes is
  // seen through it without asking again.
  itemsData& category(int character, const std::string& name) {
    return (character == kRozo ? gc->rozoData : gc->ruravData).at(static_cast<size_t>(index(character, name)));
  }
  int rozoIndex(const std::string& name) const { return index(kRozo, name); }
  itemsData& rozo(const std::string& name) { return category(kRozo, name); }
  // One object serves the flights of both characters, which is why a second tap takes it away from
  // the first and why its active flag tells whether a flight is under way.
  Object& flyer() { return gc->tempObj->object(); }
  AudioSource& tapSound() {
    for (Sound& s : AudioManager::instance->sounds)
      if (s.name == "Mainbuttoncliked") return *s.source;
    throw std::runtime_error("no tap sound");
  }
  // Found by its path and not through AudioManager's taskSource, so it can still be read after
  // breakStep has emptied that reference.
  AudioSource& taskSound() { return at("AudioManager/TaskSource").require<AudioSource>(); }
  // Looked up by path at each call, so it throws once breakStep has renamed the object;
  // LandingSteps keeps a pointer for that reason.
  ParticleSystem& burst() { return at("Hit_03").require<ParticleSystem>(); }
};

// --- One flight per character and kind of category ---------------------------

struct FlightCase {
  const char* name;
  int character;
  const char* category;
  // Row in the category's itemSprites, counted from zero; it must not be the item worn at the
  // start, which SetUp asserts.
  int item;
  int sortingOrder;
  // Height the arc adds to the straight line at its middle, in world units.
  float jumpPower;
};
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class Flight : public Items, public ::testing::WithParamInterface<FlightCase> {
 protected:
  void SetUp() override {
    Items::SetUp();
    // Opening a category plays the same sound as tapping an item. Unless it has ended first, the
    // later isPlaying check would pass without ItemClicked having played anything.
    open(GetParam().character, GetParam().category);
    // The focus settles (the target is read at the tap) and the category's tap sound ends.
    ASSERT_TRUE(waitFor([&] { return !tapSound().isPlaying(); }, 3));
    run(0.5);
    // Whatever it flew at before: the tap must set the order itself.
    gc->tempObj->setSortingOrder(7);
    // Without this the landing could leave the sprite as it was and the comparison at the end
    // would still hold.
    ASSERT_NE(part().sprite(), item()) << "the row's item must not be worn already";
  }
  itemsData& cat() { return category(GetParam().character, GetParam().category); }
  plat::SpriteRenderer& part() { return *cat().itemRender; }
  const std::shared_ptr<Sprite>& item() { return cat().itemSprites.at(static_cast<size_t>(GetParam().item)); }
};

// No frame runs between the tap and the checks, so what is seen here is done by ItemClicked itself
// and not by the animation or the landing.
TEST_P(Flight, TheTapSoundsMarksTheCategoryAndLaunchesTheItemFromBelowTheScreen) {
  gc->ItemClicked(GetParam().item);
  EXPECT_TRUE(tapSound().isPlaying());
  EXPECT_TRUE(cat().ischanged) << "marked at the tap, not at the landing";
  EXPECT_TRUE(flyer().activeSelf());
  expectNear(flyer().position(), {0, -10, 0}, "start");
  EXPECT_EQ(gc->tempObj->sprite(), item());
  EXPECT_EQ(gc->tempObj->sortingOrder(), GetParam().sortingOrder);
  // The layers are cut to what they draw; their pivots place them.
  EXPECT_EQ(gc->tempObj->pivot(), part().pivot()) << "the item flies as it will sit on the part";
  EXPECT_NE(part().pivot(), (Vec2{0.5f, 0.5f})) << "the part's layer is cut, so its pivot is off centre";
  EXPECT_NE(part().sprite(), item()) << "the part changes only at the landing";
}

TEST_P(Flight, TheItemJumpsOneArcOfItsPowerAndLandsOnThePartAfterOneSecond) {
  // Taken before the tap because the flight aims at where the part is at that moment; the same
  // value then serves for the middle, the end and the burst.
  const Vec3 target = part().object().position();
  gc->ItemClicked(GetParam().item);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75. For a target at y = 0 and a power of 4 the
  // flyer is at -10 + 7.5 + 4 = 1.5, above the target although a quarter of the line is still to
  // go.
  run(0.5);
  // Half way: the eased line (out-quad, 3/4 of the way) plus the full height of the one arc.
  expectNear(flyer().position(),
             {0.75f * target.x, -10 + 0.75f * (target.y + 10) + GetParam().jumpPower, 0.75f * target.z}, "half way");
  // Stops two frames short of one second; the three frames run further down end one frame past it.
  // The landing is thus pinned to a window of three frames.
  run(0.5 - 2.0 / 60);
  EXPECT_TRUE(flyer().activeSelf()) << "still in the air just before 1 s";
  EXPECT_NE(part().sprite(), item());
  run(3.0 / 60);
  EXPECT_FALSE(flyer().activeSelf());
  expectNear(flyer().position(), target, "end");
  EXPECT_EQ(part().sprite(), item());
  EXPECT_TRUE(part().enabled());
  EXPECT_TRUE(taskSound().isPlaying());
  EXPECT_TRUE(burst().isPlaying());
  expectNear(at("Hit_03").position(), target, "the burst");
}

// Wings are the one case with a negative order. The pairs also show that the power follows the
// character here, 4 for Rozo and 3 for Rurav, and not the category.
INSTANTIATE_TEST_SUITE_P(Items, Flight,
                         ::testing::Values(
                             // Rozo's first category flies behind her.
                             FlightCase{"Rozo's wings", kRozo, "wings", 2, -9, 4},
                             FlightCase{"Rozo's hair", kRozo, "hair", 3, 200, 4},
                             FlightCase{"Rurav's hat", kRurav, "hat", 2, 200, 3},
                             FlightCase{"Rurav's eyes", kRurav, "eyes", 3, 200, 3}));

// --- The steps of a landing, in order ----------------------------------------

enum class Step { TaskSound, Burst, Part, BackHair, ClosedEyes, RuravClosedEyes, HidesOthers, LowerPart, FlightEnds };
const char* stepName(Step s) {
  switch (s) {
    case Step::TaskSound: return "task sound";
    case Step::Burst: return "burst";
    case Step::Part: return "part";
    case Step::BackHair: return "back hair";
    case Step::ClosedEyes: return "Rozo's closed eyes";
    case Step::RuravClosedEyes: return "Rurav's closed eyes";
    case Step::HidesOthers: return "hidden parts";
    case Step::LowerPart: return "lower dress part";
    case Step::FlightEnds: return "flight ends";
  }
  // Reached only by a value outside the enum, since the switch names every step.
  return "?";
}
// The part's own renderer is also where the burst goes, so it cannot fail
// alone; and nothing follows the end of the flight.
bool canBreak(Step s) { return s != Step::Part && s != Step::FlightEnds; }

// One landing and its expected steps. The position of a step in the list is what the test compares
// with the broken one, so reordering the list changes what is expected.
struct Landing {
  const char* name;
  int character;
  const char* category;
  int item;
  std::vector<Step> steps;  // in the order they run
};
struct LandingCase {
  Landing landing;
  int broken;  // the step made to fail, an index into steps; -1 for none
};
void PrintTo(const LandingCase& c, std::ostream* os) {
  *os << c.landing.name << ", " << (c.broken < 0 ? "nothing" : stepName(c.landing.steps[static_cast<size_t>(c.broken)]))
      << " failing";
}

// Builds one undisturbed case for each landing and one more for every step that can fail alone.
// Rozo's dress has six steps, of which four can break, so it gives five cases; the four landings
// give 4 + 4 + 5 + 4 = 17.
std::vector<LandingCase> landingCases() {
  const std::vector<Landing> landings = {
      {"Rozo's eyes", kRozo, "eyes", 5, {Step::TaskSound, Step::Burst, Step::Part, Step::ClosedEyes, Step::FlightEnds}},
      {"Rozo's hair", kRozo, "hair", 3, {Step::TaskSound, Step::Burst, Step::Part, Step::BackHair, Step::FlightEnds}},
      {"Rozo's dress",
       kRozo,
       "dress",
       4,
       {Step::TaskSound, Step::Burst, Step::Part, Step::HidesOthers, Step::LowerPart, Step::FlightEnds}},
      // Rurav's closed eyes come first, before the sound and the burst.
      {"Rurav's eyes",
       kRurav,
       "eyes",
       3,
       {Step::RuravClosedEyes, Step::TaskSound, Step::Burst, Step::Part, Step::FlightEnds}},
  };
  std::vector<LandingCase> cases;
  for (const Landing& l : landings) {
    cases.push_back({l, -1});
    for (size_t k = 0; k < l.steps.size(); ++k)
      if (canBreak(l.steps[k])) cases.push_back({l, static_cast<int>(k)});
  }
  return cases;
}

// Runs a landing with at most one step broken and asks afterwards which steps left their mark.
// Looking goes through pointers saved in SetUp, because breaking a step empties or renames the
// very thing the controller would use to reach it.
class LandingSteps : public Items, public ::testing::WithParamInterface<LandingCase> {
 protected:
  void SetUp() override {
    Items::SetUp();
    const Landing& l = GetParam().landing;
    open(l.character, l.category);
    run(0.6);
    itemsData& c = category(l.character, l.category);
    // Kept before any step is broken, to look at afterwards.
    part_ = &*c.itemRender;
    hidden_.clear();
    // Copied before breakStep puts an empty reference into disableSprites, so this list holds real
    // renderers only.
    for (auto& r : c.disableSprites) hidden_.push_back(&*r);
    backHair_ = &*gc->backHairRender;
    closedEyes_ = &*gc->closeeyesrender;
    ruravClosedEyes_ = &*gc->buddycloseeyesreneer;
    lowerPart_ = &*gc->frockdownrender;
    burst_ = &burst();
  }
  size_t item() const { return static_cast<size_t>(GetParam().landing.item); }
  itemsData& cat() { return category(GetParam().landing.character, GetParam().landing.category); }

  // What the step leaves that was not there before the landing.
  bool done(Step s) {
    // A step counts as done by its lasting effect, so each effect must be absent before the
    // landing; the test asserts that at 0.9 s.
    switch (s) {
      case Step::TaskSound: return taskSound().isPlaying();
      case Step::Burst: return burst_->isPlaying();
      case Step::Part: return part_->sprite() == cat().itemSprites.at(item());
      case Step::BackHair: return backHair_->enabled() && backHair_->sprite() == gc->backHairSprites.at(item());
      // The blink animation owns their enabled flag; the sprite is the landing's.
      case Step::ClosedEyes: return closedEyes_->sprite() == gc->CloseeyeSprites.at(item());
      case Step::RuravClosedEyes: return ruravClosedEyes_->sprite() == gc->RuravCloseeyeSprites.at(item());
      case Step::HidesOthers:
        // An empty list would satisfy none_of and make the step look done with nothing hidden,
        // hence the first condition.
        return !hidden_.empty() && std::none_of(hidden_.begin(), hidden_.end(), [](auto* r) { return r->enabled(); });
      case Step::LowerPart: return lowerPart_->enabled() && lowerPart_->sprite() == gc->frockdownsprites.at(item());
      case Step::FlightEnds: return !flyer().activeSelf();
    }
    return false;
  }
  // Makes the step throw as a broken scene would.
  void breakStep(Step s) {
    // Call it after SetUp has saved its pointers and before the landing. The two steps that cannot
    // fail alone are kept out by canBreak, and FAIL reports a table that lets one through.
    switch (s) {
      case Step::TaskSound: AudioManager::instance->taskSource = {}; break;
      case Step::Burst: at("Hit_03").setName("Hit_03 gone"); break;
      case Step::BackHair: gc->backHairRender = {}; break;
      case Step::ClosedEyes: gc->closeeyesrender = {}; break;
      case Step::RuravClosedEyes: gc->buddycloseeyesreneer = {}; break;
      // The empty reference goes to the front so that the step fails before it hides anything. At
      // the end of the list the parts would already be hidden and the step would look done.
      case Step::HidesOthers: cat().disableSprites.insert(cat().disableSprites.begin(), Ref<SpriteRenderer>{}); break;
      case Step::LowerPart: gc->frockdownrender = {}; break;
      case Step::Part:
      case Step::FlightEnds: FAIL() << stepName(s) << " cannot be broken alone";
    }
  }

  SpriteRenderer* part_ = nullptr;
  std::vector<SpriteRenderer*> hidden_;
  SpriteRenderer *backHair_ = nullptr, *closedEyes_ = nullptr, *ruravClosedEyes_ = nullptr, *lowerPart_ = nullptr;
  ParticleSystem* burst_ = nullptr;
};

// A step that fails leaves the steps before it done and none after it: so
// the table's order is the order the landing runs in.
TEST_P(LandingSteps, RunInTheirOrder) {
  const LandingCase& c = GetParam();
  const std::vector<Step>& steps = c.landing.steps;
  gc->ItemClicked(c.landing.item);
  // Stops a tenth of a second before the landing, so the tap and most of the flight run on an
  // intact scene and only the landing meets the broken step.
  run(0.9);
  for (Step s : steps) ASSERT_FALSE(done(s)) << stepName(s) << " before the landing";
  if (c.broken >= 0) breakStep(steps[static_cast<size_t>(c.broken)]);
  log::Capture cap;
  // Brings the time to 1.1 s, past the landing at one second.
  run(0.2);
  // With HidesOthers broken in Rozo's dress, broken is 3: sound, burst and part (0 to 2) must be
  // done, while hiding, the lower part and the end of the flight (3 to 5) must not, so the flyer
  // stays active.
  for (size_t k = 0; k < steps.size(); ++k)
    EXPECT_EQ(done(steps[k]), c.broken < 0 || static_cast<int>(k) < c.broken) << stepName(steps[k]);
  // A failing step is logged as one error, and no further error may follow from it; an undisturbed
  // landing logs none.
  EXPECT_EQ(cap.errors().size(), c.broken < 0 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Items, LandingSteps, ::testing::ValuesIn(landingCases()));

// --- A landing on a category without that item -------------------------------

struct GhostCase {
  const char* name;
  int character;
  const char* from;
  int item;
  const char* to;  // opened during the flight; has fewer items
  const char* line;
};
void PrintTo(const GhostCase& c, std::ostream* os) { *os << c.name; }

// Item numbers belong to the category tapped, but the landing applies them to the category open at
// that time, which may have fewer items.
class Ghost : public Items, public ::testing::WithParamInterface<GhostCase> {};

TEST_P(Ghost, ALandingWithNoSuchItemAppliesNothingButEndsTheFlight) {
  const GhostCase& c = GetParam();
  itemsData& from = category(c.character, c.from);
  itemsData& to = category(c.character, c.to);
  // These two guard the table of cases: the item must exist where it is tapped and be missing
  // where it lands, or the test would exercise an ordinary landing.
  ASSERT_LT(static_cast<size_t>(c.item), from.itemSprites.size());
  ASSERT_GE(static_cast<size_t>(c.item), to.itemSprites.size());
  // The looks are kept from before the first press, so a change made by the tap, the switch or the
  // landing would show in the comparisons below.
  const auto fromSprite = from.itemRender->sprite();
  const auto toSprite = to.itemRender->sprite();
  const bool toShown = to.itemRender->enabled();
  const auto closedEyes = gc->closeeyesrender->sprite(), ruravClosedEyes = gc->buddycloseeyesreneer->sprite();
  open(c.character, c.from);
  gc->ItemClicked(c.item);
  run(0.3);
  open(c.character, c.to);
  // Starts after the second category is open, so lines logged by the tap or the switch do not
  // count towards the single line expected.
  log::Capture cap;
  ASSERT_TRUE(waitFor([&] { return !flyer().activeSelf(); }, 1.5)) << "the flyer is hidden";
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0].level, log::Level::Info);
  EXPECT_EQ(cap.lines()[0].text, c.line);
  EXPECT_EQ(to.itemRender->sprite(), toSprite);
  EXPECT_EQ(to.itemRender->enabled(), toShown);
  EXPECT_EQ(from.itemRender->sprite(), fromSprite);
  EXPECT_EQ(gc->closeeyesrender->sprite(), closedEyes);
  EXPECT_EQ(gc->buddycloseeyesreneer->sprite(), ruravClosedEyes);
  EXPECT_FALSE(taskSound().isPlaying()) << "nothing landed";
  EXPECT_FALSE(burst().isPlaying());
  // Another second gives a flight that was not really ended the time to show the flyer again.
  run(1);
  EXPECT_FALSE(flyer().activeSelf());
  // The next item flies and lands as usual.
  gc->ItemClicked(1);
  ASSERT_TRUE(waitFor([&] { return !flyer().activeSelf(); }, 1.5));
  EXPECT_EQ(to.itemRender->sprite(), to.itemSprites[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Items, Ghost,
    ::testing::Values(GhostCase{"Rozo's seventh dress onto her wings", kRozo, "dress", 6, "wings",
                                "No item 6 in Rozo's category \"wings\": the landing applies nothing"},
                      GhostCase{"Rurav's eighth hat onto his neckwear", kRurav, "hat", 7, "neckwear",
                                "No item 7 in Rurav's category \"neckwear\": the landing applies nothing"}));

// --- Flights against each other, categories and companions -------------------

TEST_F(Items, ASecondTapDuringAFlightAbandonsTheFirst) {
  openRozo(rozoIndex("shoes"));
  itemsData& shoes = rozo("shoes");
  gc->ItemClicked(2);
  run(0.6);
  openRozo(rozoIndex("necklace"));
  gc->ItemClicked(4);
  run(0.6);
  // At 1.2 s the first flight would have landed and hidden the flyer. That it is still active
  // shows the first was dropped and did not merely land elsewhere.
  EXPECT_TRUE(flyer().activeSelf()) << "the second flight started from below again";
  run(0.5);
  EXPECT_NE(shoes.itemRender->sprite(), shoes.itemSprites[2]) << "the first item never lands";
  // The mark is set by the tap, so it stays even though the item never arrived.
  EXPECT_TRUE(shoes.ischanged);
  EXPECT_EQ(rozo("necklace").itemRender->sprite(), rozo("necklace").itemSprites[4]);
}

// Item 2 is tapped among the earrings but lands as item 2 of the glasses: the number travels with
// the flight, the category is read at its end.
TEST_F(Items, TheLandingUsesTheCategoryOpenWhenItLands) {
  openRozo(rozoIndex("earrings"));
  gc->ItemClicked(2);
  run(0.3);
  openRozo(rozoIndex("glasses"));  // same character, other category, mid-flight
  run(1);
  EXPECT_EQ(rozo("glasses").itemRender->sprite(), rozo("glasses").itemSprites[2]);
  EXPECT_FALSE(rozo("earrings").itemRender->enabled());
}

// The counterpart of the category rule: the receiving character is fixed at the tap. With Rozo
// selected in mid-flight, the item still lands on Rurav's eyes and changes his closed eyes too.
TEST_F(Items, SwitchingCharacterDuringAFlightKeepsWhoReceivesIt) {
  openRurav(0);  // Rurav's eyes
  itemsData& eyes = gc->ruravData[0];
  gc->ItemClicked(3);
  run(0.3);
  gc->MainBtnClicked(0);
  log::Capture cap;
  // Returns as soon as the flyer is hidden. A fixed run could go on into the blink, which changes
  // the enabled flag checked below.
  ASSERT_TRUE(waitFor([&] { return !flyer().activeSelf(); }, 1.5));
  // Shown at the landing; the scene's blink animation takes them over after.
  EXPECT_EQ(eyes.itemRender->sprite(), eyes.itemSprites[3]);
  EXPECT_EQ(gc->buddycloseeyesreneer->sprite(), gc->RuravCloseeyeSprites[3]);
  EXPECT_TRUE(gc->buddycloseeyesreneer->enabled());
  EXPECT_TRUE(cap.contains("changing"));
}

TEST_F(Items, BackHairComesAndGoesWithTheHairstyle) {
  ASSERT_GE(gc->hasBackHair.size(), 1u);
  // hasBackHair lists item numbers, and backHairSprites is indexed by the item number itself, not
  // by the position in that list.
  const int with = gc->hasBackHair[0];
  int without = -1;
  // Ends with the last hairstyle that is not listed. With five styles and 0 and 2 listed it would
  // pick 4; if every style were listed it stays -1 and the assertion stops the test.
  for (int i = 0; i < static_cast<int>(rozo("hair").itemSprites.size()); ++i)
    if (std::find(gc->hasBackHair.begin(), gc->hasBackHair.end(), i) == gc->hasBackHair.end()) without = i;
  ASSERT_GE(without, 0);
  openRozo(rozoIndex("hair"));
  gc->ItemClicked(with);
  run(1.1);
  EXPECT_TRUE(gc->backHairRender->enabled());
  EXPECT_EQ(gc->backHairRender->sprite(), gc->backHairSprites[static_cast<size_t>(with)]);
  gc->ItemClicked(without);
  run(1.1);
  EXPECT_FALSE(gc->backHairRender->enabled());
}

// Runs a chain of landings in which each starts from the look the last one left: long dress, short
// dress, long dress again, then a top. The order matters, as the top can only be seen to hide a
// lower part that is showing.
TEST_F(Items, DressesHideTopsAndBottomsAndBringTheirLowerPart) {
  itemsData& dress = rozo("dress");
  ASSERT_FALSE(gc->hasfrockdown.empty());
  const int longDress = gc->hasfrockdown[0];
  int shortDress = -1;
  for (int i = 0; i < static_cast<int>(dress.itemSprites.size()); ++i)
    if (std::find(gc->hasfrockdown.begin(), gc->hasfrockdown.end(), i) == gc->hasfrockdown.end()) shortDress = i;
  ASSERT_GE(shortDress, 0);
  // The top must show at the start, or finding it hidden later would prove nothing about the
  // dress.
  ASSERT_TRUE(rozo("top").itemRender->enabled());
  openRozo(rozoIndex("dress"));
  gc->ItemClicked(longDress);
  run(1.1);
  EXPECT_FALSE(rozo("top").itemRender->enabled());
  EXPECT_FALSE(rozo("bottom").itemRender->enabled());
  EXPECT_TRUE(gc->frockdownrender->enabled());
  EXPECT_EQ(gc->frockdownrender->sprite(), gc->frockdownsprites[static_cast<size_t>(longDress)]);
  gc->ItemClicked(shortDress);
  run(1.1);
  EXPECT_FALSE(gc->frockdownrender->enabled());
  // Brings the lower part back after the short dress removed it, so that the top has something to
  // hide.
  gc->ItemClicked(longDress);
  run(1.1);
  openRozo(rozoIndex("top"));
  gc->ItemClicked(2);
  run(1.1);
  EXPECT_TRUE(rozo("top").itemRender->enabled());
  EXPECT_FALSE(dress.itemRender->enabled());
  EXPECT_FALSE(gc->frockdownrender->enabled()) << "a top hides the lower dress part too";
}

// No time runs between the taps: the marks are set at the tap, so the count does not wait for a
// landing.
TEST_F(Items, ScenestatusCountsRozosChangedCategoriesOnEveryRozoTap) {
  openRozo(rozoIndex("hair"));
  gc->ItemClicked(1);
  openRozo(rozoIndex("shoes"));
  gc->ItemClicked(1);
  openRozo(rozoIndex("bag"));
  log::Capture cap;
  gc->ItemClicked(1);
  // These three lines come from the third tap alone, which counts up once for each category marked
  // so far: hair, shoes and the bag just tapped. The bag is included, so its mark is set before
  // the count.
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"1", "2", "3"}));
  cap.clear();
  openRurav(1);
  // Drops whatever the change of character and the category press logged, leaving only the item
  // tap to be judged.
  cap.clear();
  gc->ItemClicked(1);
  EXPECT_TRUE(cap.texts().empty()) << "Rurav's taps log nothing";
}

// --- Taking an item off -------------------------------------------------------

// Every part of both characters: its picture and whether it shows.
struct PartLook {
  std::string path;
  const Sprite* sprite;
  bool shown;
  bool operator==(const PartLook&) const = default;
};
void PrintTo(const PartLook& l, std::ostream* os) {
  *os << l.path << (l.shown ? " shown " : " hidden ") << (l.sprite ? l.sprite->label() : "no picture");
}

// Compares whole snapshots of the characters, so a part changed by mistake is noticed even if the
// test does not name it.
class TakeOff : public Items {
 protected:
  std::vector<PartLook> looks() {
    std::vector<PartLook> out;
    walk(at("Characters"), out);
    return out;
  }
  // Visits children in their fixed order, parents first, so two snapshots line up entry by entry.
  // Inactive objects are visited too.
  static void walk(Object& o, std::vector<PartLook>& out) {
    // The blink shows and hides the closed eyes; only their picture is worn.
    if (auto* r = o.getComponent<SpriteRenderer>())
      out.push_back({o.path(), r->sprite().get(), o.name() != "EyesClosed" && r->enabled()});
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), out);
  }
  // The taps counted and the categories marked changed.
  std::string pacing() {
    std::string s = std::to_string(gc->clickedCounter) + ":";
    for (const auto* table : {&gc->rozoData, &gc->ruravData})
      for (const itemsData& c : *table) s += c.ischanged ? '1' : '0';
    return s;
  }
};

struct TakeOffCase {
  // Also becomes part of the test's name, where GoogleTest accepts no spaces or punctuation; the
  // names of the other case tables are only printed.
  const char* name;
  int character;
  const char* category;
  int item;
};
void PrintTo(const TakeOffCase& c, std::ostream* os) { *os << c.name; }

class TakeOffEach : public TakeOff, public ::testing::WithParamInterface<TakeOffCase> {};

// Worn and taken off: the characters look as the scene started, and neither
// the tap counter nor any changed mark moves.
TEST_P(TakeOffEach, BringsBackTheStartLookAndCountsNothing) {
  const TakeOffCase& c = GetParam();
  const std::vector<PartLook> start = looks();
  open(c.character, c.category);
  gc->ItemClicked(c.item);
  run(1.2);
  ASSERT_NE(looks(), start) << "the item is on";
  // Taken after the item was put on, because opening the category and tapping the item do move the
  // counter and the mark.
  const std::string before = pacing();
  log::Capture cap;
  gc->TakeOffClicked();
  // Checked with no frame run in between: taking off acts at once and has no flight of its own.
  EXPECT_EQ(looks(), start);
  EXPECT_EQ(pacing(), before);
  // Far longer than the one-second flight, so a landing or a delayed change left behind would have
  // come through by now.
  run(4.5);
  EXPECT_EQ(looks(), start) << "nothing comes back later";
  EXPECT_FALSE(cap.contains("Yes Ads : " + std::to_string(gc->clickedCounter + 1)));
  EXPECT_FALSE(at("AdPanel").activeSelf()) << "no ad break";
  EXPECT_EQ(pacing(), before);
}

INSTANTIATE_TEST_SUITE_P(Categories, TakeOffEach,
                         ::testing::Values(TakeOffCase{"RozoHairWithItsBackHair", kRozo, "hair", 2},
                                           TakeOffCase{"RozoEyesWithTheirClosedEyes", kRozo, "eyes", 1},
                                           TakeOffCase{"RozoDressWithItsLowerPart", kRozo, "dress", 0},
                                           TakeOffCase{"RozoTopThatHidDresses", kRozo, "top", 2},
                                           TakeOffCase{"RozoGlassesNotWornAtTheStart", kRozo, "glasses", 1},
                                           TakeOffCase{"RuravEyesWithTheirClosedEyes", kRurav, "eyes", 1},
                                           TakeOffCase{"RuravGlasses", kRurav, "glasses", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the open category goes back: the other parts keep what was put on,
// and what the dress hid shows again in what its own category chose.
TEST_F(TakeOff, OnlyTheOpenCategoryGoesBack) {
  const std::vector<PartLook> start = looks();
  openRozo(rozoIndex("bottom"));
  gc->ItemClicked(2);
  run(1.2);
  openRozo(rozoIndex("shoes"));
  gc->ItemClicked(1);
  run(1.2);
  const std::vector<PartLook> dressed = looks();
  openRozo(rozoIndex("dress"));
  gc->ItemClicked(0);
  run(1.2);
  ASSERT_FALSE(rozo("bottom").itemRender->enabled());
  gc->TakeOffClicked();
  EXPECT_EQ(looks(), dressed);
  EXPECT_NE(looks(), start);
}

// Taken off while the item is still in the air: it never lands.
TEST_F(TakeOff, AFlightUnderWayNeverLands) {
  const std::vector<PartLook> start = looks();
  openRozo(rozoIndex("headwear"));
  gc->ItemClicked(1);
  run(0.4);
  gc->TakeOffClicked();
  EXPECT_FALSE(flyer().activeSelf());
  run(1.5);
  EXPECT_EQ(looks(), start);
}

// Every item panel of both characters has its take-off control, and a press
// on it takes that category's item off.
TEST_F(TakeOff, EveryPanelsTakeOffButtonTakesItsItemOff) {
  const std::vector<PartLook> start = looks();
  for (int character : {kRozo, kRurav}) {
    const std::vector<itemsData>& table = character == kRozo ? gc->rozoData : gc->ruravData;
    for (const itemsData& c : table) {
      SCOPED_TRACE(c.itemName);
      open(character, c.itemName);
      gc->ItemClicked(2);  // none of the start looks
      run(1.2);
      ASSERT_NE(looks(), start);
      // Uses findByPath, which gives null for a missing control, so the assertion can report it
      // under the category's name where at() would throw.
      Object* takeOff = engine->findByPath(c.itemGrid->path() + "/Anim/TakeOffButton");
      ASSERT_NE(takeOff, nullptr);
      // Read after open, whose category press is itself counted; only the take-off press lies
      // between the two readings.
      const std::string before = pacing();
      press(*takeOff);
      EXPECT_EQ(looks(), start);
      EXPECT_EQ(pacing(), before);
    }
  }
}

}  // namespace
