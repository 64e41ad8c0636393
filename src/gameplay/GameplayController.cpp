#include "gameplay/GameplayController.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "audio/AudioManager.h"
#include "feedback/mavrel.h"
#include "platform/anim/animator.h"
#include "platform/anim/tween.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/device.h"
#include "platform/ui/ui.h"
#include "share/MinimumDemo.h"
#include "shell/LoadingScene.h"

using plat::Vec3;
namespace tween = plat::tween;

PLAT_REGISTER(GameplayController);

namespace {
// The intro: Rozo walks in, then Rurav.
constexpr Vec3 kRozoIntroAt{1, 1.2f, 0};
constexpr float kRozoIntroSeconds = 0.7f;
constexpr Vec3 kRuravIntroAt{-1.5f, 0, 0};
constexpr float kRuravIntroSeconds = 1.3f;

// Where both characters stand when one of them is chosen.
struct Focus {
  Vec3 rozoAt;
  float rozoScale;
  Vec3 ruravAt;
  float ruravScale;
  float ruravBodyScale;  // his first child
  Vec3 ruravPieceAt;     // his second child, local
  float ruravPieceScale;
};
constexpr Focus kRozoInFocus{{1, 1.2f, 0}, 0.8f, {-1.7f, 0, 0}, 0.9f, 1.0f, {0.86f, -0.7f, 0}, 1.0f};
constexpr Focus kRuravInFocus{{1.6f, 1.2f, 0}, 0.7f, {-1.12f, 0.11f, 0}, 1.0f, 1.5f, {1.17f, -1.27f, 0}, 0.8f};
constexpr float kFocusSeconds = 0.5f;

// How long the grids' entry animations run before they are frozen.
constexpr double kMainGridAnimSeconds = 4.0;
constexpr double kCategoryGridAnimSeconds = 2.0;

// The item's flight: from below the screen in one jump onto the part.
constexpr Vec3 kFlightStart{0, -10, 0};
constexpr float kJumpPowerToRozo = 4;
constexpr float kJumpPowerToRurav = 3;
constexpr float kFlightSeconds = 1;
// Rozo's first category flies behind her; everything else in front.
constexpr int kBehindRozoOrder = -9;
constexpr int kInFrontOrder = 200;

plat::Animator& animatorOf(plat::Object& obj) { return obj.require<plat::Animator>(); }
plat::Animator& firstChildAnimator(plat::Object& obj) { return obj.child(0)->require<plat::Animator>(); }
AudioManager& sounds() { return *AudioManager::instance; }

using Sprites = std::vector<std::shared_ptr<plat::Sprite>>;

// Dresses a part in item `ind` of its sprites and shows it.
void showItem(plat::SpriteRenderer& part, const Sprites& sprites, int ind) {
  part.setSprite(sprites.at(static_cast<size_t>(ind)));
  part.setEnabled(true);
}

// A companion part (back hair, a dress's lower part) shows only with the
// items listed as having one.
void showCompanion(plat::SpriteRenderer& part, const Sprites& sprites, const std::vector<int>& listed, int ind) {
  if (std::find(listed.begin(), listed.end(), ind) != listed.end()) showItem(part, sprites, ind);
  else part.setEnabled(false);
}
}  // namespace

// Every part an item can change, before anything is put on.
void GameplayController::awake() {
  for (const auto* table : {&rozoData, &ruravData})
    for (const itemsData& c : *table) {
      startLook_.note(c.itemRender);
      for (const auto& r : c.disableSprites) startLook_.note(r);
    }
  for (const auto* companion : {&backHairRender, &frockdownrender, &closeeyesrender, &buddycloseeyesreneer})
    startLook_.note(*companion);
}

// Scene-start intro: Rozo walks in, then Rurav, then the play controls appear.
void GameplayController::start() {
  plat::Ref<GameplayController> self(this);
  tween::move(*emmacharchter, kRozoIntroAt, kRozoIntroSeconds).onComplete([self] {
    if (!self) return;
    tween::move(*self->buddychar, kRuravIntroAt, kRuravIntroSeconds).onComplete([self] {
      if (self) self->mainpannelon->setActive(true);
    });
  });
}

