// The world's trigger and contact events: pairs gathered from Bullet's manifolds after a step, compared
// with the previous step's, and delivered from that snapshot.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/World.h"

namespace vl::physics::detail {

namespace {
// Manifold points closer than this count as touching (metres).
constexpr btScalar kContactOffset = 0.01f;

// Finds the collider behind one side of a contact. For a body with several children, the contact's
// index picks the child, and an index out of range falls back to the first. A body without
// children gives null.
Collider* ColliderOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kProxyCollider) return static_cast<Collider*>(o->getUserPointer());
    auto* r = static_cast<Rigidbody*>(o->getUserPointer());
    auto& ch = r->state()->children;
    if (ch.empty()) return nullptr;
    if (ch.size() == 1) return ch[0];
    if (index >= 0 && index < static_cast<int>(ch.size())) return ch[static_cast<std::size_t>(index)];
    return ch[0];
}

// Velocity for a pair's relative velocity: a controller reports its own, a collider on a body the
// speed stored before the simulation, and anything else zero.
btVector3 VelocityOf(const Collider* c) {
    if (c->state()->controller) return ToBt(static_cast<const CharacterController*>(c)->velocity());
    if (Rigidbody* r = c->state()->body) return r->state()->lastVelocity;
    return btVector3(0, 0, 0);
}

// Destroyed, or going to be at the end of the frame (itself or an object above it).
bool Gone(const Object* c, GameObject* go) {
    if (!c || c->IsDestroying()) return true;
    // A null go skips the walk up the parents, and only the object's own state counts.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject()->IsDestroying()) return true;
    }
    return false;
}
// The null test has to come first, since the game object is read from c.
bool Gone(const Collider* c) { return !c || Gone(c, c->gameObject()); }
bool Alive(const Ref<Collider>& r) { return !Gone(r.get()); }

// Pairs are ordered by their colliders' instance ids, the lower one first.
int ComparePairs(std::uint64_t ida, std::uint64_t idb, std::uint64_t idc, std::uint64_t idd) {
    // The second ids decide only when the first are equal: (3, 9) comes before (4, 5), and (3, 5)
    // before (3, 9).
    if (ida != idc) return ida < idc ? -1 : 1;
    if (idb != idd) return idb < idd ? -1 : 1;
    return 0;
}
}  // namespace

// Flattens Bullet's manifolds into contact records, sorts them so that those of one pair stand
// together, and folds each group into one PairRecord for DiffPairs.
void World::GatherPairs() {
    contacts_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Bullet also keeps points whose surfaces are still slightly apart. A gap of 0.009
            // counts as touching, one of 0.01 does not.
            if (p.getDistance() >= kContactOffset) continue;
            Collider* c0 = ColliderOf(m->getBody0(), p.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The pair filter lets a whole body through when one child's layer matches, so the
            // layers of the two colliders that really touch are checked here.
            if (!LayersCollide(c0->gameObject()->layer(), c1->gameObject()->layer())) continue;
            ContactRecord rc;
            // Which object Bullet puts first does not matter after this: a is the collider with
            // the lower id, so a pair has the same key in each step.
            const bool flip = c0->GetInstanceID() > c1->GetInstanceID();
            rc.a = flip ? c1 : c0;
            rc.b = flip ? c0 : c1;
            rc.ida = rc.a->GetInstanceID();
            rc.idb = rc.b->GetInstanceID();
            // Bullet's normal points from its second object towards its first. Negated on a flip,
            // it points towards a in both cases.
            btVector3 normalA = flip ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            // Both branches choose the point on the surface of b.
            rc.cp.point = FromBt(flip ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
            rc.cp.normal = FromBt(normalA);
            rc.cp.separation = static_cast<float>(p.getDistance());
            rc.cp.thisCollider = rc.a;
            rc.cp.otherCollider = rc.b;
            // Since the normal points towards a, this is the impulse that a receives.
            rc.impulse = FromBt(normalA * p.getAppliedImpulse());
            contacts_.push_back(rc);
        }
    }
    std::sort(contacts_.begin(), contacts_.end(), [](const ContactRecord& x, const ContactRecord& y) {
        return ComparePairs(x.ida, x.idb, y.ida, y.idb) < 0;
    });
    pairs_.clear();
    for (const ContactRecord& rc : contacts_) {
        // Sorting put equal pairs side by side, so comparing with the last record is enough to
        // spot a new one.
        if (pairs_.empty() || pairs_.back().ida != rc.ida || pairs_.back().idb != rc.idb) {
            PairRecord pr;
            pr.a = rc.a;
            pr.b = rc.b;
            pr.ida = rc.ida;
            pr.idb = rc.idb;
            pr.trigger = rc.a->isTrigger() || rc.b->isTrigger();
            pr.contactCount = 0;
            pr.impulse = Vector3();
            // The motion of b as seen from a: with a at (1, 0, 0) and b at (-2, 0, 0), it is (-3,
            // 0, 0).
            pr.relativeVelocity = FromBt(VelocityOf(rc.b) - VelocityOf(rc.a));
            pairs_.push_back(pr);
        }
        PairRecord& pr = pairs_.back();
        // Contacts beyond the array's size are dropped, but their impulse is still added below, so
        // the sum covers the whole pair.
        if (pr.contactCount < static_cast<int>(pr.contacts.size())) {
            pr.contacts[static_cast<std::size_t>(pr.contactCount++)] = rc.cp;
        }
        pr.impulse += rc.impulse;
    }
    DiffPairs();
}

