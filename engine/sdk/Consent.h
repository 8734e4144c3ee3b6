#pragma once
// The second ad network's consent SDK: the consent information update, the consent form shown where it
// is required, and the answer whether ads may be requested. Callbacks arrive on the engine thread in a
// later frame than the call.
#include <functional>
#include <string>

#include "engine/sdk/SdkTypes.h"

namespace vl {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

class IConsent {
public:
    virtual ~IConsent() = default;
    // `onUpdated` gets null on success or the error (valid only during the call).
    virtual void Update(const ConsentRequestParameters& parameters,
                        std::function<void(const FormError*)> onUpdated) = 0;
    // Shows the form when the last update found it required; `onDismissed` runs when the form closes, or
    // in the next frame when none is needed (null), or with the form's error.
    virtual void LoadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onDismissed) = 0;
    // True when consent is not required, or the player accepted on the form.
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    // Forgets the stored consent (status Unknown).
    virtual void Reset() = 0;
};

}  // namespace vl