void GameplayController::MainBtnClicked(int ind) {
  sounds().Play("Mainbuttoncliked");
  if (ind != 0) {
    emmamainbutton->setSprite(emmaorignol);
    buddymainbutton->setSprite(buddycliked);
    emaSubselectionGrid->setActive(false);
    emaMainGrid->setActive(false);
    ruravMainGrid->setActive(true);
    ruravSubselectionGrid->setActive(true);
    firstChildAnimator(*ruravMainGrid).setEnabled(true);
    startRoutine("stopbuddymainanim");
    stopRoutines("stopemmamainanim");
    animatorOf(*emaMainGrid).setEnabled(false);
  } else {
    emmamainbutton->setSprite(emmacliked);
    buddymainbutton->setSprite(budddyorignol);
    ruravMainGrid->setActive(false);
    ruravSubselectionGrid->setActive(false);
    emaSubselectionGrid->setActive(true);
    emaMainGrid->setActive(true);
    animatorOf(*emaMainGrid).setEnabled(true);
    startRoutine("stopemmamainanim");
    stopRoutines("stopbuddymainanim");
    firstChildAnimator(*ruravMainGrid).setEnabled(false);
  }
  selectedChar = ind;
  MoveCharacters(ind);
}

// Brings the selected character into focus; stops whatever the characters
// were doing (the intro included), but not tweens on Rurav's children.
void GameplayController::MoveCharacters(int ind) {
  tween::kill(*buddychar);
  tween::kill(*emmacharchter);
  plat::Object& buddyBody = *buddychar->child(0);
  plat::Object& buddyPiece = *buddychar->child(1);
  const Focus& f = ind == 1 ? kRuravInFocus : kRozoInFocus;
  const float d = kFocusSeconds;
  tween::move(*emmacharchter, f.rozoAt, d);
  tween::scale(*emmacharchter, f.rozoScale, d);
  tween::move(*buddychar, f.ruravAt, d);
  tween::scale(*buddychar, f.ruravScale, d);
  tween::scale(buddyBody, f.ruravBodyScale, d);
  tween::localMove(buddyPiece, f.ruravPieceAt, d);
  tween::scale(buddyPiece, f.ruravPieceScale, d);
}

std::vector<itemsData>& GameplayController::selectedTable() { return selectedChar != 0 ? ruravData : rozoData; }

namespace {
// The index comes from a scene file's wiring: one outside the table is the
// file's fault, said in the file's terms before anything changes.
bool inTable(const char* handler, int ind, size_t size, const char* what) {
  if (ind >= 0 && static_cast<size_t>(ind) < size) return true;
  const std::string i = std::to_string(ind);
  plat::log::error(std::string("GameplayController.") + handler + "(" + i + "): there is no " + what + " " + i);
  return false;
}
}  // namespace

void GameplayController::GridBtnClicked(int ind) {
  if (!inTable("GridBtnClicked", ind, selectedTable().size(), "category")) return;
  SubGridStatus();
  sounds().Play("Mainbuttoncliked");
  itemsData& category = selectedTable().at(static_cast<size_t>(ind));
  category.itemGrid->setActive(true);
  firstChildAnimator(*category.itemGrid).setEnabled(true);
  startRoutine("emmadataanimstop");
  if (selectedChar != 0) {
    plat::log::info(std::to_string(ind));
    _selectedGridForRurav = ind;
  } else {
    _selectedGridForDoll = ind;
  }
  ItemTickHandler(engine().service<plat::Ui>().selectedObject());
  countTap();
}

void GameplayController::ItemTickHandler(plat::Object* clickedObj) {
  if (!clickedObj) throw plat::MissingObjectError("no control was pressed to move the tick marker to");
  plat::Object* parent = clickedObj->parent();
  if (!parent) throw plat::MissingObjectError("\"" + clickedObj->path() + "\" has no parent");
  for (size_t i = 0; i < parent->childCount(); ++i) parent->child(i)->child(0)->setActive(false);
  clickedObj->child(0)->setActive(true);
}

