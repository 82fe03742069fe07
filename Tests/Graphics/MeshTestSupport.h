#pragma once

// The engine as the mesh tests run it (the build's classes, the message
// table), a mesh user that records the mesh messages it hears, and meshes
// created the way the engine creates them.

#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ListNode.h"

namespace MeshTests
{
// A mesh user: a component (the data-only mesh collider) whose class hears
// the three mesh messages, linked into the mesh's users list through a node
// the test holds.
class RecordingUser
{
public:
    RecordingUser();
    ~RecordingUser();
    RecordingUser(const RecordingUser&) = delete;
    RecordingUser& operator=(const RecordingUser&) = delete;

    void Use(Mesh& mesh) { mesh.GetUsers().push_back(m_Node); }
    bool IsLinked() const { return m_Node.IsInList(); }
    // The messages heard, in order; each names the mesh it carried.
    const std::vector<std::string>& Heard() const;
    void Forget();
    int Count(const std::string& message) const;

private:
    Object* m_Component;
    ListNode<Object> m_Node;
};

// Factory, instance ID, Reset, OnLoaded with the created mode.
Mesh* CreateMesh();
} // namespace MeshTests
