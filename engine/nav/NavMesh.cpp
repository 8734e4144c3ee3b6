/*
 * Turns static scene geometry into a Recast/Detour navigation mesh on demand and answers
 * nearest-point and random-point queries on it. A query goes through Ensure, which compares the
 * scenes with those of the last build, gathers colliders and registered pieces into one triangle
 * soup and hands it to BuildFrom; that runs the Recast stages and stores the Detour mesh and its
 * query object. The results, settings and pieces live in one shared state. Calls that change
 * pieces or settings only drop the mesh, so the cost of building falls on the next query or Build
 * call.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace vl {

namespace {

// ---------------------------------------------------------------- geometry

struct Soup {
    // Vertices must stay finite, because the voxel grid is sized from the bounds of the whole
    // array, including vertices no triangle uses.
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle

    // Returns the index of the new vertex, counted in vertices rather than floats: after the first
    // call the array holds 3 floats and the result is 0.
    int Add(const Vector3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    Vector3 At(int i) const {
        auto k = static_cast<std::size_t>(i) * 3;
        return {verts[k], verts[k + 1], verts[k + 2]};
    }
    int vertexCount() const { return static_cast<int>(verts.size() / 3); }
    int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The 8 corners of a box given in world space, as 12 triangles whose normals point out of the box
// (only the top ones can become floor; the winding is fixed from the geometry, so a mirrored
// transform cannot turn a box inside out).
void AddBoxCorners(Soup& soup, const Vector3 (&corner)[8]) {
    // Corner numbers are bit patterns: bit 0 is +x, bit 1 is +y, bit 2 is +z. Each row walks
    // around one face's rim, so splitting it along the first-to-third diagonal gives two triangles
    // that cover the face without overlapping.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    Vector3 mid;
    for (const Vector3& c : corner) mid += c * 0.125f;
    int idx[8];
    for (int i = 0; i < 8; ++i) idx[i] = soup.Add(corner[i]);
    for (const auto& f : kFaces) {
        const Vector3 faceMid = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f;
        // Points from the box's centre through the face, which gives the outward direction
        // whatever order the corners came in.
        const Vector3 out = faceMid - mid;
        const int quad[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& t : quad) {
            const Vector3 n = Vector3::Cross(corner[t[1]] - corner[t[0]], corner[t[2]] - corner[t[0]]);
            // Keeps the order when the normal already points outward, otherwise swaps the last two
            // corners. On an upright unit box the top triangle 2, 3, 7 has edges (1,0,0) and
            // (1,0,1), whose cross product is (0,-1,0); against an outward direction of (0,0.5,0)
            // the dot is -0.5, so it is stored as 2, 7, 3.
            if (Vector3::Dot(n, out) >= 0.f)
                soup.tris.insert(soup.tris.end(), {idx[t[0]], idx[t[1]], idx[t[2]]});
            else
                soup.tris.insert(soup.tris.end(), {idx[t[0]], idx[t[2]], idx[t[1]]});
        }
    }
}

// Makes the corners in the box's own space and passes each through toWorld, so rotation, scale and
// mirroring are baked into the soup. Corner 5 is binary 101, which gives +x, -y, +z.
template <class ToWorld>
void AppendBox(Soup& soup, const Vector3& center, const Vector3& size, ToWorld toWorld) {
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(center.x + ((i & 1) ? 0.5f : -0.5f) * size.x,
                            center.y + ((i & 2) ? 0.5f : -0.5f) * size.y,
                            center.z + ((i & 4) ? 0.5f : -0.5f) * size.z);
        corner[i] = toWorld(local);
    }
    AddBoxCorners(soup, corner);
}

// Explicitly registered geometry, owned by the scene that was active when it was added.
struct Piece {
    // Handed to the caller for Remove. Ids start at 1 and the counter is not rewound, so an id is
    // not given out again after its piece has gone.
    int id;
    int sceneHandle;
    Soup soup;
};

// Detour objects come from Detour's own allocator and have to go back through its matching free
// function, not through delete.
struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct State {
    NavMeshBuildSettings settings;
    std::vector<Piece> pieces;
    int nextId = 1;
    bool built = false;            // a build was attempted for the current inputs
    int builtScene = 0;            // active scene handle of that build
    std::vector<int> builtLoaded;  // handles of the scenes loaded at that build, in load order
    int polygons = 0;
    // Declared before the query so that it is destroyed after it: the query keeps a raw pointer to
    // this mesh.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
};

// The state is created on the first call, so it is ready even for code that runs during static
// initialisation.
State& S() {
    static State s;
    return s;
}

// Forgets the built mesh but keeps the settings and registered pieces. The query goes first
// because it points into the mesh. Clearing the built flag is what lets Ensure build again.
void Drop() {
    auto& s = S();
    s.query.reset();
    s.mesh.reset();
    s.built = false;
    s.polygons = 0;
}

// The variable exists only so that its initialiser registers the hook at program start. A reset
// clears the mesh and the pieces; the settings and the id counter carry over.
const bool kResetHook = [] {
    Engine::AddResetHook([] {
        Drop();
        S().pieces.clear();
    });
    return true;
}();

// Recast reports its failures through the context; they go to the engine log.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    // Progress and warning messages are ignored. The text is taken by its length, so it does not
    // have to end in a zero.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            LogErrorFormat("NavMesh: {}", std::string_view(msg, static_cast<std::size_t>(len)));
    }
};

bool LoadedScene(int handle) {
    for (Scene* sc : Engine::LoadedScenes()) {
        if (sc->handle() == handle) return true;
    }
    return false;
}

// Adds the world-space triangles of static colliders. Boxes get their winding corrected by
// AddBoxCorners, while mesh colliders keep the winding of their own triangles.
void CollectColliders(Soup& soup) {
    for (GameObject* go : Objects::AllGameObjects(false)) {
        if (!go->isStatic) continue;
        const Transform* t = go->transform();
        auto toWorld = [t](const Vector3& p) { return t->TransformPoint(p); };
        for (const auto& c : go->components()) {
            auto* col = dynamic_cast<const Collider*>(c.get());
            if (!col || !col->enabled() || col->isTrigger() || col->IsDestroying()) continue;
            if (const auto* box = dynamic_cast<const BoxCollider*>(col)) {
                const Vector3& sz = box->size();
                // A flat or non-finite box is skipped without a message, before it can affect the
                // bounds of the grid.
                if (!Finite(sz) || !Finite(box->center()) || sz.x <= 0.f || sz.y <= 0.f || sz.z <= 0.f)
                    continue;
                AppendBox(soup, box->center(), sz, toWorld);
            } else if (const auto* meshCol = dynamic_cast<const MeshCollider*>(col)) {
                const auto& mesh = meshCol->sharedMesh();
                if (!mesh) continue;
                const int n = static_cast<int>(mesh->vertices.size());
                const auto& tri = mesh->triangles;
                // The whole mesh is checked before anything is added, so a bad one leaves no stray
                // vertices in the soup. An index equal to the vertex count is already out of
                // range.
                bool valid = tri.size() % 3 == 0;
                for (std::int32_t i : tri) valid = valid && i >= 0 && i < n;
                for (const Vector3& v : mesh->vertices) valid = valid && Finite(v);
                if (!valid) {
                    LogErrorFormat(go,
                                   "NavMesh: the mesh of MeshCollider on '{}' has bad triangles or vertices; "
                                   "left out of the navigation mesh",
                                   go->name());
                    continue;
                }
                // Mesh indices start at 0 but the soup may already hold vertices: with 8 there
                // from a box, the mesh's index 2 becomes 10.
                const int base = soup.vertexCount();
                for (const Vector3& v : mesh->vertices) soup.Add(toWorld(v));
                for (std::int32_t i : tri) soup.tris.push_back(base + i);
            }
        }
    }
}

// Owns the intermediate Recast objects, so each early return in BuildFrom releases what was
// allocated so far. The free functions accept null for stages not reached.
struct RecastBuild {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Runs the full Recast and Detour pipeline. The shared state is written only after the last step
// has succeeded, so a failure at any stage leaves it without a mesh.
bool BuildFrom(const Soup& soup, const NavMeshBuildSettings& st) {
    auto& s = S();
    const int nv = soup.vertexCount();
    const int nt = soup.triangleCount();
    if (nt == 0) return false;

    rcConfig cfg{};
    // The default settings give cells of 0.5 / 3, about 0.167 m, across and half that, about 0.083
    // m, in height.
    cfg.cs = st.cellSize > 0.f ? st.cellSize : st.agentRadius / 3.f;
    cfg.ch = st.cellHeight > 0.f ? st.cellHeight : cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = st.agentSlope;
    // From here sizes are in cells. Height and radius round up and climb rounds down, so voxel
    // rounding never lets the agent through where it would not fit. With the defaults that gives
    // 24 for the height, 4 for the climb (0.4 / 0.083 is 4.8) and 3 for the radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells, so square metres are divided by the area of one cell: 2
    // m² at 0.167 m is about 72 cells.
    cfg.minRegionArea = static_cast<int>(st.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(soup.verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The polygon mesh stores vertices as 16-bit cell coordinates, so a wider grid could not be
    // represented. Stopping here also avoids allocating the heightfield.
    if (cfg.width > 65000 || cfg.height > 65000) {
        LogErrorFormat(
            "NavMesh: the static geometry spans {} x {} cells, more than one mesh can hold; "
            "raise the cell size",
            cfg.width, cfg.height);
        return false;
    }

    BuildContext ctx;
    RecastBuild b;
    b.solid = rcAllocHeightfield();
    if (!b.solid ||
        !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    // Triangles start as area 0, which is not walkable, and the next call marks those within the
    // slope limit. Steep ones are still rasterised, so they block as walls and obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nv, soup.tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nv, soup.tris.data(), areas.data(), nt, *b.solid,
                              cfg.walkableClimb))
        return false;
    // The order matters. This first filter makes low obstacles such as kerbs walkable again, and
    // the next two then remove spans at ledges and spans without enough headroom, including any it
    // has just restored.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.chf = rcAllocCompactHeightfield();
    if (!b.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
        return false;
    // Shrinks the floor by the agent's radius before regions are formed, so a path along the mesh
    // edge keeps the agent's body clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return false;
    // The region step grows its regions from this distance field, so it has to be computed first.
    if (!rcBuildDistanceField(&ctx, *b.chf)) return false;
    if (!rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    b.cset = rcAllocContourSet();
    if (!b.cset || !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset))
        return false;
    b.pmesh = rcAllocPolyMesh();
    if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) return false;
    b.dmesh = rcAllocPolyMeshDetail();
    if (!b.dmesh || !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *b.dmesh))
        return false;
    // Detour refuses to make data from zero polygons. Returning here leaves it to Ensure's warning
    // to report that nothing is walkable.
    if (b.pmesh->npolys == 0) return false;

    // One walkable area (0, mask bit 1); every polygon Recast kept is walkable.
    for (int i = 0; i < b.pmesh->npolys; ++i) {
        // Recast leaves its own area number, 63, here. SamplePosition shifts 1 by the area to make
        // the hit's mask, so the number must be small.
        b.pmesh->areas[i] = 0;
        // Recast leaves the flags at 0, and a query filter accepts only polygons sharing a flag
        // with its mask; without this no query would find anything.
        b.pmesh->flags[i] = 1;
    }

    dtNavMeshCreateParams params{};
    params.verts = b.pmesh->verts;
    params.vertCount = b.pmesh->nverts;
    params.polys = b.pmesh->polys;
    params.polyAreas = b.pmesh->areas;
    params.polyFlags = b.pmesh->flags;
    params.polyCount = b.pmesh->npolys;
    params.nvp = b.pmesh->nvp;
    params.detailMeshes = b.dmesh->meshes;
    params.detailVerts = b.dmesh->verts;
    params.detailVertsCount = b.dmesh->nverts;
    params.detailTris = b.dmesh->tris;
    params.detailTriCount = b.dmesh->ntris;
    // Detour takes the agent's size in metres, so these come from the settings and not from the
    // cell counts in cfg.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentClimb;
    rcVcopy(params.bmin, b.pmesh->bmin);
    rcVcopy(params.bmax, b.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        LogError("NavMesh: Detour could not make the mesh data");
        return false;
    }
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    // The flag makes the mesh own the data once init succeeds. When init fails, ownership stays
    // here, hence the explicit free below.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        LogError("NavMesh: Detour could not load the mesh data");
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // 2048 is the size of the query's search node pool, which limits how many polygons one search
    // can visit. The query stores the mesh's address, which stays the same when the pointer is
    // moved into the state.
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) {
        LogError("NavMesh: Detour could not make a query");
        return false;
    }
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    s.polygons = b.pmesh->npolys;
    return true;
}

// Builds when nothing is built for the current active scene; true when a mesh is there to query.
bool Ensure() {
    auto& s = S();
    // A scene loaded, unloaded or made active changes what is static geometry.
    const int scene = Engine::ActiveScene().handle();
    const std::vector<Scene*> loaded = Engine::LoadedScenes();
    // Handles are compared in load order, so the same scenes loaded in another order also count as
    // a change.
    bool same = s.builtScene == scene && loaded.size() == s.builtLoaded.size();
    for (std::size_t i = 0; same && i < loaded.size(); ++i) same = loaded[i]->handle() == s.builtLoaded[i];
    if (s.built && !same) Drop();
    // A failed build is remembered too: built is true while the query is null, so later queries
    // return false without repeating the work.
    if (s.built) return s.query != nullptr;
    // Set before the build starts, so geometry that yields nothing is tried, and warned about,
    // once per change of inputs rather than on each query.
    s.built = true;
    s.builtScene = scene;
    s.builtLoaded.clear();
    for (Scene* sc : loaded) s.builtLoaded.push_back(sc->handle());

    // Pieces of unloaded scenes are dropped only here, at the next build, not at the moment the
    // scene goes away.
    std::erase_if(s.pieces, [](const Piece& p) { return !LoadedScene(p.sceneHandle); });
    Soup soup;
    CollectColliders(soup);
    for (const Piece& p : s.pieces) {
        // Each piece numbers its vertices from 0, so its indices are shifted by what the soup
        // already holds.
        const int base = soup.vertexCount();
        soup.verts.insert(soup.verts.end(), p.soup.verts.begin(), p.soup.verts.end());
        for (int i : p.soup.tris) soup.tris.push_back(base + i);
    }
    if (soup.triangleCount() == 0) {
        LogWarningFormat("NavMesh: no static walkable geometry in scene '{}'; the navigation mesh is empty",
                         Engine::ActiveScene().name());
        return false;
    }
    if (!BuildFrom(soup, s.settings)) {
        LogWarningFormat(
            "NavMesh: nothing walkable in the static geometry of scene '{}' ({} triangles); "
            "the navigation mesh is empty",
            Engine::ActiveScene().name(), soup.triangleCount());
        return false;
    }
    return true;
}

// Only the low 16 bits of the mask are used: AllAreas (-1) becomes 0xffff. Since BuildFrom gives
// each polygon flag 1, a mask without bit 0, such as 2, matches nothing.
void Filter(dtQueryFilter& f, int areaMask) {
    f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    f.setExcludeFlags(0);
}

// 0.99999994 is the largest float below 1, so only a draw of exactly 1 is changed.
float RandomUnit() {
    // Detour wants [0, 1); the engine's value includes 1.
    return std::min(Random::value(), 0.99999994f);
}

}  // namespace

// ---------------------------------------------------------------- queries

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    // Cleared first, so a failed call cannot leave an earlier result in the caller's struct.
    hit = NavMeshHit{};
    if (!Finite(sourcePosition) || !std::isfinite(maxDistance) || maxDistance < 0.f) {
        LogError("NavMesh: SamplePosition with a position or distance that is not a finite number");
        return false;
    }
    if (!Ensure()) return false;
    dtQueryFilter filter;
    Filter(filter, areaMask);
    const float center[3] = {sourcePosition.x, sourcePosition.y, sourcePosition.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding no polygon counts as success in Detour and leaves the reference at 0, so both have
    // to be checked.
    if (dtStatusFailed(S().query->findNearestPoly(center, ext, &filter, &ref, nearest)) || ref == 0)
        return false;
    const Vector3 p(nearest[0], nearest[1], nearest[2]);
    const float d = Vector3::Distance(p, sourcePosition);
    // Detour searches a box, not a sphere. With maxDistance 1, a point 0.8 away on both x and z
    // lies inside the box but is about 1.13 m away, so it is refused here.
    if (d > maxDistance) return false;
    unsigned char area = 0;
    S().mesh->getPolyArea(ref, &area);
    hit.position = p;
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// The nearest mesh point serves both as the start of Detour's search and as the answer if the
// draws fail. Draws spread from that polygon through connected ones, so a separate island within
// the radius is not reached. On failure the result is left untouched.
bool NavMesh::RandomPosition(const Vector3& center, float radius, Vector3& result, int areaMask) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.f) {
        LogError("NavMesh: RandomPosition with a position or radius that is not a finite number");
        return false;
    }
    if (!Ensure()) return false;
    dtQueryFilter filter;
    Filter(filter, areaMask);
    const float c[3] = {center.x, center.y, center.z};
    const float ext[3] = {radius, radius, radius};
    dtPolyRef start = 0;
    float nearest[3];
    auto* q = S().query.get();
    if (dtStatusFailed(q->findNearestPoly(c, ext, &filter, &start, nearest)) || start == 0) return false;
    const Vector3 fallback(nearest[0], nearest[1], nearest[2]);
    if (Vector3::Distance(fallback, center) > radius) return false;
    // Detour picks a polygon touching the circle, so a draw may land outside it: draw again a few times.
    for (int attempt = 0; attempt < 16; ++attempt) {
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(q->findRandomPointAroundCircle(start, c, radius, &filter, RandomUnit, &ref, pt)))
            break;
        const Vector3 p(pt[0], pt[1], pt[2]);
        // Detour's circle ignores height, while this distance is three-dimensional, so points too
        // far above or below are redrawn as well.
        if (Vector3::Distance(p, center) <= radius) {
            result = p;
            return true;
        }
    }
    // Reached when a draw fails or 16 of them land outside; the fallback was already checked to
    // lie within the radius.
    result = fallback;
    return true;
}

void NavMesh::Invalidate() { Drop(); }

bool NavMesh::Build() { return Ensure(); }

// Reads the stored state only: it starts no build and does not compare scenes, and it is false
// after a build that found nothing walkable.
bool NavMesh::isBuilt() { return S().built && S().query != nullptr; }

int NavMesh::polygonCount() { return S().polygons; }

// The reference is to the live settings, so a later SetBuildSettings shows through it. Copy it,
// change the copy and pass that back.
const NavMeshBuildSettings& NavMesh::buildSettings() { return S().settings; }

// The settings are taken as a whole: one bad value refuses the set and keeps both the old settings
// and the current mesh. Zero is accepted for the cell sizes because BuildFrom then derives them.
void NavMesh::SetBuildSettings(const NavMeshBuildSettings& st) {
    const bool ok = std::isfinite(st.agentRadius) && st.agentRadius > 0.f && std::isfinite(st.agentHeight) &&
                    st.agentHeight > 0.f && std::isfinite(st.agentClimb) && st.agentClimb >= 0.f &&
                    std::isfinite(st.agentSlope) && st.agentSlope >= 0.f && st.agentSlope < 90.f &&
                    std::isfinite(st.cellSize) && st.cellSize >= 0.f && std::isfinite(st.cellHeight) &&
                    st.cellHeight >= 0.f && std::isfinite(st.minRegionArea) && st.minRegionArea >= 0.f;
    if (!ok) {
        LogError(
            "NavMesh: build settings refused (radius and height must be above 0, climb, cell sizes and "
            "region "
            "area at least 0, slope in 0..90)");
        return;
    }
    S().settings = st;
    Drop();
}

// ---------------------------------------------------------------- registered geometry

int NavMesh::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    if (!Finite(center) || !Finite(size) || !(size.x > 0.f && size.y > 0.f && size.z > 0.f)) {
        LogError("NavMesh: AddBox needs a finite centre and a size above 0 on every axis");
        return -1;
    }
    Piece p{S().nextId++, Engine::ActiveScene().handle(), {}};
    // The box is built around the origin, then rotated and moved, so it turns about its own
    // centre. Only the resulting world-space triangles are kept.
    AppendBox(p.soup, Vector3::zero, size, [&](const Vector3& v) { return center + rotation * v; });
    S().pieces.push_back(std::move(p));
    Drop();
    return S().pieces.back().id;
}

// Unlike AddBox, this keeps the winding as given, so the caller's corner order decides which
// triangles can be floor. Bad input returns -1 and leaves the current mesh in place.
int NavMesh::AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices) {
    const int n = static_cast<int>(vertices.size());
    bool ok = !indices.empty() && indices.size() % 3 == 0;
    for (int i : indices) ok = ok && i >= 0 && i < n;
    // Vertices no triangle uses are checked as well, because they still count towards the bounds
    // of the grid.
    for (const Vector3& v : vertices) ok = ok && Finite(v);
    if (!ok) {
        LogError("NavMesh: AddTriangles needs finite vertices and three valid vertex indices per triangle");
        return -1;
    }
    Piece p{S().nextId++, Engine::ActiveScene().handle(), {}};
    for (const Vector3& v : vertices) p.soup.Add(v);
    p.soup.tris.assign(indices.begin(), indices.end());
    S().pieces.push_back(std::move(p));
    Drop();
    return S().pieces.back().id;
}

void NavMesh::Remove(int id) {
    // An unknown id, including the -1 of a refused add, removes nothing and so does not cost a
    // rebuild.
    if (std::erase_if(S().pieces, [id](const Piece& p) { return p.id == id; }) > 0) Drop();
}

void NavMesh::RemoveAll() {
    S().pieces.clear();
    Drop();
}

}  // namespace vl
