using ArdynEngine;

namespace Scenarios
{
    // A white quad facing the camera, drawn with the built-in lit shader: the
    // scene's lamp is what colours it.
    public class LitQuad : MonoBehaviour
    {
        // A white material of the content, drawn with the lit shader.
        public Material litMaterial;

        void Start()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] {
                new Vector3(-0.8f, -0.8f, 0), new Vector3(0.8f, -0.8f, 0),
                new Vector3(0.8f, 0.8f, 0), new Vector3(-0.8f, 0.8f, 0),
            };
            Vector3 towardsCamera = new Vector3(0, 0, -1);
            mesh.normals = new Vector3[] { towardsCamera, towardsCamera, towardsCamera, towardsCamera };
            mesh.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
            Shader shader = Shader.Find("Diffuse");
            System.Console.WriteLine("lit shader " + (shader != null ? shader.name : "missing"));
            gameObject.AddComponent<MeshFilter>().mesh = mesh;
            gameObject.AddComponent<MeshRenderer>().material = litMaterial;
        }
    }
}
