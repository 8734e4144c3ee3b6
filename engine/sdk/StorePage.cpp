// The simulated store page link: opening a URL takes the player out of the app for a while.
#include "engine/sdk/StorePage.h"

#include "engine/core/Application.h"
#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

constexpr const char* kSdk = "store";

class SimStorePage final : public IStorePage {
public:
    void OpenURL(std::string_view url) override {
        RecordCall(kSdk, "OpenURL", "url=" + Quote(url));
        opened_.emplace_back(url);
        const double back = Scenario().device.storeReturnAfter;
        if (back == 0.0) return;  // the page opens over the app
        Deliver(0.0, [] {
            RecordCallback(kSdk, "AppPaused");
            Application::SetPaused(true);
        });
        Deliver(back, [] {
            RecordCallback(kSdk, "AppResumed");
            Application::SetPaused(false);
        });
    }
    const std::string& ApplicationIdentifier() const override {
        return Scenario().device.applicationIdentifier;
    }
    const std::vector<std::string>& OpenedUrls() const override { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace

std::unique_ptr<IStorePage> MakeStorePage() { return std::make_unique<SimStorePage>(); }

}  // namespace vl::sdk_detail
