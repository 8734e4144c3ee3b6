#pragma once
// Opening the app's store page (or any URL). Opening one sends the app to the background; the player
// comes back after the scenario's time (Application pause true, then false when it returns).
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class IStorePage {
public:
    virtual ~IStorePage() = default;
    virtual void OpenURL(std::string_view url) = 0;
    // The app's package identifier ("com.vaultline.game").
    virtual const std::string& ApplicationIdentifier() const = 0;
    virtual const std::vector<std::string>& OpenedUrls() const = 0;
};

}  // namespace vl
