/*
 * Keeps the transform tree and turns local poses into world poses on demand. Setters store local
 * values and call MarkDirty, which flags the whole subtree; the world getters go through
 * UpdateWorld, which recomputes only what is flagged. MarkDirty also queues watched transforms on
 * a shared list that TakeWatchedChanges empties. A transform sits either in its parent's child
 * list or in its scene's root list, and the reparenting methods keep both sides of that link in
 * step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vl {

namespace {
// Raised by each MarkDirty on any transform, so an equal value at two reads means no transform was
// marked in between.
std::uint64_t g_poseEpoch = 0;
// Never destroyed: transforms may outlive static destruction order.
std::vector<Transform*>& WatchedChanges() {
    static auto* list = new std::vector<Transform*>();
    return *list;
}

void Unlist(Transform* t) {
    auto& list = WatchedChanges();
    auto it = std::find(list.begin(), list.end(), t);
    if (it != list.end()) list.erase(it);
}
}  // namespace

Transform::Transform() = default;
Transform::~Transform() {
    // The watch list holds raw pointers, so a listed transform must leave it before it dies.
    if (listed_) Unlist(this);
}

std::uint64_t Transform::pose_epoch() { return g_poseEpoch; }

void Transform::set_watchRecord(void* record) {
    watchRecord_ = record;
    // Dropping the record also drops a change still waiting to be taken. Setting a record queues
    // nothing until the next MarkDirty.
    if (!record && listed_) {
        Unlist(this);
        listed_ = false;
    }
}

void Transform::TakeWatchedChanges(std::vector<Transform*>& out) {
    // Cleared first because the swap makes the old contents of `out` the new pending list.
    out.clear();
    out.swap(WatchedChanges());
    // Without this a taken transform would never be queued again.
    for (Transform* t : out) t->listed_ = false;
}

// Does not stop at a transform that is already dirty: version, epoch and hasChanged must record
// each change, even when nobody read the pose in between.
void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    ++g_poseEpoch;
    hasChanged = true;
    // `listed_` keeps a transform on the list at most once, however often it moves before the list
    // is taken.
    if (watchRecord_ && !listed_) {
        listed_ = true;
        WatchedChanges().push_back(this);
    }
    for (Transform* c : children_) c->MarkDirty();
    OnTransformChanged();
}

void Transform::UpdateWorld() const {
    // This shortcut holds only because a dirty parent implies dirty children. Code that changes a
    // local value or the parent must call MarkDirty, or stale poses are returned here.
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Asking the parent updates it first, so the recursion climbs as far as the first ancestor
        // that is up to date.
        world_ = parent_->localToWorldMatrix() * local;
        // Rotation is composed apart from the matrix, so scale never has to be separated out of
        // it.
        worldRotation_ = parent_->rotation() * localRotation_;
        worldPosition_ = parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

void Transform::set_position(const Vector3& p) {
    // Converts to the parent's space: with an unrotated, unscaled parent at (10, 0, 0), world (12,
    // 0, 0) is stored as (2, 0, 0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::set_rotation(const Quaternion& q) {
    // World is parent * local, so local is inverse(parent) * world. Normalizing keeps rounding
    // errors from building up.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    MarkDirty();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies scales per axis and ignores rotation, so the skew from a rotated child under an
    // unevenly scaled parent does not show in the result.
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_rotation(q);
    set_position(p);
}

void Transform::set_localPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::set_localRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::set_localScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

// The inverse is computed on each call and not cached, unlike the forward matrix.
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}
// Uses rotation only, so length is kept; TransformVector goes through the matrix and applies scale
// as well.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // In Self space the delta is turned but not scaled, so a step of 1 is one world unit even
    // under a scaled parent.
    set_position(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion e = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self) {
        set_localRotation(localRotation_ * e);
    } else {
        set_rotation(e * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        set_localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the pivot: 180 degrees about y with the pivot at the origin takes (1,
    // 0, 0) to (-1, 0, 0).
    Vector3 p = point + q * (position() - point);
    set_rotation(q * rotation());
    set_position(p);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 f = worldPosition - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation is kept.
    if (f.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(f, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        LogError("Transform child out of bounds", gameObject());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Walks one name per pass: "Arm/Hand" looks for Arm among the direct children, then Hand among
// Arm's. The first match in sibling order is taken with no backtracking, a missing step gives
// null, and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name() == part && !c->IsDestroying()) {
                next = c;
                break;
            }
        }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, which lets SetParent reject itself as parent with the
// same test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

// Casts away const because the scene offers only a read-only list, while SetSiblingIndex has to
// reorder it. Null when the object has no scene.
static std::vector<GameObject*>* RootList(Transform* t) {
    Scene* s = t->gameObject()->scene();
    return s ? const_cast<std::vector<GameObject*>*>(&s->GetRootGameObjects()) : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    auto* roots = RootList(const_cast<Transform*>(this));
    if (!roots) return 0;
    auto it = std::find(roots->begin(), roots->end(), gameObject());
    return static_cast<int>(it - roots->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so `index` is the final place: moving A to 2 in A, B, C leaves
        // B, C and then inserts at 2, giving B, C, A.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (auto* roots = RootList(this)) {
        move(*roots, gameObject());
    }
    OnTransformChanged();
}

// Leaves the object with no parent, and a former root with no scene, so the caller must attach it
// again at once, as SetParent and MoveToScene do.
void Transform::DetachFromParent() {
    GameObject* go = gameObject();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->OnTransformChanged();
        parent_ = nullptr;
    } else if (go && go->scene_) {
        auto& roots = go->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
        go->scene_ = nullptr;
    }
}

void Transform::MoveToScene(Scene* scene) {
    // Only roots are moved; a transform with a parent is left where it is.
    if (!scene || parent_) return;
    GameObject* go = gameObject();
    if (go->scene_ == scene) return;
    DetachFromParent();
    go->scene_ = scene;
    scene->roots_.push_back(go);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // A cycle would make the loops and recursion that follow parents and children run without end.
    if (p && p->IsChildOf(this)) {
        LogErrorFormat(gameObject(), "SetParent would make {} its own ancestor", gameObject()->name());
        return;
    }
    // World pose and scene are read before detaching, since both depend on the link about to be
    // cut.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = gameObject()->scene();
    DetachFromParent();
    GameObject* go = gameObject();
    if (p) {
        parent_ = p;
        p->children_.push_back(this);
        p->OnTransformChanged();
    } else {
        // A child that loses its parent becomes a root of the scene it was in, or of the active
        // scene if it had none.
        Scene* target = scene ? scene : &Engine::ActiveScene();
        go->scene_ = target;
        target->roots_.push_back(go);
    }
    if (worldPositionStays) {
        localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * wr).normalized() : wr;
        Vector3 ps = p ? p->lossyScale() : Vector3::one;
        // A zero parent scale cannot be divided out, so the world scale is kept as the local one.
        // Otherwise world scale 6 under a parent scale of 3 gives 2.
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        localScale_ = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
    }
    // Needed even when the local values were kept, because the world pose now follows another
    // parent.
    MarkDirty();
    go->RefreshActivity();
}

void Transform::DetachChildren() {
    // Iterates over a copy, since SetParent erases each child from `children_`.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace vl