void GameplayController::SubGridStatus() {
  for (itemsData& category : selectedTable()) {
    category.itemGrid->setActive(false);
    firstChildAnimator(*category.itemGrid).setEnabled(false);
  }
  stopRoutines("emmadataanimstop");
}

void GameplayController::SubGridanimStatus() {
  for (itemsData& category : selectedTable()) firstChildAnimator(*category.itemGrid).setEnabled(false);
}

plat::Routine GameplayController::stopemmamainanim() {
  co_await plat::wait(kMainGridAnimSeconds);
  animatorOf(*emaMainGrid).setEnabled(false);
}

plat::Routine GameplayController::stopbuddymainanim() {
  co_await plat::wait(kMainGridAnimSeconds);
  firstChildAnimator(*ruravMainGrid).setEnabled(false);
}

plat::Routine GameplayController::emmadataanimstop() {
  co_await plat::wait(kCategoryGridAnimSeconds);
  SubGridanimStatus();
}

// --- Item application -------------------------------------------------------

void GameplayController::ItemClicked(int ind) {
  // Who receives the item is settled at the tap; which category, at the landing.
  const bool toRozo = selectedChar == 0;
  const int grid = toRozo ? _selectedGridForDoll : _selectedGridForRurav;
  itemsData& c = selectedTable().at(static_cast<size_t>(grid));
  if (!inTable("ItemClicked", ind, c.itemSprites.size(), "item")) return;
  flyingItem_ = ind;
  plat::Ref<GameplayController> self(this);
  fly(toRozo, grid, ind, kFlightSeconds, [self, toRozo] {
    if (!self) return;
    if (toRozo) self->landOnRozo();
    else self->landOnRurav();
  });
  c.ischanged = true;
  if (toRozo) scenestatus();
}

// Item `ind` of category `grid` leaves from below the screen for its part.
void GameplayController::fly(bool toRozo, int grid, int ind, float seconds, std::function<void()> landing) {
  itemsData& c = (toRozo ? rozoData : ruravData).at(static_cast<size_t>(grid));
  sounds().Play("Mainbuttoncliked");
  plat::Object& flyer = tempObj->object();
  // A flight still under way is abandoned where it is; it never lands.
  tween::kill(flyer);
  flyer.setPosition(kFlightStart);
  tempObj->setSprite(c.itemSprites[static_cast<size_t>(ind)]);
  // A layer is cut to what it draws; its pivot keeps it in place on the character.
  tempObj->setPivot(c.itemRender->pivot());
  tempObj->setSortingOrder(toRozo && grid == 0 ? kBehindRozoOrder : kInFrontOrder);
  flyer.setActive(true);
  tween::jump(flyer, c.itemRender->object().position(), toRozo ? kJumpPowerToRozo : kJumpPowerToRurav, 1,
              seconds).onComplete(std::move(landing));
}

// The landing uses the category open when it lands, not the one the item
// came from.
void GameplayController::landOnRozo() {
  itemsData& c = rozoData.at(static_cast<size_t>(_selectedGridForDoll));
  const int ind = flyingItem_;
  if (!canLand(c, ind, "Rozo")) return;
  dressRozo(c, _selectedGridForDoll, ind);
}

void GameplayController::landOnRurav() {
  itemsData& c = ruravData.at(static_cast<size_t>(_selectedGridForRurav));
  const int ind = flyingItem_;
  if (!canLand(c, ind, "Rurav")) return;
  dressRurav(c, _selectedGridForRurav, ind);
}

void GameplayController::dressRozo(itemsData& c, int category, int ind) {
  sounds().playtasksound();
  mavrel_namespace::mavrel::hit(c.itemRender->object());
  showItem(*c.itemRender, c.itemSprites, ind);
  if (c.backhair) RozoHairWorking(ind);
  if (c.eyes) Emmacloseeyes(ind);
  for (auto& r : c.disableSprites) r->setEnabled(false);
  if (c.frockdownpart) EmmafrockWorking(ind);
  tempObj->object().setActive(false);
  landed_[0].resize(rozoData.size(), -1);
  landed_[0].at(static_cast<size_t>(category)) = ind;
}

