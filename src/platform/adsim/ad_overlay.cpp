/*
 * Draws the simulated network's full-screen ad, banners and privacy dialog as ordinary scene
 * objects under one canvas layer. sync does the work: it compares the wanted state with what
 * stands, builds or destroys the difference, and lets updateScreen refresh what changes while an
 * ad runs. The layer is made on first need, and a layer, ad, dialog or banner found gone is built
 * again when wanted. Presses leave through the callbacks given to the constructor; the overlay
 * decides nothing about the ad itself and waits for the next sync to show the outcome.
 */
#include "platform/adsim/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_graphics.h"

namespace plat {

PLAT_REGISTER(AdControl);

namespace {

constexpr Color kInk{0x4a / 255.0f, 0x33 / 255.0f, 0x40 / 255.0f, 1};

// The defaults centre an object in its parent, so callers name only what differs.
struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

Object& placed(Engine& engine, Object& parent, const char* name, const Place& p) {
  Object& o = engine.createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  // Both anchors are the same point, so the object keeps its given size instead of stretching with
  // the parent. With anchor and pivot {1, 1}, position {-20, -22} puts its top right corner 20
  // left of and 22 below the parent's.
  rt.setAnchorMin(p.anchor);
  rt.setAnchorMax(p.anchor);
  rt.setPivot(p.pivot);
  rt.setSizeDelta(p.size);
  rt.setAnchoredPosition(p.position);
  return o;
}

// The art of a test creative; without it (a stripped asset folder) a plain
// panel in its place, said once.
std::shared_ptr<Sprite> art(Engine& engine, const std::string& file) {
  try {
    return engine.service<Sprites>().get("art/ads/" + file);
  } catch (const std::exception& e) {
    static bool said = false;
    if (!said) log::error(std::string("Test ad art missing, drawing plain panels: ") + e.what());
    said = true;
    return nullptr;
  }
}

Image& picture(Engine& engine, Object& o, const std::string& file, Color fallback) {
  auto& img = o.addComponent<Image>();
  img.setSprite(art(engine, file));
  // The fallback colour would tint the art, so it is set only when there is none.
  if (!img.sprite()) img.setColor(fallback);
  return img;
}

Text& label(Object& o, std::string text, int size, Color color = kInk) {
  auto& t = o.addComponent<Text>();
  t.setText(std::move(text));
  t.setFontSize(size);
  t.setColor(color);
  // Text lets presses through, so one on the word "Skip" reaches the button under it.
  t.setRaycastTarget(false);
  return t;
}

// A label filling its parent.
Text& labelInside(Engine& engine, Object& parent, const char* name, std::string text, int size) {
  Object& o = engine.createObject(name, &parent);
  return label(o, std::move(text), size);
}

void control(Object& o, std::function<void()> action) { o.addComponent<AdControl>().setAction(std::move(action)); }

struct Wording {
  const char* creative;
  Vec2 ribbon;  // top-left of the creative's striped ribbon, y down in its 600 x 720 picture
  const char* headline;
  const char* note;
};

Wording wordingFor(AdFormat f) {
  switch (f) {
    case AdFormat::RewardedVideo:
      return {"rewarded.svg", {60, 600}, "Test rewarded video", "Watch to the end to earn the reward"};
    case AdFormat::RewardedInterstitial:
      return {"rewarded.svg", {60, 600}, "Test rewarded interstitial", "Watch to the end to earn the reward"};
    case AdFormat::AppOpen:
      return {"app_open.svg", {320, 60}, "Test app-open ad", "Close the ad to go on to the game"};
    default: return {"interstitial.svg", {60, 60}, "Test interstitial ad", "Shown by the simulated ad network"};
  }
}

}  // namespace

AdOverlay::AdOverlay(Engine& engine, Actions actions) : engine_(engine), actions_(std::move(actions)) {}

AdOverlay::~AdOverlay() {
  // The banners, the ad and the dialog are all children of the layer and go with it.
  if (Object* o = layer_.tryGet()) engine_.destroy(o);
}

bool AdOverlay::owns(const Object& obj) const {
  // Everything built here hangs below the layer, so comparing the topmost ancestor is enough.
  const Object* root = &obj;
  while (root->parent()) root = root->parent();
  return layer_.is(root);
}

Object& AdOverlay::layer() {
  if (Object* o = layer_.tryGet()) return *o;
  Object& o = engine_.createObject("AdLayer");
  o.dontDestroyOnLoad();
  o.addComponent<Canvas>().setSortOrder(kSortOrder);
  layer_ = &o;
  // First child, so banners draw below the full-screen ad.
  bannerHolder_ = &engine_.createObject("AdBanners", &o);
  return o;
}

Object& AdOverlay::bannerHolder() {
  // Called for its side effect: it creates bannerHolder_ along with the layer when there is none
  // yet.
  layer();
  return *bannerHolder_;
}

void AdOverlay::sync(const AdScreen& screen, const std::vector<AdRect>& banners, const AdBuildConfig* privacy) {
  // Rebuilds only when the rectangles differ or a banner has been destroyed elsewhere, so a
  // repeated sync with the same list leaves them standing.
  if (banners != bannerRects_ || std::any_of(banners_.begin(), banners_.end(), [](const auto& r) { return !r; }))
    syncBanners(banners);
  // The dialog reads the config only while being built; later calls leave it as it is until
  // privacy is null.
  if (privacy && !privacy_) buildPrivacy(*privacy);
  if (!privacy) {
    if (Object* p = privacy_.tryGet()) engine_.destroy(p);
    privacy_ = nullptr;
  }
  if (!screen.covered) {
    if (Object* s = screen_.tryGet()) engine_.destroy(s);
    screen_ = nullptr;
    return;
  }
  // Formats differ in their parts, as only the rewarded ones have a countdown and a Skip button,
  // so a new format means a new screen rather than an update.
  if (!screen_ || shownFormat_ != screen.format) {
    if (Object* s = screen_.tryGet()) engine_.destroy(s);
    buildScreen(screen);
  }
  updateScreen(screen);
}

void AdOverlay::buildScreen(const AdScreen& screen) {
  Object& root = engine_.createObject("AdScreen", &layer());
  screen_ = &root;
  shownFormat_ = screen.format;
  // No countdown from 0 upwards equals -1, so the first updateScreen writes the number into the
  // new, empty label.
  shownSeconds_ = -1;
  shownReward_ = false;
  const Wording w = wordingFor(screen.format);

  // The backdrop catches every press that no control of the ad takes.
  picture(engine_, engine_.createObject("AdBackdrop", &root), "backdrop.svg", {0.85f, 0.82f, 0.95f, 1});
  Object& card = placed(engine_, root, "AdCreative", {.position = {0, 60}, .size = {600, 720}});
  picture(engine_, card, w.creative, {1, 0.85f, 0.9f, 1}).setRaycastTarget(false);
  // The ribbon's y runs down and the layout's runs up, hence the minus: {60, 600} becomes position
  // {60, -600} from the card's top left corner.
  label(placed(engine_, card, "AdCreativeRibbon",
               {.anchor = {0, 1}, .pivot = {0, 1}, .position = {w.ribbon.x, -w.ribbon.y}, .size = {220, 48}}),
        "TEST CREATIVE", 24);
  label(placed(engine_, root, "AdHeadline", {.position = {0, -350}, .size = {660, 64}}), w.headline, 44);
  note_ = &label(placed(engine_, root, "AdNote", {.position = {0, -424}, .size = {620, 90}}), w.note, 28);

  Object& badge = placed(engine_, root, "AdTestBadge",
                         {.anchor = {0, 1}, .pivot = {0, 1}, .position = {24, -28}, .size = {220, 72}});
  picture(engine_, badge, "badge.svg", {1, 0.9f, 0.55f, 1}).setRaycastTarget(false);
  labelInside(engine_, badge, "AdTestBadgeLabel", "TEST AD", 32);

  // The close button and the countdown share this corner; updateScreen shows each by its own
  // condition.
  const Place corner{.anchor = {1, 1}, .pivot = {1, 1}, .position = {-20, -22}, .size = {110, 110}};
  Object& close = placed(engine_, root, "AdCloseButton", corner);
  picture(engine_, close, "close.svg", {1, 0.48f, 0.48f, 1});
  // The press only reports. The screen is taken down by a later sync whose state is no longer
  // covered.
  control(close, actions_.closeAd);
  close_ = &close;

  // Formats without a countdown leave these empty, and updateScreen then skips them.
  countdown_ = nullptr;
  skip_ = nullptr;
  if (screen.format == AdFormat::RewardedVideo || screen.format == AdFormat::RewardedInterstitial) {
    Object& cd = placed(engine_, root, "AdCountdown", corner);
    picture(engine_, cd, "countdown_seat.svg", {1, 0.96f, 0.9f, 1}).setRaycastTarget(false);
    Object& ring = engine_.createObject("AdCountdownRing", &cd);
    Image& r = picture(engine_, ring, "countdown_ring.svg", {1, 0.56f, 0.72f, 1});
    r.setRaycastTarget(false);
    r.setImageType(ImageType::Filled);
    r.setFillMethod(FillMethod::Radial360);
    r.setFillOrigin(2);
    ring_ = &r;
    seconds_ = &labelInside(engine_, cd, "AdCountdownSeconds", "", 44);
    countdown_ = &cd;

    Object& skip = placed(engine_, root, "AdSkipButton",
                          {.anchor = {1, 1}, .pivot = {1, 1}, .position = {-146, -36}, .size = {180, 76}});
    picture(engine_, skip, "skip.svg", {0.89f, 0.83f, 1, 1});
    labelInside(engine_, skip, "AdSkipLabel", "Skip", 30);
    // Skip sends the same action as the close button, so whether the reward is lost is settled by
    // whoever handles it.
    control(skip, actions_.closeAd);
    skip_ = &skip;
  }
}

void AdOverlay::updateScreen(const AdScreen& screen) {
  if (Object* c = close_.tryGet()) c->setActive(screen.closeAvailable);
  // Testing the length also keeps the division for the ring from dividing by zero. With length 5
  // and countdown 2 the ring is filled to 0.4.
  const bool counting = !screen.rewardEarned && screen.countdownLength > 0;
  if (Object* cd = countdown_.tryGet()) cd->setActive(counting);
  if (Object* s = skip_.tryGet()) s->setActive(counting);
  if (Image* r = ring_.tryGet(); r && counting)
    r->setFillAmount(static_cast<float>(screen.countdown / screen.countdownLength));
  // Rounded up, so 4.2 reads 5 and the last second reads 1. The small subtraction keeps a value a
  // hair over a whole number, such as 3.0000001, from reading 4.
  const int secs = static_cast<int>(std::ceil(screen.countdown - 1e-6));
  // The text is set only when the whole second changes, not on every update.
  if (Text* t = seconds_.tryGet(); t && secs != shownSeconds_) {
    t->setText(std::to_string(secs));
    shownSeconds_ = secs;
  }
  if (Text* n = note_.tryGet(); n && screen.rewardEarned && !shownReward_) {
    n->setText("Reward earned! Close the ad to go on");
    shownReward_ = true;
  }
}

void AdOverlay::syncBanners(const std::vector<AdRect>& banners) {
  // The whole set is replaced even if one rectangle changed; nothing is matched up with the old
  // banners.
  for (auto& b : banners_)
    if (Object* o = b.tryGet()) engine_.destroy(o);
  banners_.clear();
  bannerRects_ = banners;
  // A banner at the bottom edge has r.y + r.h equal to kDesignHeight, which gives it position y 0.
  for (const AdRect& r : banners) {
    // Rectangles come y-down from the top; the layer's y runs up from the bottom.
    Object& o = placed(engine_, bannerHolder(), "AdBanner",
                       {.anchor = {0, 0}, .pivot = {0, 0},
                        .position = {r.x, static_cast<float>(kDesignHeight) - r.y - r.h}, .size = {r.w, r.h}});
    picture(engine_, o, "banner.svg", {0.75f, 0.92f, 0.86f, 1});
    Object& text = engine_.createObject("AdBannerLabel", &o);
    auto& rt = text.addComponent<RectTransform>();
    rt.setAnchorMin({0, 0});
    rt.setAnchorMax({1, 1});
    // With the anchors at opposite corners the size is relative to the banner: a 720 wide one
    // leaves the label 440.
    rt.setSizeDelta({-280, 0});
    label(text, "Test banner ad", 30);
    // On the art's striped tab (x 598 to 702, y 30 to 78 of 720 x 112).
    Object& tab = engine_.createObject("AdBannerTab", &o);
    auto& tabRect = tab.addComponent<RectTransform>();
    // Anchors count from the bottom, so the tab's 30 to 78 from the top become 112 - 78 = 34 and
    // 112 - 30 = 82. As fractions they follow the banner's size.
    tabRect.setAnchorMin({598.0f / 720, 34.0f / 112});
    tabRect.setAnchorMax({702.0f / 720, 82.0f / 112});
    tabRect.setSizeDelta({0, 0});
    label(tab, "TEST", 24);
    control(o, nullptr);
    banners_.push_back(&o);
  }
}

void AdOverlay::buildPrivacy(const AdBuildConfig& config) {
  Object& root = engine_.createObject("AdPrivacy", &layer());
  privacy_ = &root;
  // The veil catches every press that misses the dialog's controls.
  root.addComponent<Image>().setColor({0x4a / 255.0f, 0x33 / 255.0f, 0x40 / 255.0f, 0.6f});
  Object& panel = placed(engine_, root, "AdPrivacyPanel", {.size = {620, 760}});
  picture(engine_, panel, "privacy_panel.svg", {1, 0.96f, 0.9f, 1});
  label(placed(engine_, panel, "AdPrivacyTitle", {.position = {0, 210}, .size = {540, 60}}), "Your privacy", 44);
  label(placed(engine_, panel, "AdPrivacyText", {.position = {0, 100}, .size = {520, 150}}),
        "This game shows test advertisements from a simulated network. Read how it treats your data, "
        "then agree.",
        28);
  // Moves down 100 for each link actually made: the first sits at -40 and the second at -140, but
  // without a policy address the agreement link takes -40.
  float y = -40;
  auto link = [&](const char* name, const char* text, const std::string& url) {
    if (url.empty()) return;  // nothing to read: no link
    Object& o = placed(engine_, panel, name, {.position = {0, y}, .size = {300, 84}});
    picture(engine_, o, "link.svg", {0.62f, 0.83f, 1, 1});
    labelInside(engine_, o, "AdPrivacyLinkLabel", text, 28);
    // The press comes after this function has returned, so the callback and the address are
    // captured by value.
    control(o, [open = actions_.openAddress, url] { open(url); });
    y -= 100;
  };
  link("AdPrivacyPolicyLink", "Privacy policy", config.privacyPolicyUrl);
  link("AdUserAgreementLink", "User agreement", config.userAgreementUrl);
  Object& agree = placed(engine_, panel, "AdPrivacyAgree", {.position = {0, -280}, .size = {320, 100}});
  picture(engine_, agree, "agree.svg", {0.5f, 0.84f, 0.6f, 1});
  labelInside(engine_, agree, "AdPrivacyAgreeLabel", "Agree", 36);
  // Agreeing does not close the dialog here; it goes when sync is next called without a privacy
  // config.
  control(agree, actions_.agreePrivacy);
}

}  // namespace plat
