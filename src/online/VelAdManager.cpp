// Adverts for the game: banner, interstitial and the rotation over the rewarded networks.
#include "online/VelAdManager.h"

#include "data/GameData.h"
#include "platform/app/Application.h"
#include "platform/engine/Commands.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/KeptInstance.h"
#include "platform/engine/GameObject.h"
#include "screens/UIManager.h"

// Holds one pending advert request and turns the provider's end-of-advert events into a command
// for the object that asked. Show_Wall and Show_Rewarded store the receiver and two command names,
// then start the advert; the event handlers later pass a stored name to report, which delivers it.
// Events arrive between onEnable and onDisable, while the subscriptions are held. The rewarded
// calls share one network index: Select_Rewarded should run before Ready_Rewarded or
// Show_Rewarded, because those two look at the current network alone.
VelAdManager* VelAdManager::pInstance = nullptr;

namespace {

constexpr const char* kLoadingUI = "UI_LOADING";

platform::AdProvider& ads() { return platform::Ads::provider(); }

}  // namespace

void registerAdComponents() { platform::ComponentRegistry::add<VelAdManager>("VelAdManager"); }

VelAdManager::VelAdManager() = default;

void VelAdManager::readFields(platform::FieldReader& fields) {
  fields.read("mlst_RewardedNetworks", mlst_RewardedNetworks);
}

void VelAdManager::awake() {
  if (!platform::keepFirstInstance(pInstance, *this)) return;
}

void VelAdManager::onDestroy() {
  platform::releaseInstance(pInstance, *this);
}

void VelAdManager::onEnable() {
  // A second instance must not subscribe, or one advert would run the handlers twice; its list
  // stays empty, so onDisable does nothing for it.
  if (pInstance != this) return;
  subscriptions_.value.push_back(platform::Ads::subscribe(
      platform::AdEvent::InterstitialCompleted,
      [this](const std::string& network, const std::string& location) {
        InterstitialAdCompletedHandler(network, location);
      }));
  subscriptions_.value.push_back(platform::Ads::subscribe(
      platform::AdEvent::RewardedCompleted,
      [this](const std::string& network, const std::string& location) {
        RewardedAdCompletedHandler(network, location);
      }));
  subscriptions_.value.push_back(platform::Ads::subscribe(
      platform::AdEvent::RewardedSkipped,
      [this](const std::string& network, const std::string& location) {
        RewardedAdSkippedHandler(network, location);
      }));
}

void VelAdManager::onDisable() {
  for (platform::AdSubscription id : subscriptions_.value) platform::Ads::unsubscribe(id);
  // Clearing the ids lets a later onEnable start from an empty list, so no id is unsubscribed
  // twice.
  subscriptions_.value.clear();
}

void VelAdManager::start() {
  if (!ads().isInitialized()) ads().initialize();
}

// --- banner and interstitial --------------------------------------------------------------------

void VelAdManager::Show_Admob() { ads().showBanner(); }
void VelAdManager::Hide_Admob() { ads().hideBanner(); }
void VelAdManager::Destroy_Admob() { ads().destroyBanner(); }

bool VelAdManager::Ready_Wall() const { return ads().isInterstitialReady(); }

void VelAdManager::Show_Wall(platform::GameObject* receiver, const std::string& strSuccessMethod,
                             const std::string& strFailMethod) {
  if (!Ready_Wall()) return;
  mp_Receiver = platform::ObjectRef(receiver);
  mstr_AdSuccessMethod = strSuccessMethod;
  mstr_AdFailMethod = strFailMethod;
  ads().showInterstitial(platform::kDefaultAdLocation);
}

// --- rewarded -----------------------------------------------------------------------------------

bool VelAdManager::Select_Rewarded() {
  const int count = static_cast<int>(mlst_RewardedNetworks.size());
  for (int i = 0; i < count; ++i) {
    // Wraps round from the current index: with 2 networks and index 1 it tries 1, then (1 + 1) % 2
    // = 0. An empty list skips the loop, so there is no division by zero. If nothing is ready the
    // index stays put.
    int k = (mn_RewardedNetwork + i) % count;
    if (ads().isRewardedReady(mlst_RewardedNetworks[static_cast<std::size_t>(k)])) {
      mn_RewardedNetwork = k;
      return true;
    }
  }
  return platform::Application::isDevelopmentHost();
}

bool VelAdManager::Ready_Rewarded() const {
  if (platform::Application::isDevelopmentHost()) return true;
  return !mlst_RewardedNetworks.empty() && ads().isRewardedReady(getCurrentAdNetwork());
}

void VelAdManager::Show_Rewarded(platform::GameObject* receiver, const std::string& strSuccessMethod,
                                 const std::string& strFailMethod) {
  // Success is delivered at once here, without an advert or loading UI, and a request already
  // pending keeps its receiver.
  if (platform::Application::isDevelopmentHost() || (GameData::mbln_Debug && GameData::mbln_Debug_AD)) {
    deliverTo(receiver, strSuccessMethod);
    return;
  }
  if (!Ready_Rewarded()) {
    deliverTo(receiver, strFailMethod);
    return;
  }
  if (UIManager* manager = UIManager::getInstance()) manager->activeUI(kLoadingUI);
  // The request is stored before showRewarded so that a result arriving during that call already
  // finds its receiver and command names.
  mp_Receiver = platform::ObjectRef(receiver);
  mstr_AdSuccessMethod = strSuccessMethod;
  mstr_AdFailMethod = strFailMethod;
  ads().showRewarded(getCurrentAdNetwork(), platform::kDefaultAdLocation);
}

std::string VelAdManager::getCurrentAdNetwork() const {
  if (mlst_RewardedNetworks.empty()) return "";
  // The modulo keeps the index inside a list that scene data may have shortened: index 3 with 2
  // networks gives entry 1.
  return mlst_RewardedNetworks[static_cast<std::size_t>(mn_RewardedNetwork) % mlst_RewardedNetworks.size()];
}

void VelAdManager::setNextAdNetwork() {
  if (mlst_RewardedNetworks.empty()) return;
  mn_RewardedNetwork = (mn_RewardedNetwork + 1) % static_cast<int>(mlst_RewardedNetworks.size());
}

// --- events -------------------------------------------------------------------------------------

void VelAdManager::deliverTo(platform::GameObject* receiver, const std::string& method) {
  // An empty command name means the caller does not want that result.
  if (receiver != nullptr && !method.empty()) platform::deliver(receiver, method);
}

void VelAdManager::report(const std::string& method) {
  platform::GameObject* receiver = mp_Receiver.get();
  // The receiver is forgotten before delivery, so a command that starts another advert can store a
  // new receiver without losing it here.
  mp_Receiver.reset();
  deliverTo(receiver, method);
}

void VelAdManager::InterstitialAdCompletedHandler(const std::string& /*network*/, const std::string& /*location*/) {
  report(mstr_AdSuccessMethod);
}

void VelAdManager::RewardedAdCompletedHandler(const std::string& /*network*/, const std::string& /*location*/) {
  report(mstr_AdSuccessMethod);
  if (UIManager* manager = UIManager::getInstance()) manager->DeactiveUI(kLoadingUI);
  // The rotation moves on after a skipped advert as well as a watched one, so with two networks
  // the index goes 0, 1, 0.
  setNextAdNetwork();
}

void VelAdManager::RewardedAdSkippedHandler(const std::string& /*network*/, const std::string& /*location*/) {
  report(mstr_AdFailMethod);
  if (UIManager* manager = UIManager::getInstance()) manager->DeactiveUI(kLoadingUI);
  setNextAdNetwork();
}
