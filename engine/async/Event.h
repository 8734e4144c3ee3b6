#pragma once
// Event<Args...>: a list of handlers raised in subscription order. Subscribe returns a Connection that
// unsubscribes when it is dropped; a handler tied to an owner object is dropped once the owner is
// destroyed. Engine thread only.
//
// A raise works on a snapshot: handlers subscribed while it runs are not called by it, handlers removed
// while it runs still are. It allocates nothing: removed handlers are only marked (against a raise
// serial) and swept once no raise is running. An exception from a handler is logged and the other
// handlers still run.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace vl {

namespace async::detail {

// Shared by an event and its connections so either may go first.
class CoreBase {
public:
    virtual ~CoreBase() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
    virtual bool IsConnected(std::uint64_t id) const = 0;

    std::uint32_t refs = 1;  // the event's own hold, one per connection, one per running raise
    bool alive = true;       // false once the event itself is gone
};

inline void Retain(CoreBase* c) {
    if (c) ++c->refs;
}
inline void Release(CoreBase* c) {
    if (c && --c->refs == 0) delete c;
}

// Logs the exception being handled as thrown by an event handler (of `owner`, when it has one).
void ReportHandlerException(const Object* owner);

}  // namespace async::detail

// Move-only. Dropping it (or Disconnect) removes the handler; Detach lets the handler live as long as
// the event (or its owner).
class Connection {
public:
    Connection() = default;
    Connection(async::detail::CoreBase* core, std::uint64_t id) : core_(core), id_(id) {
        async::detail::Retain(core_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : core_(o.core_), id_(o.id_) { o.core_ = nullptr; }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core_ = o.core_;
            id_ = o.id_;
            o.core_ = nullptr;
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (!core_) return;
        async::detail::CoreBase* c = core_;
        core_ = nullptr;
        if (c->alive) c->Disconnect(id_);
        async::detail::Release(c);
    }
    void Detach() {
        async::detail::CoreBase* c = core_;
        core_ = nullptr;
        async::detail::Release(c);
    }
    // True while the handler is subscribed (false after Disconnect, Detach, or the event's end).
    bool connected() const { return core_ && core_->alive && core_->IsConnected(id_); }

private:
    async::detail::CoreBase* core_ = nullptr;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&& o) noexcept : core_(o.core_) { o.core_ = nullptr; }
    Event& operator=(Event&& o) noexcept {
        if (this != &o) {
            Drop();
            core_ = o.core_;
            o.core_ = nullptr;
        }
        return *this;
    }
    ~Event() { Drop(); }

    [[nodiscard]] Connection Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }
    // The handler is skipped and dropped once `owner` is destroyed.
    [[nodiscard]] Connection Subscribe(const Object* owner, Handler handler) {
        return Add(owner, std::move(handler));
    }
    // Subscribes, then calls this handler alone with `args` at once (a reactive value's first delivery).
    // A change raised from inside that call reaches the new handler too.
    template <class... A>
    [[nodiscard]] Connection SubscribeAndCall(const Object* owner, Handler handler, A&&... args) {
        Connection c = Add(owner, std::move(handler));
        if (!c.connected()) return c;
        Core* core = core_;
        Slot* s = core->slots.back().get();
        async::detail::Retain(core);
        ++core->depth;
        try {
            s->fn(args...);
        } catch (...) {
            async::detail::ReportHandlerException(s->owner ? s->owner->target : nullptr);
        }
        EndRaise(core);
        return c;
    }

    template <class... A>
    void Invoke(A&&... args) {
        Core* c = core_;
        if (!c || c->slots.empty()) return;
        async::detail::Retain(c);
        ++c->depth;
        const std::uint64_t serial = ++c->serial;
        // Handlers added during the raise land past n; nothing is swept while depth > 0, so indices hold.
        const std::size_t n = c->slots.size();
        for (std::size_t i = 0; i < n && c->alive; ++i) {
            Slot* s = c->slots[i].get();
            if (s->removed && s->removedAt < serial) continue;
            if (s->owner && !s->owner->target) {
                if (!s->removed) c->Remove(*s);
                continue;
            }
            try {
                s->fn(args...);
            } catch (...) {
                async::detail::ReportHandlerException(s->owner ? s->owner->target : nullptr);
            }
        }
        EndRaise(c);
    }
    template <class... A>
    void operator()(A&&... args) {
        Invoke(std::forward<A>(args)...);
    }

    // Removes every handler (a raise already running still calls those in its snapshot).
    void Clear() {
        if (!core_) return;
        for (auto& s : core_->slots) {
            if (!s->removed) core_->Remove(*s);
        }
    }
    // Handlers subscribed whose owner (if any) is alive.
    int Count() const {
        if (!core_) return 0;
        int n = 0;
        for (const auto& s : core_->slots) {
            if (!s->removed && (!s->owner || s->owner->target)) ++n;
        }
        return n;
    }

