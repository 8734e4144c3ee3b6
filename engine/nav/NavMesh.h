#pragma once
// The navigation mesh: where a walker of the agent's size can stand. It is built with Recast/Detour
// from the walkable static geometry of the loaded scenes when it is first asked, and kept until it is
// invalidated: by Invalidate(), by a change of the build settings, of the active scene or of the
// loaded scenes, by a change of the registered geometry, or by an engine reset. Colliders that come,
// go or move after the build are seen only after Invalidate().
//
// Geometry: every enabled, non-trigger BoxCollider and MeshCollider of an active object marked
// isStatic, plus what callers register with AddBox/AddTriangles (which belongs to the scene that was
// active when it was added and goes away with it). Upward faces become floor, everything else blocks.
// Triangles face up when their corners run clockwise seen from above (the engine's winding).
#include <cstdint>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vl {

struct NavMeshHit {
    Vector3 position;      // the point on the mesh
    float distance = 0.f;  // from the query point, metres
    int mask = 0;          // area bit of the polygon hit (1 for the walkable area 0)
    bool hit = false;
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // metres; the mesh keeps this far from walls and edges
    float agentHeight = 2.f;    // metres of clearance needed above the floor
    float agentClimb = 0.4f;    // metres; the highest step still walkable
    float agentSlope = 45.f;    // degrees; steeper faces are not floor
    float cellSize = 0.f;       // metres across a voxel; 0: a third of the agent radius
    float cellHeight = 0.f;     // metres; 0: half the cell size
    float minRegionArea = 2.f;  // m²; smaller islands are dropped
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The point of the mesh nearest `sourcePosition` within maxDistance metres, on polygons of the
    // areas in areaMask. False (hit.hit false) when there is none, the mesh is empty or the input is
    // not finite.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    // A random point of the mesh within `radius` metres of `center`, drawn from the engine's Random;
    // false when the mesh has none there.
    static bool RandomPosition(const Vector3& center, float radius, Vector3& result, int areaMask = AllAreas);

    // Drops the mesh; the next query builds it again.
    static void Invalidate();
    // Builds now if needed; true when the mesh has at least one polygon.
    static bool Build();
    static bool isBuilt();
    static int polygonCount();  // of the current mesh (0 when none is built)

    static const NavMeshBuildSettings& buildSettings();
    static void SetBuildSettings(const NavMeshBuildSettings& settings);  // invalid values are refused

    // Registered geometry, for levels built in code. Ids are for Remove.
    static int AddBox(const Vector3& center, const Vector3& size,
                      const Quaternion& rotation = Quaternion::identity);
    static int AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices);
    static void Remove(int id);
    static void RemoveAll();
};

}  // namespace vl
