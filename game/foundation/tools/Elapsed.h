#pragma once
// The game's one test for "has this much time passed" in a loop that adds frame times. Float frame times
// do not add up exactly (60 frames of 1/60 s make 0.9999997 s), so an exact comparison ends every such
// wait one frame late. The tolerance is the engine's own for timed waits, so a loop here and a routine's
// WaitForSeconds of the same length end on the same frame.
namespace MainGame {

inline constexpr float kElapsedTolerance = 1e-5f;  // seconds

// `elapsed` seconds have reached `duration`; a duration of 0 or less has passed at once.
constexpr bool HasElapsed(float elapsed, float duration) { return elapsed + kElapsedTolerance >= duration; }

}  // namespace MainGame
