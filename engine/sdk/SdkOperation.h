#pragma once
// A request that a simulated SDK answers later: poll IsDone() frame by frame, or subscribe to Completed.
// The SDK completes it on the engine thread in a later frame than the call that made it (or never, when
// the scenario says so).
#include <memory>
#include <utility>

#include "engine/async/Event.h"

namespace vl {

template <class T, class E>
class SdkOperation {
public:
    bool IsDone() const { return done_; }
    E Error() const { return error_; }
    const T& Result() const { return result_; }
    mutable Event<> Completed;  // raised once, when the answer arrives

    // SDK side. Completing twice keeps the first answer.
    void Complete(T result, E error) {
        if (done_) return;
        result_ = std::move(result);
        error_ = error;
        done_ = true;
        Completed.Invoke();
    }

private:
    T result_{};
    E error_{};
    bool done_ = false;
};

}  // namespace vl