private:
    struct Slot {
        Handler fn;
        core::detail::RefBlock* owner = nullptr;
        std::uint64_t id = 0;
        std::uint64_t removedAt = 0;  // the raise serial current when it was removed
        bool removed = false;
        ~Slot() { core::detail::Release(owner); }
    };

    class Core final : public async::detail::CoreBase {
    public:
        std::vector<std::unique_ptr<Slot>> slots;  // boxed: a running handler never moves
        std::uint64_t serial = 0;
        std::uint64_t nextId = 1;
        int depth = 0;
        bool dirty = false;

        void Disconnect(std::uint64_t id) override {
            for (auto& s : slots) {
                if (s->id == id) {
                    if (!s->removed) Remove(*s);
                    return;
                }
            }
        }
        bool IsConnected(std::uint64_t id) const override {
            for (const auto& s : slots) {
                if (s->id == id) return !s->removed && (!s->owner || s->owner->target);
            }
            return false;
        }
        void Remove(Slot& s) {
            s.removed = true;
            s.removedAt = serial;
            dirty = true;
            if (depth == 0) Sweep();
        }
        void Sweep() {
            dirty = false;
            std::size_t w = 0;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                if (!slots[i]->removed) {
                    if (w != i) std::swap(slots[w], slots[i]);
                    ++w;
                }
            }
            // A handler's captures may disconnect others as they are destroyed: pop one at a time so
            // the list is whole whenever such code runs.
            async::detail::Retain(this);
            ++depth;
            while (slots.size() > w) {
                std::unique_ptr<Slot> gone = std::move(slots.back());
                slots.pop_back();
                gone.reset();
            }
            --depth;
            if (dirty) Sweep();
            async::detail::Release(this);
        }
    };

    Connection Add(const Object* owner, Handler handler) {
        if (!handler) return {};
        if (!core_) core_ = new Core();
        auto s = std::make_unique<Slot>();
        s->fn = std::move(handler);
        if (owner) {
            s->owner = owner->ref_block();
            core::detail::Retain(s->owner);
        }
        s->id = core_->nextId++;
        const std::uint64_t id = s->id;
        core_->slots.push_back(std::move(s));
        return Connection(core_, id);
    }

    static void EndRaise(Core* c) {
        --c->depth;
        if (c->depth == 0 && c->dirty) c->Sweep();
        async::detail::Release(c);
    }

    void Drop() {
        Core* c = core_;
        if (!c) return;
        core_ = nullptr;
        c->alive = false;
        // Handlers go at once, or when the raise that destroyed the event ends; connections may keep the
        // empty core a while longer.
        for (auto& s : c->slots) {
            s->removed = true;
            s->removedAt = c->serial;
        }
        c->dirty = true;
        if (c->depth == 0) c->Sweep();
        async::detail::Release(c);
    }

    Core* core_ = nullptr;
};

}  // namespace vl
