#include "gameplay/GameplayController.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "audio/AudioManager.h"
#include "feedback/mavrel.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "share/MinimumDemo.h"
#include "shell/LoadingScene.h"

using plat::Vec3;
namespace tween = plat::tween;

PLAT_REGISTER(GameplayController);

namespace {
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

// Scene-start intro: Rozo walks in, then Rurav, then the play controls appear.
void GameplayController::start() {
  plat::Ref<GameplayController> self(this);
  tween::move(*emmacharchter, {1, 1.2f, 0}, 0.7f).onComplete([self] {
    if (!self) return;
    tween::move(*self->buddychar, {-1.5f, 0, 0}, 1.3f).onComplete([self] {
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
  const bool ruravInFocus = ind == 1;
  const float d = 0.5f;
  tween::move(*emmacharchter, ruravInFocus ? Vec3{1.6f, 1.2f, 0} : Vec3{1, 1.2f, 0}, d);
  tween::scale(*emmacharchter, ruravInFocus ? 0.7f : 0.8f, d);
  tween::move(*buddychar, ruravInFocus ? Vec3{-1.12f, 0.11f, 0} : Vec3{-1.7f, 0, 0}, d);
  tween::scale(*buddychar, ruravInFocus ? 1.0f : 0.9f, d);
  tween::scale(buddyBody, ruravInFocus ? 1.5f : 1.0f, d);
  tween::localMove(buddyPiece, ruravInFocus ? Vec3{1.17f, -1.27f, 0} : Vec3{0.86f, -0.7f, 0}, d);
  tween::scale(buddyPiece, ruravInFocus ? 0.8f : 1.0f, d);
}

std::vector<itemsData>& GameplayController::selectedTable() { return selectedChar != 0 ? ruravData : rozoData; }

void GameplayController::GridBtnClicked(int ind) {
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
  co_await plat::wait(4.0);
  animatorOf(*emaMainGrid).setEnabled(false);
}

plat::Routine GameplayController::stopbuddymainanim() {
  co_await plat::wait(4.0);
  firstChildAnimator(*ruravMainGrid).setEnabled(false);
}

plat::Routine GameplayController::emmadataanimstop() {
  co_await plat::wait(2.0);
  SubGridanimStatus();
}

// --- Item application -------------------------------------------------------

void GameplayController::ItemClicked(int ind) {
  flyingItem_ = ind;
  sounds().Play("Mainbuttoncliked");
  plat::Object& flyer = tempObj->object();
  // A flight still under way is abandoned where it is; it never lands.
  tween::kill(flyer);
  flyer.setPosition({0, -10, 0});
  plat::Ref<GameplayController> self(this);
  // Who receives the item is settled at the tap; which category, at the landing.
  const bool toRozo = selectedChar == 0;
  const int grid = toRozo ? _selectedGridForDoll : _selectedGridForRurav;
  itemsData& c = selectedTable().at(static_cast<size_t>(grid));
  tempObj->setSprite(c.itemSprites.at(static_cast<size_t>(ind)));
  // Rozo's first category flies behind her.
  tempObj->setSortingOrder(toRozo && grid == 0 ? -9 : 200);
  flyer.setActive(true);
  tween::jump(flyer, c.itemRender->object().position(), toRozo ? 4 : 3, 1, 1).onComplete([self, toRozo] {
    if (!self) return;
    if (toRozo) self->landOnRozo();
    else self->landOnRurav();
  });
  c.ischanged = true;
  if (toRozo) scenestatus();
}

// The landing uses the category open when it lands, not the one the item
// came from.
void GameplayController::landOnRozo() {
  itemsData& c = rozoData.at(static_cast<size_t>(_selectedGridForDoll));
  const int ind = flyingItem_;
  if (!canLand(c, ind, "Rozo")) return;
  sounds().playtasksound();
  mavrel_namespace::mavrel::hit(c.itemRender->object());
  showItem(*c.itemRender, c.itemSprites, ind);
  if (c.backhair) RozoHairWorking(ind);
  if (c.eyes) Emmacloseeyes(ind);
  for (auto& r : c.disableSprites) r->setEnabled(false);
  if (c.frockdownpart) EmmafrockWorking(ind);
  tempObj->object().setActive(false);
}

void GameplayController::landOnRurav() {
  itemsData& c = ruravData.at(static_cast<size_t>(_selectedGridForRurav));
  const int ind = flyingItem_;
  if (!canLand(c, ind, "Rurav")) return;
  if (c.eyes) Buddycloseeyes(ind);
  sounds().playtasksound();
  mavrel_namespace::mavrel::hit(c.itemRender->object());
  showItem(*c.itemRender, c.itemSprites, ind);
  tempObj->object().setActive(false);
}

// The category opened during a flight may have fewer items than the one the
// item came from. Then nothing lands, but the flight still ends, so no item
// hangs over the character as if worn.
bool GameplayController::canLand(const itemsData& c, int ind, const char* who) {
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
  AdPanel->setActive(true);
  for (const char* label : {"3", "2", "1"}) {
    co_await plat::wait(1.0);
    AdTxt->setText(label);
  }
  co_await plat::wait(1.0);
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
