#pragma once
// The promoted-games data file: games for the interstitial and for the
// banner, each with its store identifier and two picture addresses.
#include <string>
#include <vector>

#include "platform/core/value_codec.h"

// One promoted game. The interstitial and banner entries have the same shape.
struct CrossPromotionGame {
  std::string storeID;
  std::string portraitImagePath;   // used while the screen is upright
  std::string landscapeImagePath;  // used in every other orientation
};

struct InterstitialGamesList {
  using InterstitialData = CrossPromotionGame;
  std::vector<InterstitialData> interstitialDataList;
};

struct BannerGamesList {
  using BannerData = CrossPromotionGame;
  int bannerRefreshTime = 10;  // seconds between banner pictures
  std::vector<BannerData> bannerDataList;
};

struct CrossPromotionData {
  InterstitialGamesList interstitialGamesList;
  BannerGamesList bannerGamesList;
};

namespace plat {
template <>
struct RecordDescription<CrossPromotionGame> {
  template <class B>
  static void describe(B& b) {
    b.field("storeID", &CrossPromotionGame::storeID)
        .field("portraitImagePath", &CrossPromotionGame::portraitImagePath)
        .field("landscapeImagePath", &CrossPromotionGame::landscapeImagePath);
  }
};
template <>
struct RecordDescription<InterstitialGamesList> {
  template <class B>
  static void describe(B& b) {
    b.field("interstitialDataList", &InterstitialGamesList::interstitialDataList);
  }
};
template <>
struct RecordDescription<BannerGamesList> {
  template <class B>
  static void describe(B& b) {
    // A downloaded file may not make the banner change every frame, or never.
    b.field("bannerRefreshTime", &BannerGamesList::bannerRefreshTime, 1, 86400)
        .field("bannerDataList", &BannerGamesList::bannerDataList);
  }
};
template <>
struct RecordDescription<CrossPromotionData> {
  template <class B>
  static void describe(B& b) {
    b.field("interstitialGamesList", &CrossPromotionData::interstitialGamesList)
        .field("bannerGamesList", &CrossPromotionData::bannerGamesList);
  }
};
}  // namespace plat
