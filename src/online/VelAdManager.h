// The game's adverts: a top banner, the full-screen interstitial ("wall") and rewarded adverts
// taken in turn from an ordered list of networks, with the loading UI up while one is shown and
// the result handed back to the caller as a success or failure command.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"
#include "platform/services/Ads.h"
#include "platform/ui/FreshOnCopy.h"

// Registers "VelAdManager" for scene files.
void registerAdComponents();

class VelAdManager : public platform::Component {
 public:
  VelAdManager();
  VelAdManager(const VelAdManager& other) = default;

  // The instance kept for the whole run, or null before its object exists.
  static VelAdManager* getInstance() { return pInstance; }

  void Show_Admob();
  void Hide_Admob();
  void Destroy_Admob();

  bool Ready_Wall() const;
  // Shows an interstitial if one is ready and reports `strSuccessMethod` when it ends; nothing at
  // all when none is ready.
  void Show_Wall(platform::GameObject* receiver, const std::string& strSuccessMethod,
                 const std::string& strFailMethod);

  // Picks the first network with a rewarded advert ready, starting from the current one.
  bool Select_Rewarded();
  bool Ready_Rewarded() const;
  // Shows a rewarded advert on the current network; `strSuccessMethod` when watched to the end,
  // `strFailMethod` when skipped or when none is ready.
  void Show_Rewarded(platform::GameObject* receiver, const std::string& strSuccessMethod,
                     const std::string& strFailMethod);
  // The current network's name ("" with no networks listed).
  std::string getCurrentAdNetwork() const;
  void setNextAdNetwork();

  void InterstitialAdCompletedHandler(const std::string& network, const std::string& location);
  void RewardedAdCompletedHandler(const std::string& network, const std::string& location);
  void RewardedAdSkippedHandler(const std::string& network, const std::string& location);

  // Scene fields: "mlst_RewardedNetworks" (network names, default "video1", "video2").
  void readFields(platform::FieldReader& fields) override;

  std::vector<std::string> mlst_RewardedNetworks{"video1", "video2"};
  int mn_RewardedNetwork = 0;
  platform::ObjectRef mp_Receiver;
  std::string mstr_AdSuccessMethod;
  std::string mstr_AdFailMethod;

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  // Delivers `method` to the pending receiver (if any) and forgets the receiver.
  void report(const std::string& method);
  static void deliverTo(platform::GameObject* receiver, const std::string& method);

  platform::FreshOnCopy<std::vector<platform::AdSubscription>> subscriptions_;
  static VelAdManager* pInstance;
};
