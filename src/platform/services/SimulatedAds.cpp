// The simulated advert service: readiness from the setting, and the advert panel built in code.
#include "platform/services/SimulatedAds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/base/AppIdentity.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"

namespace platform {

using panels::button;
using panels::label;
using panels::localText;
using panels::sprite;
using panels::uiObject;

namespace {

// Drawn over every panel of the game's UI (theirs stay well below this).
constexpr int kPanelDepth = 10000;
// The root made for the panel in a scene without a UI.
constexpr const char* kOwnRootName = "Advert UI Root";
// The backdrop is larger than any letterboxed canvas so nothing of the game shows around it.
constexpr float kBackdropSize = 6000.0F;

// Fully opaque, so nothing of the game shows through behind the card.
const Color kBackdrop{0.05F, 0.06F, 0.10F, 1.0F};
const Color kScreenTop{0.36F, 0.55F, 0.98F, 1.0F};
const Color kBarBack{0.85F, 0.83F, 0.86F, 1.0F};
const Color kBarFill{1.0F, 0.56F, 0.67F, 1.0F};
const Color kText{0.27F, 0.22F, 0.30F, 1.0F};
const Color kCloseColour{0.49F, 0.82F, 0.56F, 1.0F};
const Color kSkipColour{0.80F, 0.80F, 0.84F, 1.0F};

// Upper case letters and spaces are refused as well, so "video1, wall" fails on the space after
// the comma.
bool validName(const std::string& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

// --- readiness ----------------------------------------------------------------------------------

bool AdReadiness::rewardedReady(const std::string& network) const {
  // While `all` is set the names are not consulted, so a network nobody listed is ready too.
  return all || std::find(names.begin(), names.end(), network) != names.end();
}

// The interstitial has no flag of its own: "wall" is looked up in the same list as the rewarded
// networks, so naming it also makes a rewarded network called "wall" ready.
bool AdReadiness::interstitialReady() const { return rewardedReady("wall"); }

// Works on a local result and assigns `out` only on success, so a caller's earlier readiness
// survives a text that fails to parse.
bool AdReadiness::parse(const std::string& text, AdReadiness& out, std::string& error) {
  AdReadiness result;
  if (text == "ready" || text == "all") {
    // A default-constructed AdReadiness already has `all` set, so nothing more is needed for this
    // case.
    out = result;
    return true;
  }
  result.all = false;
  if (text != "none") {
    std::size_t from = 0;
    // The test is <= so that an empty last name is still seen: "wall," leaves `from` at 5, equal
    // to the size, and the empty name is refused. For "video1,wall" the names are cut at 0 to 6
    // and 7 to 11, then `from` is 12 and the loop ends. An empty text fails on its first pass.
    while (from <= text.size()) {
      std::size_t comma = text.find(',', from);
      if (comma == std::string::npos) comma = text.size();
      std::string name = text.substr(from, comma - from);
      if (!validName(name)) {
        error = concat("'", text, "' is not ready, none or a comma list of network names (a-z, 0-9, - and _)");
        return false;
      }
      result.names.push_back(name);
      from = comma + 1;
    }
  }
  out = std::move(result);
  return true;
}

// --- provider -----------------------------------------------------------------------------------

SimulatedAdProvider::SimulatedAdProvider(AdReadiness readiness) : readiness_(std::move(readiness)) {}

bool SimulatedAdProvider::install(const std::string& readinessSetting, std::string& error) {
  AdReadiness readiness;
  // Parsing comes before setProvider(), so a bad setting leaves the present provider in place.
  if (!AdReadiness::parse(readinessSetting, readiness, error)) return false;
  Ads::setProvider(std::make_unique<SimulatedAdProvider>(std::move(readiness)));
  return true;
}

bool SimulatedAdProvider::isInterstitialReady() const { return readiness_.interstitialReady(); }

bool SimulatedAdProvider::isRewardedReady(const std::string& network) const {
  return readiness_.rewardedReady(network);
}

void SimulatedAdProvider::showInterstitial(const std::string& location) { openPanel(false, "", location); }

void SimulatedAdProvider::showRewarded(const std::string& network, const std::string& location) {
  openPanel(true, network, location);
}

void SimulatedAdProvider::openPanel(bool rewarded, const std::string& network, const std::string& location) {
  // One advert at a time. The refused request raises no event here, so its caller gets no
  // completed or skipped answer for it.
  if (panel_.alive()) {
    logWarning("simulated adverts: an advert is already on screen; the new request is ignored");
    return;
  }
  GameObject* root = uiObject("SimulatedAd", panels::overlayParent(kOwnRootName), {});
  auto* panel = root->addComponent<UIPanel>();
  panel->setDepth(kPanelDepth);
  sprite(root, nullptr, kBackdropSize, kBackdropSize, kBackdrop, 0);
  // The backdrop's hit box swallows every press that misses the buttons.
  root->addComponent<UIBoxCollider>();

  GameObject* card = uiObject("Card", root, {0.0F, 40.0F, 0.0F});
  sprite(card, "UI/panel", 880.0F, 1120.0F, Color::white(), 1);
  label(card, "lblAdTitle", {0.0F, 470.0F, 0.0F}, localText(rewarded ? "보상형 광고" : "광고"), 58.0F, kText, 2,
        true);
  GameObject* screen = uiObject("Screen", card, {0.0F, 120.0F, 0.0F});
  sprite(screen, "UI/button", 760.0F, 520.0F, kScreenTop, 2);
  label(screen, "lblAdBrand", {0.0F, 40.0F, 0.0F}, appIdentity().title, 104.0F, Color::white(), 3, true)
      ->setOutline(4.0F, {0.16F, 0.25F, 0.55F, 1.0F});
  label(screen, "lblAdNote", {0.0F, -90.0F, 0.0F}, localText("시뮬레이션 광고"), 44.0F, Color::white(), 3);

  const float barWidth = 700.0F;
  GameObject* bar = uiObject("Bar", card, {0.0F, -210.0F, 0.0F});
  sprite(bar, nullptr, barWidth, 26.0F, kBarBack, 2);
  // The fill starts at the bar's left end (-350 of 700) with a left pivot, so refresh() only has
  // to change its width for it to grow rightwards.
  GameObject* fill = uiObject("Fill", bar, {-barWidth * 0.5F, 0.0F, 0.0F});
  UISprite* fillSprite = sprite(fill, nullptr, 0.0F, 26.0F, kBarFill, 3);
  fillSprite->setPivot({0.0F, 0.5F});
  UILabel* countdown = label(card, "lblAdCountdown", {0.0F, -290.0F, 0.0F}, "", 44.0F, kText, 2);

  // The component's fields and part references have to be set before refresh() is called below, as
  // it reads them.
  auto* running = root->addComponent<SimulatedAdPanel>();
  running->rewarded = rewarded;
  running->network = network;
  running->location = location;
  running->countdownLabel = countdown->gameObject().ref();
  running->progressFill = fill->ref();
  running->progressWidth = barWidth;
  // The button is a descendant of the object that carries `running`, so the two are destroyed
  // together.
  GameObject* close = button(card, "btnAdClose", {0.0F, -430.0F, 0.0F}, 440.0F, 140.0F, kCloseColour,
                             localText("닫기"), [running] { running->close(); });
  close->setActive(false);
  running->closeButton = close->ref();
  // Draws the first state at once: shownSeconds_ starts at -1, so the 3 seconds left count as a
  // change and the empty countdown label gets its text before the first update.
  running->refresh();
  // An interstitial gets no skip button; its skipButton reference stays empty and refresh() passes
  // over it.
  if (rewarded) {
    running->skipButton = button(root, "btnAdSkip", {330.0F, 760.0F, 0.0F}, 300.0F, 110.0F, kSkipColour, localText("건너뛰기"),
           [running] { running->skip(); })->ref();
  }
  panel_ = root->ref();
}

// --- the running advert -------------------------------------------------------------------------

void SimulatedAdPanel::update() {
  if (finished_) return;
  // Stops at exactly 0, the value both close() and refresh() take as the end of the advert.
  countdown = std::max(0.0F, countdown - Time::deltaTime());
  refresh();
}

void SimulatedAdPanel::refresh() {
  // With 0.75 of the 3 seconds left, `done` is 0.75 and the 700 unit bar is 525 wide. The bar
  // moves on every call, while the text and buttons below change only with the whole second.
  float done = 1.0F - countdown / SimulatedAdProvider::kCountdownSeconds;
  if (GameObject* fill = progressFill.get()) {
    if (auto* widget = fill->getComponent<UIWidget>()) widget->setWidth(progressWidth * std::clamp(done, 0.0F, 1.0F));
  }
  // Rounding up keeps the text at 3 for 2.1 seconds left and at 1 for 0.2. It reaches 0 only when
  // the countdown does, so the close button never appears while close() would still refuse.
  int seconds = static_cast<int>(std::ceil(countdown));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (GameObject* text = countdownLabel.get()) {
    if (auto* l = text->getComponent<UILabel>()) {
      std::string line = seconds > 0 ? localText("광고가 끝날 때까지 {0}초") : localText("광고가 끝났습니다");
      std::size_t at = line.find("{0}");
      // The 3 is the length of "{0}". The closing text has no placeholder, and neither may a
      // translation; such a line is shown as it is.
      if (at != std::string::npos) line.replace(at, 3, std::to_string(seconds));
      l->setText(line);
    }
  }
  // Once the advert has run its course only the close button (with the reward) is offered.
  if (GameObject* closeObject = closeButton.get()) closeObject->setActive(seconds == 0);
  if (GameObject* skipObject = skipButton.get()) skipObject->setActive(seconds > 0);
}

void SimulatedAdPanel::close() {
  // Guards against a second press and against a call made before the countdown has run out.
  if (finished_ || countdown > 0.0F) return;
  finish(rewarded ? AdEvent::RewardedCompleted : AdEvent::InterstitialCompleted);
}

void SimulatedAdPanel::skip() {
  // An interstitial cannot be skipped, even by a direct call; it ends through close().
  if (finished_ || !rewarded) return;
  finish(AdEvent::RewardedSkipped);
}

void SimulatedAdPanel::finish(AdEvent event) {
  // Must be set before the panel is destroyed: onDestroy() would otherwise take the advert for
  // interrupted and raise RewardedSkipped on top of this event.
  finished_ = true;
  panels::destroyPanel(gameObject(), kOwnRootName);
  Ads::raise(event, network, location);
}

void SimulatedAdPanel::onDestroy() {
  // Taken down by a scene change before the player ended it: no reward.
  if (!finished_ && rewarded) {
    // Set before raising, so a listener that calls close() or skip() in response does nothing. An
    // interrupted interstitial does not come here and raises no event.
    finished_ = true;
    Ads::raise(AdEvent::RewardedSkipped, network, location);
  }
}

}  // namespace platform
