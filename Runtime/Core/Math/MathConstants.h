#pragma once

// Single-precision pi (3.14159274) and 2pi (6.2831855).
constexpr float kPI = 3.14159265358979323846f;
constexpr float kTwoPI = 2.0f * kPI;
