/*
 * Reports a handler's exception through the engine, outside the template in the header.
 */
#include "engine/async/Event.h"

#include "engine/core/Engine.h"

namespace vl::async::detail {

void ReportHandlerException(const Object* owner) { Engine::ReportException("Event handler", owner); }

}  // namespace vl::async::detail
