using System;
using ArdynEngine;

namespace Scenarios
{
    // Builds a 4 x 4 quad panel in front of its camera with a mesh collider
    // made from C#, then casts the camera's ray through the screen centre.
    public class CameraRayProbe : MonoBehaviour
    {
        int frames;

        void Start()
        {
            GameObject panel = new GameObject("Panel");
            panel.transform.position = new Vector3(20, 0, 0);
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-2, -2, 0), new Vector3(2, -2, 0), new Vector3(2, 2, 0),
                                            new Vector3(-2, 2, 0) };
            // Facing the camera (towards -Z).
            mesh.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
            MeshCollider collider = panel.AddComponent<MeshCollider>();
            collider.sharedMesh = mesh;
        }

        void Update()
        {
            if (++frames != 2)
                return;
            Camera eye = GetComponent<Camera>();
            Ray ray = eye.ScreenPointToRay(new Vector3(Screen.width * 0.5f, Screen.height * 0.5f, 0));
            RaycastHit hit;
            if (Physics.Raycast(ray, out hit, 100, -5))
                Console.WriteLine("camera ray " + hit.collider.gameObject.name + " " + hit.collider.GetType().Name +
                                  " distance " + Math.Round(hit.distance, 2));
            else
                Console.WriteLine("camera ray none");
        }
    }
}
