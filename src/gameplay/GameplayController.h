#pragma once
// The gameplay scene's controller: the wardrobe of Rozo and Rurav, what is
// selected, and every handler of the play controls.
#include <memory>
#include <vector>

#include "gameplay/itemsData.h"
#include "platform/component.h"
#include "platform/sprite.h"
#include "platform/ui_graphics.h"

class GameplayController : public plat::Component {
  PLAT_COMPONENT(GameplayController)
 public:
  // Rozo Data
  plat::Ref<plat::Image> emmamainbutton;
  std::shared_ptr<plat::Sprite> emmacliked;
  std::shared_ptr<plat::Sprite> emmaorignol;
  plat::Ref<plat::Object> emaMainGrid;
  plat::Ref<plat::Object> emaSubselectionGrid;
  plat::Ref<plat::Object> emmacharchter;
  std::vector<itemsData> rozoData;
  plat::Ref<plat::SpriteRenderer> backHairRender;
  plat::Ref<plat::SpriteRenderer> frockdownrender;
  plat::Ref<plat::SpriteRenderer> closeeyesrender;
  plat::Ref<plat::SpriteRenderer> buddycloseeyesreneer;
  std::vector<std::shared_ptr<plat::Sprite>> backHairSprites;
  std::vector<std::shared_ptr<plat::Sprite>> frockdownsprites;
  std::vector<std::shared_ptr<plat::Sprite>> CloseeyeSprites;
  std::vector<std::shared_ptr<plat::Sprite>> RuravCloseeyeSprites;
  std::vector<int> hasBackHair;
  std::vector<int> hasfrockdown;

  // Rurav Data
  plat::Ref<plat::Image> buddymainbutton;
  std::shared_ptr<plat::Sprite> buddycliked;
  std::shared_ptr<plat::Sprite> budddyorignol;
  plat::Ref<plat::Object> buddychar;
  plat::Ref<plat::Object> ruravMainGrid;
  plat::Ref<plat::Object> ruravSubselectionGrid;
  std::vector<itemsData> ruravData;

  // UI Items
  plat::Ref<plat::Object> settingpannel;
  plat::Ref<plat::Object> settingbutton;
  plat::Ref<plat::SpriteRenderer> tempObj;
  plat::Ref<plat::Object> mainpannelon;
  plat::Ref<plat::Object> shareCanvas;
  plat::Ref<plat::Object> doneBtn;
  int clickedCounter = 0;
  plat::Ref<plat::Object> AdPanel;
  plat::Ref<plat::Text> AdTxt;

  // Selection state: 0 = Rozo, anything else = Rurav.
  int selectedChar = 0;
  int _selectedGridForDoll = 0;
  int _selectedGridForRurav = 0;

  // Character and category selection.
  void MainBtnClicked(int ind);
  void GridBtnClicked(int ind);
  void ItemTickHandler(plat::Object* clickedObj);
  void SubGridStatus();
  void SubGridanimStatus();

  // Item application.
  void ItemClicked(int ind);
  void scenestatus();

  plat::Routine stopemmamainanim();
  plat::Routine stopbuddymainanim();
  plat::Routine emmadataanimstop();

 protected:
  void start() override;

 private:
  void MoveCharacters(int ind);
  std::vector<itemsData>& selectedTable();
  void landOnRozo();
  void landOnRurav();
  bool canLand(const itemsData& c, int ind, const char* who);
  void RozoHairWorking(int hairInd);
  void EmmafrockWorking(int frockInd);
  void Emmacloseeyes(int eyeInd);
  void Buddycloseeyes(int buddyeyeInd);

  // The item index of the flight under way, applied when it lands.
  int flyingItem_ = 0;
};