void GameplayController::dressRurav(itemsData& c, int category, int ind) {
  if (c.eyes) Buddycloseeyes(ind);
  sounds().playtasksound();
  mavrel_namespace::mavrel::hit(c.itemRender->object());
  showItem(*c.itemRender, c.itemSprites, ind);
  tempObj->object().setActive(false);
  landed_[1].resize(ruravData.size(), -1);
  landed_[1].at(static_cast<size_t>(category)) = ind;
}

int GameplayController::landedItem(int character, int category) const {
  const std::vector<int>& landed = landed_[character != 0 ? 1 : 0];
  if (category < 0 || static_cast<size_t>(category) >= landed.size()) return -1;
  return landed[static_cast<size_t>(category)];
}

int GameplayController::openCategory() {
  const int grid = selectedChar != 0 ? _selectedGridForRurav : _selectedGridForDoll;
  const auto& table = selectedTable();
  if (grid < 0 || static_cast<size_t>(grid) >= table.size()) return -1;
  return table[static_cast<size_t>(grid)].itemGrid->activeInHierarchy() ? grid : -1;
}

// The category is given rather than the one open at the landing, and no
// changed flag or count moves: this is not the player's choice of an item.
void GameplayController::flyOn(int character, int category, int item, float seconds) {
  const bool toRozo = character == 0;
  auto& table = toRozo ? rozoData : ruravData;
  if (!inTable("flyOn", category, table.size(), "category")) return;
  if (!inTable("flyOn", item, table[static_cast<size_t>(category)].itemSprites.size(), "item")) return;
  plat::Ref<GameplayController> self(this);
  fly(toRozo, category, item, seconds, [self, toRozo, category, item] {
    if (!self || !self->tempObj->object().activeInHierarchy()) return;
    itemsData& c = (toRozo ? self->rozoData : self->ruravData).at(static_cast<size_t>(category));
    if (toRozo) self->dressRozo(c, category, item);
    else self->dressRurav(c, category, item);
  });
}

// The category opened during a flight may have fewer items than the one the
// item came from. Then nothing lands, but the flight still ends, so no item
// hangs over the character as if worn.
bool GameplayController::canLand(const itemsData& c, int ind, const char* who) {
  // The finishing pose hides the flying item and the hit effect: a flight
  // still under way then ends without landing.
  if (!tempObj->object().activeInHierarchy()) return false;
  if (ind >= 0 && static_cast<size_t>(ind) < c.itemSprites.size()) return true;
  plat::log::info("No item " + std::to_string(ind) + " in " + who + "'s category \"" + c.itemName +
                  "\": the landing applies nothing");
  tempObj->object().setActive(false);
  return false;
}

void GameplayController::RozoHairWorking(int hairInd) {
  showCompanion(*backHairRender, backHairSprites, hasBackHair, hairInd);
}

void GameplayController::EmmafrockWorking(int frockInd) {
  showCompanion(*frockdownrender, frockdownsprites, hasfrockdown, frockInd);
}

void GameplayController::Emmacloseeyes(int eyeInd) { showItem(*closeeyesrender, CloseeyeSprites, eyeInd); }

void GameplayController::Buddycloseeyes(int buddyeyeInd) {
  showItem(*buddycloseeyesreneer, RuravCloseeyeSprites, buddyeyeInd);
  plat::log::info("changing");
}