// With (1,2) and (3,4) before and (1,2) and (2,5) now, the merge finds (1,2) going on, (2,5) new
// and (3,4) ended. The events then read exit (3,4), enter (2,5), stay (1,2).
void World::DiffPairs() {
    // Both lists are in pair order, so one merge finds what ended, began and went on. Events go out as all
    // exits, then enters, then stays, each in pair order.
    events_.clear();
    nextPrev_.clear();
    entering_.clear();
    staying_.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < prev_.size()) {
        // The starting value covers the case where pairs_ is used up: whatever is left in prev_
        // has ended.
        int cmp = 1;  // < 0: a new pair, > 0: one that ended, 0: one that goes on
        if (j == prev_.size()) {
            cmp = -1;
        } else if (i < pairs_.size()) {
            cmp = ComparePairs(pairs_[i].ida, pairs_[i].idb, prev_[j].ida, prev_[j].idb);
        }
        if (cmp > 0) {
            const PrevPair& p = prev_[j++];
            // An ended pair has no record in pairs_, so its index is -1 and its colliders come
            // from the stored references. If either is gone, no exit is sent.
            if (Alive(p.a) && Alive(p.b)) events_.push_back({EventKind::Exit, p.trigger, p.a, p.b, -1});
            continue;
        }
        const PairRecord& c = pairs_[i];
        if (cmp < 0) {
            entering_.push_back(static_cast<int>(i));
            nextPrev_.push_back({Ref<Collider>(c.a), Ref<Collider>(c.b), c.ida, c.idb, c.trigger});
        } else {
            staying_.push_back(static_cast<int>(i));
            // The references are carried over from the last step, while the trigger flag is the
            // current one.
            nextPrev_.push_back({prev_[j].a, prev_[j].b, c.ida, c.idb, c.trigger});
            ++j;
        }
        ++i;
    }
    for (const int k : entering_) {
        const PairRecord& c = pairs_[static_cast<std::size_t>(k)];
        events_.push_back({EventKind::Enter, c.trigger, Ref<Collider>(c.a), Ref<Collider>(c.b), k});
    }
    for (const int k : staying_) {
        const PairRecord& c = pairs_[static_cast<std::size_t>(k)];
        events_.push_back({EventKind::Stay, c.trigger, Ref<Collider>(c.a), Ref<Collider>(c.b), k});
    }
    // This step's pairs become the ones to compare against, and the old list's storage is reused
    // next time.
    prev_.swap(nextPrev_);
}

