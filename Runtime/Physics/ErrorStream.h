#pragma once

// The engine's output stream handed to the physics kit: errors, failed
// assertions and prints reach the engine log.

#include "Runtime/Physics/PhysicsKit.h"

class ErrorStream : public NxUserOutputStream
{
public:
    void reportError(int code, const char* message, const char* file, int line) override;
    NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};
