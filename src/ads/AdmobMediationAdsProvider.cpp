/*
 * Implements each IAdsProvider operation as a throw of NotImplementedError, so no call here
 * returns a value or changes any state.
 */
#include "ads/AdmobMediationAdsProvider.h"

PLAT_REGISTER(AdmobMediationAdsProvider);

void AdmobMediationAdsProvider::Initialize() { throw NotImplementedError(); }
// The callbacks stay unnamed because nothing keeps or calls them: a caller gets the exception, not
// a report through onFailedCallBack.
bool AdmobMediationAdsProvider::ShowBannerAd(StringCallback, StringCallback, StringCallback) {
  throw NotImplementedError();
}
bool AdmobMediationAdsProvider::ShowInterstitialAd(StringCallback, StringCallback, StringCallback) {
  throw NotImplementedError();
}
bool AdmobMediationAdsProvider::ShowRewardedAd(StringCallback, StringCallback, StringCallback) {
  throw NotImplementedError();
}
void AdmobMediationAdsProvider::LoadBannerAD() { throw NotImplementedError(); }
void AdmobMediationAdsProvider::LoadInterstitialAD() { throw NotImplementedError(); }
void AdmobMediationAdsProvider::LoadRewardedAD() { throw NotImplementedError(); }
void AdmobMediationAdsProvider::LoadAppOpenAD() { throw NotImplementedError(); }
// Throws rather than answering false, since false would read as an ordinary "nothing cached yet"
// and the caller would carry on.
bool AdmobMediationAdsProvider::CheckRewardIsAvailable() { throw NotImplementedError(); }
bool AdmobMediationAdsProvider::CheckInterstitialIsAvailable() { throw NotImplementedError(); }
bool AdmobMediationAdsProvider::CheckBannerIsAvailable() { throw NotImplementedError(); }
void AdmobMediationAdsProvider::HideBanner() { throw NotImplementedError(); }
void AdmobMediationAdsProvider::ShowHideBanner() { throw NotImplementedError(); }
void AdmobMediationAdsProvider::DestroyBanner() { throw NotImplementedError(); }
