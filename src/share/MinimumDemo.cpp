#include "share/MinimumDemo.h"

#include <algorithm>
#include <cmath>

#include "config/BuildSettings.h"
#include "platform/anim/tween.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/graphics.h"
#include "platform/render/screen_capture.h"
#include "platform/services/device.h"
#include "platform/services/photo_album.h"
#include "platform/services/share_sheet.h"

PLAT_REGISTER(MinimumDemo);

namespace {
// How long the shadow shows before the picture is taken.
constexpr double kCaptureDelay = 0.5;
constexpr float kSlideSeconds = 1.0f;
// The stop request fires a whole number of seconds after the capture.
constexpr int kStopDelayMin = 5, kStopDelayMax = 14;
constexpr double kCountStartDelay = 0.1;
constexpr int kCountSteps = 100;
constexpr double kShuffleInterval = 0.5;
constexpr int kShuffleMax = 9998;
}  // namespace

void MinimumDemo::onEnable() {
  shadow->setActive(true);
  // The picture is taken when the shadow goes: its pictures are made
  // meanwhile, the photo's own backdrop among them (shown only while they
  // are listed, in this update: no frame draws it).
  const auto [w, h] = photoSize();
  if (w > 0 && h > 0)
    for (auto& obj : PhotoOnlyObjs) obj->setActive(true);
  plat::ScreenCapture::inScene(engine()).prepare(*m_Camera, w, h);
  for (auto& obj : PhotoOnlyObjs) obj->setActive(false);
  startRoutine("co_ScreenShot");
  startRoutine("UpdateScore");
}

plat::Routine MinimumDemo::co_ScreenShot() {
  co_await plat::wait(kCaptureDelay);
  shadow->setActive(false);
  for (auto& obj : ToHideObjs) obj->setActive(false);
  TakeScreenshot();
}

void MinimumDemo::TakeScreenshot() {
  plat::Ref<MinimumDemo> self(this);
  const auto done = [self](const plat::Picture& picture) {
    if (self) self->onCaptured(picture);
  };
  plat::ScreenCapture& capture = plat::ScreenCapture::inScene(engine());
  const auto [w, h] = photoSize();
  if (w <= 0 || h <= 0) return capture.capture(*m_Camera, 0, 0, done);
  for (auto& obj : PhotoOnlyObjs) obj->setActive(true);
  capture.captureDrawnAt(*m_Camera, w, h, done);
}

std::pair<int, int> MinimumDemo::photoSize() {
  if (photoWidth <= 0 || photoHeight <= 0) return {0, 0};
  plat::Graphics& g = engine().service<plat::Graphics>();
  const double scale = std::max({1.0, static_cast<double>(g.screenWidth()) / plat::kDesignWidth,
                                 static_cast<double>(g.screenHeight()) / plat::kDesignHeight});
  return {static_cast<int>(std::lround(photoWidth * scale)), static_cast<int>(std::lround(photoHeight * scale))};
}

// A picture that cannot be written is still shown and the card still slides
// in; the share then offers the text alone.
void MinimumDemo::onCaptured(const plat::Picture& picture) {
  for (auto& obj : PhotoOnlyObjs) obj->setActive(false);
  container->setPicture(picture);
  const auto saved = engine().service<plat::PhotoAlbum>().saveJpeg(picture);
  Path = saved ? saved->string() : std::string();
  if (saved) {
    plat::log::info("Result - Texture resolution: " + std::to_string(picture.width) + " x " +
                    std::to_string(picture.height));
    plat::log::info("Saved at: " + Path);
    // For a desktop player looking for the picture afterwards.
    plat::log::info("Photos are kept in " + saved->parent_path().string());
  }
  plat::tween::localMoveX(object(), 0, kSlideSeconds).ease(plat::Ease::Linear);
  startRoutine("co_StopUpdateNumbers", engine().random().range(kStopDelayMin, kStopDelayMax + 1));
}

plat::Routine MinimumDemo::UpdateScore() {
  co_await plat::wait(kCountStartDelay);
  // Integer division gives a step of 5 to 49. A draw of 1234 gives 12, so the label runs 0, 12, 24
  // and ends at 99 * 12 = 1188.
  const int step = engine().random().range(500, 5000) / 100;
  for (int i = 0; i < kCountSteps; ++i) {
    numbers->setText(std::to_string(i * step));
    co_await plat::wait(engine().random().range(0.001f, 0.1f));
  }
}

// Each run sets one number and starts its successor under the same name, which is how stopRoutines
// can end the chain by name.
plat::Routine MinimumDemo::co_UpdateNumbers() {
  co_await plat::wait(kShuffleInterval);
  numbers->setText(std::to_string(engine().random().range(0, kShuffleMax + 1)));
  startRoutine("co_UpdateNumbers");
}

plat::Routine MinimumDemo::co_StopUpdateNumbers(int delay) {
  co_await plat::wait(delay);
  stopRoutines("co_UpdateNumbers");
}

std::string MinimumDemo::shareText() const { return shareTextOf(engine()); }

std::string MinimumDemo::shareTextOf(plat::Engine& engine) {
  return std::string(kShareLead) + build_settings::kStorePagePrefix + engine.service<plat::Device>().appIdentifier();
}

void MinimumDemo::Sharing() {
  ShareBtn->setActive(false);
  plat::ShareRequest(engine()).addFile(Path).setSubject(kShareSubject).setText(shareText()).share();
}

void MinimumDemo::Reload() { engine().loadScene(1); }
