#pragma once
// The gameplay scene's controller: the wardrobe of Rozo and Rurav, what is
// selected, and every handler of the play controls.
#include <functional>
#include <memory>
#include <vector>

#include "gameplay/StartLook.h"
#include "gameplay/itemsData.h"
#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_graphics.h"

class GameplayController : public plat::Component {
  PLAT_COMPONENT(GameplayController)
 public:
  // Rozo Data
  PLAT_FIELD(plat::Ref<plat::Image>, emmamainbutton);
  PLAT_FIELD(std::shared_ptr<plat::Sprite>, emmacliked);
  PLAT_FIELD(std::shared_ptr<plat::Sprite>, emmaorignol);
  PLAT_FIELD(plat::Ref<plat::Object>, emaMainGrid);
  PLAT_FIELD(plat::Ref<plat::Object>, emaSubselectionGrid);
  PLAT_FIELD(plat::Ref<plat::Object>, emmacharchter);
  PLAT_FIELD(std::vector<itemsData>, rozoData);
  PLAT_FIELD(plat::Ref<plat::SpriteRenderer>, backHairRender);
  PLAT_FIELD(plat::Ref<plat::SpriteRenderer>, frockdownrender);
  PLAT_FIELD(plat::Ref<plat::SpriteRenderer>, closeeyesrender);
  PLAT_FIELD(plat::Ref<plat::SpriteRenderer>, buddycloseeyesreneer);
  PLAT_FIELD(std::vector<std::shared_ptr<plat::Sprite>>, backHairSprites);
  PLAT_FIELD(std::vector<std::shared_ptr<plat::Sprite>>, frockdownsprites);
  PLAT_FIELD(std::vector<std::shared_ptr<plat::Sprite>>, CloseeyeSprites);
  PLAT_FIELD(std::vector<std::shared_ptr<plat::Sprite>>, RuravCloseeyeSprites);
  PLAT_FIELD(std::vector<int>, hasBackHair);
  PLAT_FIELD(std::vector<int>, hasfrockdown);

  // Rurav Data
  PLAT_FIELD(plat::Ref<plat::Image>, buddymainbutton);
  PLAT_FIELD(std::shared_ptr<plat::Sprite>, buddycliked);
  PLAT_FIELD(std::shared_ptr<plat::Sprite>, budddyorignol);
  PLAT_FIELD(plat::Ref<plat::Object>, buddychar);
  PLAT_FIELD(plat::Ref<plat::Object>, ruravMainGrid);
  PLAT_FIELD(plat::Ref<plat::Object>, ruravSubselectionGrid);
  PLAT_FIELD(std::vector<itemsData>, ruravData);

  // UI Items
  PLAT_FIELD(plat::Ref<plat::Object>, settingpannel);
  PLAT_FIELD(plat::Ref<plat::Object>, settingbutton);
  PLAT_FIELD(plat::Ref<plat::SpriteRenderer>, tempObj);
  PLAT_FIELD(plat::Ref<plat::Object>, mainpannelon);
  PLAT_FIELD(plat::Ref<plat::Object>, shareCanvas);
  PLAT_FIELD(plat::Ref<plat::Object>, doneBtn);
  PLAT_FIELD(int, clickedCounter) = 0;
  PLAT_FIELD(plat::Ref<plat::Object>, AdPanel);
  PLAT_FIELD(plat::Ref<plat::Text>, AdTxt);

  // Selection state: 0 = Rozo, anything else = Rurav.
  int selectedChar = 0;
  int _selectedGridForDoll = 0;
  int _selectedGridForRurav = 0;

  // Character and category selection.
  PLAT_HANDLER(MainBtnClicked)(int ind);
  PLAT_HANDLER(GridBtnClicked)(int ind);
  PLAT_HANDLER(ItemTickHandler)(plat::Object* clickedObj);
  PLAT_HANDLER(SubGridStatus)();
  PLAT_HANDLER(SubGridanimStatus)();

  // Item application.
  PLAT_HANDLER(ItemClicked)(int ind);
  PLAT_HANDLER(scenestatus)();
  // The open category of the selected character back to its look at the
  // scene's start. Not a category choice: no tap counted, no changed mark.
  PLAT_HANDLER(TakeOffClicked)();

  // Play pacing, in-scene settings, leaving and finishing.
  PLAT_HANDLER(settingon)();
  PLAT_HANDLER(settingoff)();
  PLAT_HANDLER(music_On_Off)(bool status);
  PLAT_HANDLER(Sound_On_Off)(bool status);
  PLAT_HANDLER(Vibrate_On_Off)(bool status);
  PLAT_HANDLER(gohome)();
  PLAT_HANDLER(DoneBtnClicked)();
  // Called by its name after the pose.
  PLAT_HANDLER(TakeScreenShot)();

  // For the dressing room's extras (colours, surprise): neither is a
  // category choice nor changes a category's changed flag.
  // The item that last landed from category `category` of character
  // `character` (0 = Rozo), or -1 when none has in this scene.
  int landedItem(int character, int category) const;
  // The open category of the selected character, or -1 while none is open.
  int openCategory();
  // Flies item `item` of that category onto the character, as a tap on it
  // would, and dresses it there on landing.
  void flyOn(int character, int category, int item, float seconds);

  PLAT_ROUTINE(stopemmamainanim)();
  PLAT_ROUTINE(stopbuddymainanim)();
  PLAT_ROUTINE(emmadataanimstop)();

 protected:
  void awake() override;
  void start() override;

 private:
  void MoveCharacters(int ind);
  std::vector<itemsData>& selectedTable();
  void landOnRozo();
  void landOnRurav();
  void dressRozo(itemsData& c, int category, int ind);
  void dressRurav(itemsData& c, int category, int ind);
  void fly(bool toRozo, int grid, int ind, float seconds, std::function<void()> landing);
  bool canLand(const itemsData& c, int ind, const char* who);
  void RozoHairWorking(int hairInd);
  void EmmafrockWorking(int frockInd);
  void Emmacloseeyes(int eyeInd);
  void Buddycloseeyes(int buddyeyeInd);
  // The tap counter at the end of every category tap.
  void countTap();
  plat::Routine AdTimer();

  // The item index of the flight under way, applied when it lands.
  int flyingItem_ = 0;
  StartLook startLook_;
  // Per character, the item last landed in each category (-1: none yet).
  std::vector<int> landed_[2];
};
