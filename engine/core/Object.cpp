/*
 * Creates the block shared with weak handles and clears its target on destruction.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace vl {

Object::Object() : block_(new core::detail::RefBlock{this, 1}), id_(Engine::NextInstanceId()) {}

Object::~Object() {
    block_->target = nullptr;
    core::detail::Release(block_);
}

}  // namespace vl
