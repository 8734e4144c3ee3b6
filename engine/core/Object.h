#pragma once
// Base of every engine object (game objects and components) and the weak handle that can outlive it.
#include <cstdint>
#include <string>
#include <type_traits>

namespace vl {

class Object;

namespace core::detail {
// Shared between an object and every handle to it. The object clears `target` when it is destroyed;
// the block itself lives until the last handle lets go.
struct RefBlock {
    Object* target;
    std::uint32_t count;  // the object's own hold plus one per handle
};
inline void Retain(RefBlock* b) {
    if (b) ++b->count;
}
inline void Release(RefBlock* b) {
    if (b && --b->count == 0) delete b;
}
}  // namespace core::detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    // Unique per process, never reused; also the engine's creation order.
    std::uint64_t GetInstanceID() const { return id_; }
    // True once Destroy or DestroyImmediate was asked for (the object may still exist until frame end).
    bool IsDestroying() const { return destroying_; }

    core::detail::RefBlock* ref_block() const { return block_; }

protected:
    std::string name_;
    bool destroying_ = false;

private:
    friend class Engine;
    core::detail::RefBlock* block_;
    std::uint64_t id_;
};

// A weak handle: tests as empty once its target is destroyed and never dangles. T may be an interface
// implemented by an engine object: the handle keeps the interface pointer next to the object's block.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>>>
    Ref(U* p) : block_(p ? p->ref_block() : nullptr), ptr_(p) {
        core::detail::Retain(block_);
    }
    // An interface pointer whose life is that of `owner`.
    Ref(const Object* owner, T* p) : block_(owner && p ? owner->ref_block() : nullptr), ptr_(p) {
        core::detail::Retain(block_);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : block_(o.block()), ptr_(o.raw()) {
        core::detail::Retain(block_);
    }
    Ref(const Ref& o) : block_(o.block_), ptr_(o.ptr_) { core::detail::Retain(block_); }
    Ref(Ref&& o) noexcept : block_(o.block_), ptr_(o.ptr_) {
        o.block_ = nullptr;
        o.ptr_ = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            core::detail::Retain(o.block_);
            core::detail::Release(block_);
            block_ = o.block_;
            ptr_ = o.ptr_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            core::detail::Release(block_);
            block_ = o.block_;
            ptr_ = o.ptr_;
            o.block_ = nullptr;
            o.ptr_ = nullptr;
        }
        return *this;
    }
    ~Ref() { core::detail::Release(block_); }

    // The target, or null when there is none or it was destroyed.
    T* get() const { return block_ && block_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    core::detail::RefBlock* block() const { return block_; }
    T* raw() const { return ptr_; }

private:
    core::detail::RefBlock* block_ = nullptr;
    T* ptr_ = nullptr;
};

// True when p is a live object: not null and not destroyed (the engine's equality with null).
inline bool IsAlive(const Object* p) { return p && !p->IsDestroying(); }

}  // namespace vl
