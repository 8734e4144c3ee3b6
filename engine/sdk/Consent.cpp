// The simulated consent SDK.
#include "engine/sdk/Consent.h"

#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

// Simulates the consent flow as a small state machine over status_, accepted_ and formAvailable_.
// Update has to come first: it decides whether a form is needed and moves status_ from Unknown to
// NotRequired or Required. LoadAndShowConsentFormIfRequired then shows a form only on Required and
// lets the scenario's choice settle the answer, which CanRequestAds reads. Apart from Reset, state
// changes when a callback is delivered, not when the method is called, so a caller waits for
// onUpdated before asking for the form.
constexpr const char* kSdk = "consent";

class SimConsent final : public IConsent {
public:
    void Update(const ConsentRequestParameters& parameters,
                std::function<void(const FormError*)> onUpdated) override {
        RecordCall(kSdk, "Update",
                   std::string("tagForUnderAgeOfConsent=") +
                       (parameters.tagForUnderAgeOfConsent ? "true" : "false"));
        const ConsentScenario& c = Scenario().consent;
        Deliver(c.updateLatency, [this, cb = std::move(onUpdated)] {
            // Read again at delivery, so a scenario change during the wait counts; c above only
            // supplies the latency.
            const ConsentScenario& now = Scenario().consent;
            // A failed update returns before touching the state, so an answer obtained earlier
            // still holds.
            if (now.updateErrorCode) {
                const FormError error{*now.updateErrorCode, now.updateErrorMessage};
                RecordCallback(
                    kSdk, "OnUpdated",
                    "error=" + std::to_string(error.errorCode) + " message=" + Quote(error.message));
                if (cb) cb(&error);
                return;
            }
            // An answer already Obtained survives an update that still requires the form, so the
            // player is not asked again; an update that requires no form replaces it with
            // NotRequired.
            if (!now.formRequired) {
                status_ = ConsentStatus::NotRequired;
            } else if (status_ != ConsentStatus::Obtained) {
                status_ = ConsentStatus::Required;
            }
            formAvailable_ = now.formRequired;
            RecordCallback(kSdk, "OnUpdated", std::string("status=") + ToString(status_));
            if (cb) cb(nullptr);
        });
    }

    void LoadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onDismissed) override {
        RecordCall(kSdk, "LoadAndShowConsentFormIfRequired", std::string("status=") + ToString(status_));
        // Unknown ends here too: before a completed update the caller gets null as if no form were
        // needed, yet CanRequestAds stays false.
        if (status_ != ConsentStatus::Required) {
            Deliver(0.0, [cb = std::move(onDismissed)] {
                RecordCallback(kSdk, "OnFormDismissed", "form=none");
                if (cb) cb(nullptr);
            });
            return;
        }
        Deliver(Scenario().consent.formLatency, [this, cb = std::move(onDismissed)] {
            const ConsentScenario& now = Scenario().consent;
            if (now.formErrorCode) {
                const FormError error{*now.formErrorCode, now.formErrorMessage};
                RecordCallback(
                    kSdk, "OnFormDismissed",
                    "error=" + std::to_string(error.errorCode) + " message=" + Quote(error.message));
                if (cb) cb(&error);
                return;
            }
            switch (now.choice) {
                case ConsentChoice::Accept:
                    status_ = ConsentStatus::Obtained;
                    accepted_ = true;
                    break;
                case ConsentChoice::Decline:
                    status_ = ConsentStatus::Obtained;
                    accepted_ = false;
                    break;
                case ConsentChoice::Dismiss:
                    // The status is left alone, so a later call shows the form again; onDismissed
                    // still gets null, since closing the form is not an error.
                    break;  // still required
            }
            RecordCallback(kSdk, "OnFormDismissed",
                           std::string("choice=") + ToString(now.choice) + " status=" + ToString(status_));
            if (cb) cb(nullptr);
        });
    }

    bool CanRequestAds() const override {
        // Obtained alone means only that the player answered: a decline leaves status_ Obtained
        // with accepted_ false, and gives false here.
        return status_ == ConsentStatus::NotRequired || (status_ == ConsentStatus::Obtained && accepted_);
    }
    ConsentStatus consentStatus() const override { return status_; }
    bool IsConsentFormAvailable() const override { return formAvailable_; }
    void Reset() override {
        RecordCall(kSdk, "Reset");
        status_ = ConsentStatus::Unknown;
        accepted_ = false;
        formAvailable_ = false;
    }

private:
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool accepted_ = false;
    bool formAvailable_ = false;
};

}  // namespace

std::unique_ptr<IConsent> MakeConsent() { return std::make_unique<SimConsent>(); }

}  // namespace vl::sdk_detail
