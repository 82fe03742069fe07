#pragma once

// A shader property name as a small number, so materials look properties up
// without comparing strings. Shaders are not built yet: no name has an ID.
struct FastPropertyName
{
    int index = -1;

    void Init(const char* name) {}
};
