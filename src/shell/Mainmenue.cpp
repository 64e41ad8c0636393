#include "shell/Mainmenue.h"

#include "platform/anim/animator.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/device.h"
#include "platform/ui/input.h"
#include "shell/LoadingScene.h"
#include "shell/links.h"

PLAT_REGISTER(Mainmenue);

// The title's own animation waits until the bounce has settled.
void Mainmenue::start() {
  // The tween ends long after this call, so its callback holds a Ref and tests it before touching
  // the title.
  plat::Ref<Mainmenue> self(this);
  plat::tween::scale(*title, kTitleScale, kTitleSeconds).ease(plat::Ease::OutBounce).onComplete([self] {
    if (self) self->title->require<plat::Animator>().setEnabled(true);
  });
}

// Open panels (settings, a promotion covering the menu) take the key
// first; it reaches the menu only when nothing is open.
void Mainmenue::update() {
  if (engine().service<plat::Input>().backKeyDown()) exitpannel->setActive(true);
}

void Mainmenue::playnuttoncliked() {
  LoadingScene::SceneNumber = 0;
  engine().loadScene(LoadingScene::kSceneName);
}

void Mainmenue::yesexit() { engine().service<plat::Device>().quit(); }

void Mainmenue::Noexit() { exitpannel->setActive(false); }

void Mainmenue::rateus() { shell_links::openStorePage(engine()); }

void Mainmenue::privacypolicy() { shell_links::openPrivacyPolicy(engine()); }

void Mainmenue::moregames() {
  settingbutton->setActive(false);
  settingpannel->setActive(true);
}
