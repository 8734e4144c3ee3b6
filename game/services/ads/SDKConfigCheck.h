#pragma once
// The shape check of the SDK configuration record, made when the ad service loads it. Each problem is
// one line naming the field(s); no line quotes a value, so the attribution key never reaches the log.
#include <string>
#include <vector>

#include "game/foundation/ports/SDKConfigSetting.h"

namespace MainGame::Services::AdsService {

// The second network's unit ids: this prefix, a 16-digit publisher number, '/', a 10-digit unit number.
inline constexpr const char* kSecondNetworkUnitPrefix = "sn-app-pub-";

bool IsMediationUnitId(const std::string& id);      // 16 hexadecimal digits
bool IsSecondNetworkUnitId(const std::string& id);  // "sn-app-pub-" + 16 digits + "/" + 10 digits
bool IsAttributionKeyForm(const std::string& key);  // 22 letters and digits

// Every field not of its form, then every unit id that two fields share, in field order. The attribution
// key is checked only when the record holds one: its "{...}" placeholder stands for the setting.
std::vector<std::string> CheckSDKConfigSetting(const SDKConfigSetting& setting);

}  // namespace MainGame::Services::AdsService
