// Must not compile: the format string has two placeholders and the call passes one argument. Built only by
// the LogFormat.MissingArgumentDoesNotCompile test.
#include "engine/core/Log.h"

void LogWithAMissingArgument() { vl::LogFormat("{} of {}", 1); }
