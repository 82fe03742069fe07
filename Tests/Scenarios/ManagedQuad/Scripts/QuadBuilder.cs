using ArdynEngine;

namespace Scenarios
{
    // Builds its picture from C# alone: a mesh of two quads made vertex by
    // vertex, a mesh filter and a mesh renderer added to a new object, and a
    // material of a shader found by name. The left quad is red, the right one
    // half green; the camera sees the square from -1 to 1 with its background
    // blue around them.
    public class QuadBuilder : MonoBehaviour
    {
        void Start()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] {
                new Vector3(-0.9f, -0.5f, 0), new Vector3(-0.1f, -0.5f, 0),
                new Vector3(-0.1f, 0.5f, 0), new Vector3(-0.9f, 0.5f, 0),
                new Vector3(0.1f, -0.5f, 0), new Vector3(0.9f, -0.5f, 0),
                new Vector3(0.9f, 0.5f, 0), new Vector3(0.1f, 0.5f, 0),
            };
            Color red = new Color(1, 0, 0, 1);
            Color green = new Color(0, 0.5f, 0, 1);
            mesh.colors = new Color[] { red, red, red, red, green, green, green, green };
            mesh.triangles = new int[] { 0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6 };

            Shader shader = Shader.Find("Scenario/Vertex Colour");
            System.Console.WriteLine("quad shader " + (shader != null ? shader.name : "missing"));
            Material material = new Material(shader);

            GameObject quads = new GameObject("Quads");
            quads.AddComponent<MeshFilter>().mesh = mesh;
            MeshRenderer renderer = quads.AddComponent<MeshRenderer>();
            renderer.material = material;
            System.Console.WriteLine("quad bounds " + renderer.bounds.size.x.ToString("0.00"));
        }
    }
}
