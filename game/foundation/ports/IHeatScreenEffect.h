#pragma once
// IHeatScreenEffect: the lava's heat overlay, which grows as the player nears the rising lava. The lava
// height bar of the interface library feeds it every frame; the course library's overlay implements it.
// The bar holds it as an editor reference; none set, no overlay is driven.
namespace MainGame::UI {

class IHeatScreenEffect {
public:
    virtual ~IHeatScreenEffect() = default;

    // `distance`: metres between the player's and the lava's heights (never negative).
    virtual void UpdateEffect(float distance) = 0;
};

}  // namespace MainGame::UI
