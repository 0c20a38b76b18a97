#pragma once
// The one bridge between the game and the Android host: adverts, banner,
// privacy text, customer service, more games, leaving the game, and the
// distribution channel. Every call goes through AndroidTool::single(); the
// host's answers arrive as messages to the scene object "AndroidObj".
#include <map>
#include <string>

#include "bridge/AdCallBack.h"
#include "bridge/AndroidToolEnum.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/host/Host.h"

class AndroidTool : public eng::Component {
 public:
  static eng::Ref<AndroidTool> _single;
  inline static const std::string objName = "AndroidObj";
  inline static const std::string gameVideo1 = "GameVideo1";
  inline static const std::string gameVideo2 = "ChaPing";
  inline static const std::string gameVideo3 = "BtnChaPing";
  inline static const std::string gameVideo4 = "KeFu";
  inline static const std::string gameVideo5 = "MoreGame";
  inline static const std::string gameVideo6 = "VoxToAndroidExit";
  inline static const std::string gameVideo7 = "TimerAD";
  inline static const std::string gameVideo8 = "DeleteAllAD";
  inline static const std::string showBanner = "ShowBanner";
  inline static const std::string Version = "Version";
  inline static const std::string showPrivacy = "showPrivacy";
  // Settings key of the channel the host reports.
  inline static const std::string versionKey = "VersionNum";

  // The live bridge, created on first use on its own object that survives
  // scene loads. Valid for the current frame; ask again next frame.
  static AndroidTool* single();

  eng::HostClass jc;  // the host's player class
  eng::HostObject jo; // the host's current activity
  std::map<int, AdCallBack> actions;  // the callback of each rewarded-video kind

  void Awake() override;

  // Calls to the host.
  void Ad1Func(AndroidToolEnum i);  // rewarded video
  void Ad2Func();                   // interstitial
  void Ad3Func();                   // interstitial offered on a button
  void AdBanner();
  void ShowYs();                    // privacy agreement
  void KeFu();                      // customer service
  void MoreGame();
  void ExitCallBack();              // the host decides how the game ends
  void TimerAD();
  void DeleteAllAD();
  void IniVersion();                // asks the host for the channel

  // Registers `callBack` for `type` (replacing the earlier one) and asks for the video.
  void CallAdEvent(AndroidToolEnum type, AdCallBack callBack);
  // Empties the entry of `type` if `callBack` is the one registered there.
  void RemoveEvent(AndroidToolEnum type, AdCallBack callBack);

  // Messages from the host.
  void AdSuccessCallBack(std::string iStr);  // a rewarded video was watched
  void SetVersion(std::string _A);           // the distribution channel

  std::string GetVersion();
  // Shows the customer-service and more-games buttons the channel allows.
  void UpdateVersion(eng::GameObject* kefu, eng::GameObject* moregame);

 private:
  void Init();
  void CallHost(const std::string& logLine, const std::string& method, const std::vector<std::string>& args = {});
  bool initialised_ = false;
};