namespace {
// Calls the matching callback on the components of one object. The col argument is read only for
// collision events.
void CallOn(GameObject* go, const PendingEvent& ev, Collider* other, const Collision* col) {
    auto& comps = go->components();
    // Goes by index and reads the size each time, because a callback may add components and make
    // the container move its elements.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        // Checked for each component, since an earlier callback may have destroyed or disabled it.
        if (Gone(c, go) || !c->isActiveAndEnabled()) continue;
        // Once the other collider is gone, the remaining components have nothing left to be told
        // about.
        if (Gone(other)) return;
        if (ev.trigger) {
            switch (ev.kind) {
                case EventKind::Enter:
                    Engine::Guard("OnTriggerEnter", c, [&] { c->OnTriggerEnter(other); });
                    break;
                case EventKind::Stay:
                    Engine::Guard("OnTriggerStay", c, [&] { c->OnTriggerStay(other); });
                    break;
                case EventKind::Exit:
                    Engine::Guard("OnTriggerExit", c, [&] { c->OnTriggerExit(other); });
                    break;
            }
        } else {
            switch (ev.kind) {
                case EventKind::Enter:
                    Engine::Guard("OnCollisionEnter", c, [&] { c->OnCollisionEnter(*col); });
                    break;
                case EventKind::Stay:
                    Engine::Guard("OnCollisionStay", c, [&] { c->OnCollisionStay(*col); });
                    break;
                case EventKind::Exit:
                    Engine::Guard("OnCollisionExit", c, [&] { c->OnCollisionExit(*col); });
                    break;
            }
        }
    }
}
}  // namespace

// Tells both sides of each event, first a and then b. Contact data is read from pairs_ by index,
// so delivery must run before the next step gathers new pairs.
void World::DeliverEvents() {
    // The loop runs over its own list, so changes to events_ by a callback do not disturb it.
    // Without a new step in between, a second call finds nothing to send.
    delivering_.swap(events_);
    events_.clear();
    std::array<ContactPoint, 8> flipped;
    for (const PendingEvent& ev : delivering_) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.a.get() : ev.b.get();
            Collider* other = side == 0 ? ev.b.get() : ev.a.get();
            // Both sides need both colliders, so if one is gone, the second side is skipped too.
            if (Gone(self) || Gone(other)) break;
            Collision col;
            if (!ev.trigger) {
                col.collider = other;
                col.gameObject = other->gameObject();
                col.rigidbody = other->state()->body;
                // For a collider on a body, the reported transform is the body's, which may be on
                // a parent object.
                col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
                // Exit events carry -1, so their contacts stay empty.
                if (ev.pair >= 0 && ev.pair < static_cast<int>(pairs_.size())) {
                    const PairRecord& pr = pairs_[static_cast<std::size_t>(ev.pair)];
                    const auto count = static_cast<std::size_t>(pr.contactCount);
                    if (side == 0) {
                        // Points into pairs_ without copying; side a uses the data as gathered,
                        // with normals towards itself.
                        col.contacts = std::span<const ContactPoint>(pr.contacts.data(), count);
                        col.impulse = pr.impulse;
                        col.relativeVelocity = pr.relativeVelocity;
                    } else {
                        for (std::size_t k = 0; k < count; ++k) {
                            flipped[k] = pr.contacts[k];
                            // For side b, the view is mirrored: normals, impulse and relative
                            // velocity change sign and the two colliders swap, while point and
                            // separation stay the same.
                            flipped[k].normal = -pr.contacts[k].normal;
                            flipped[k].thisCollider = pr.contacts[k].otherCollider;
                            flipped[k].otherCollider = pr.contacts[k].thisCollider;
                        }
                        // This buffer is filled again for later events, so the contacts hold only
                        // for the duration of the callback.
                        col.contacts = std::span<const ContactPoint>(flipped.data(), count);
                        col.impulse = -pr.impulse;
                        col.relativeVelocity = -pr.relativeVelocity;
                    }
                }
            }
            GameObject* go = self->gameObject();
            CallOn(go, ev, other, &col);
            Rigidbody* body = self->state()->body;
            // A body on another object than the collider hears of the event as well. When both are
            // on one object, the first call has already reached its components. The checks come
            // after that call, as it may have destroyed either of them.
            if (body && !Gone(body, body->gameObject()) && body->gameObject() != go && !Gone(self)) {
                CallOn(body->gameObject(), ev, other, &col);
            }
        }
    }
    delivering_.clear();
}

}  // namespace vl::physics::detail
