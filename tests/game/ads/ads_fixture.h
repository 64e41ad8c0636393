#pragma once
// An engine with an ads manager in its scene on the simulated ad network,
// the network's behaviour set by each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/YodoAdsProvider.h"
#include "platform/adsim/ad_sdk.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "test_support.h"

namespace testing_support {

class AdsTest : public ::testing::Test {
 protected:
  // Starts the manager with these settings lines (advertising at once unless
  // they say otherwise) on the given network.
  void start(const std::string& settings, const plat::AdNetworkProfile& profile = {},
             const std::string& extraScene = "") {
    sdk().setProfile(profile);
    ASSERT_TRUE(e.loadSceneFromText("[node name=\"AdsManager\"]\n[component type=\"AdsManager\"]\n" + settings +
                                        "\n" + extraScene,
                                    "ads.scene", "Ads"));
    am = AdsManager::Instance.tryGet();
    ASSERT_NE(am, nullptr);
    provider = am->object().getComponent<YodoAdsProvider>();
  }

  plat::AdSdk& sdk() { return e.service<plat::AdSdk>(); }

  // Runs frames until `done` holds; fails after `seconds` of game time.
  bool runUntil(const std::function<bool()>& done, double seconds, const char* what) {
    const double end = e.time() + seconds;
    while (!done()) {
      if (e.time() >= end) {
        ADD_FAILURE() << "gave up waiting for " << what;
        return false;
      }
      e.frame(1.0 / 60.0);
    }
    return true;
  }
  bool covered() { return sdk().screen().covered; }
  bool waitForAd(plat::AdFormat f) {
    return runUntil([&] { return covered() && sdk().screen().format == f; }, 10, plat::adFormatName(f));
  }
  // Closes the ad on screen and waits until the game has it back.
  void closeAd() {
    ASSERT_TRUE(sdk().closeAd());
    runUntil([&] { return !covered(); }, 1, "the close");
    e.frame(1.0 / 60.0);
  }
  void focusRoundTrip() {
    e.setAppFocus(false);
    e.setAppFocus(true);
  }
  size_t said(const std::string& line) const { return cap.count(line); }
  // The lines out of `wanted` that were said, in the order they came.
  std::vector<std::string> saidOf(const std::vector<std::string>& wanted) const {
    std::vector<std::string> out;
    for (const std::string& t : cap.texts())
      if (std::find(wanted.begin(), wanted.end(), t) != wanted.end()) out.push_back(t);
    return out;
  }

  plat::log::Capture cap;
  TempDir dir;
  plat::Engine e{configIn(dir)};
  AdsManager* am = nullptr;
  YodoAdsProvider* provider = nullptr;
};

// Account set, consent and app-open off unless a test turns them on.
inline const char* kGooglePlay = "accountName = \"GooglePlay\"";
inline const char* kNoAppOpen = "accountName = \"GooglePlay\"\nenableYodoAppOpenAD = false";

}  // namespace testing_support
