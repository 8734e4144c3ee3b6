#pragma once
// IShowReward: an outfit reward station in the course. A checkpoint opens the in-play reward popup
// through its station; the interface library's station implements it.
namespace MainGame::UI {

class IShowReward {
public:
    virtual ~IShowReward() = default;

    // The claim is free (no rewarded ad); the checkpoint sets it before opening.
    virtual bool skipAds() const = 0;
    virtual void set_skipAds(bool value) = 0;
    // Pauses the run timer and opens the popup with the station's item.
    virtual void ShowRewardInGame() = 0;
};

}  // namespace MainGame::UI