void GameplayController::TakeOffClicked() {
  const bool rozo = selectedChar == 0;
  const size_t grid = static_cast<size_t>(rozo ? _selectedGridForDoll : _selectedGridForRurav);
  const itemsData& c = selectedTable().at(grid);
  sounds().Play("Mainbuttoncliked");
  // Nothing the player chose is worn here now: no swatches for it.
  std::vector<int>& landed = landed_[rozo ? 0 : 1];
  if (grid < landed.size()) landed[grid] = -1;
  // An item on its way would land on this category after all.
  plat::Object& flyer = tempObj->object();
  tween::kill(flyer);
  flyer.setActive(false);
  startLook_.restore(*c.itemRender);
  // What an item of this category hid shows again as it did at the start,
  // in whatever its own category has put on it since.
  for (const auto& r : c.disableSprites) startLook_.restoreShowing(*r);
  // The closed eyes keep to the blink, which shows and hides them.
  if (rozo) {
    if (c.backhair) startLook_.restore(*backHairRender);
    if (c.eyes) startLook_.restorePicture(*closeeyesrender);
    if (c.frockdownpart) startLook_.restore(*frockdownrender);
  } else if (c.eyes) {
    startLook_.restorePicture(*buddycloseeyesreneer);
  }
}

void GameplayController::scenestatus() {
  int counter = 0;
  for (const itemsData& c : rozoData)
    if (c.ischanged) plat::log::info(std::to_string(++counter));
}

// --- Play pacing and finishing ---------------------------------------------

namespace {
// The done control is offered once more category taps than this were made.
constexpr int kTapsBeforeDone = 9;
// Every this many taps may bring an advertisement break.
constexpr int kTapsPerAdBreak = 3;
// The pose for the picture, and the pause before the share screen opens.
constexpr float kPoseSeconds = 0.5f;
constexpr double kShareDelay = 0.7;
// Each number of the break's countdown shows this long.
constexpr double kCountdownStepSeconds = 1.0;
}  // namespace

void GameplayController::countTap() {
  ++clickedCounter;
  if (clickedCounter > kTapsBeforeDone) doneBtn->setActive(true);
  if (clickedCounter % kTapsPerAdBreak != 0) return;
  plat::log::info("Yes Ads : " + std::to_string(clickedCounter));
  if (AdsManager::Instance->CheckInterstitialIsAvailable()) startRoutine(AdTimer());
}

// Started by reference: nothing stops it, and the first break to end hides
// the panel even while a later one is still counting.
plat::Routine GameplayController::AdTimer() {
  // The label still holds the last break's "1": out of sight until the count
  // starts, and shown together with its first number.
  if (!AdPanel->activeSelf()) AdTxt->setEnabled(false);
  AdPanel->setActive(true);
  for (const char* label : {"3", "2", "1"}) {
    co_await plat::wait(kCountdownStepSeconds);
    AdTxt->setText(label);
    AdTxt->setEnabled(true);
  }
  co_await plat::wait(kCountdownStepSeconds);
  AdPanel->setActive(false);
  plat::log::info("Ad");
  AdsManager::Instance->ShowInterstitial();
}

void GameplayController::settingon() {
  settingbutton->setActive(false);
  settingpannel->setActive(true);
}

void GameplayController::settingoff() {
  settingbutton->setActive(true);
  settingpannel->setActive(false);
}

void GameplayController::music_On_Off(bool status) { sounds().BgController(status); }

// The music ignores the listener volume, so only the other sounds go quiet.
void GameplayController::Sound_On_Off(bool status) {
  engine().service<plat::Audio>().setListenerVolume(status ? 1.0f : 0.0f);
}

void GameplayController::Vibrate_On_Off(bool status) {
  sounds().canVibrate = status;
  if (status) engine().service<plat::Device>().vibrate();
}

void GameplayController::gohome() {
  LoadingScene::SceneNumber = 1;
  engine().loadScene(LoadingScene::kSceneName);
}

void GameplayController::DoneBtnClicked() {
  doneBtn->setActive(false);
  for (auto& obj : shareCanvas->child(0)->require<MinimumDemo>().ToHideObjs) obj->setActive(false);
  tween::move(*emmacharchter, {1.38f, 0, 0}, kPoseSeconds);
  tween::scale(*emmacharchter, 1.0f, kPoseSeconds);
  tween::move(*buddychar, {-1.65f, -1.65f, 0}, kPoseSeconds);
  tween::scale(*buddychar, 1.2f, kPoseSeconds);
  invoke("TakeScreenShot", kShareDelay);
}

void GameplayController::TakeScreenShot() { shareCanvas->setActive(true); }
