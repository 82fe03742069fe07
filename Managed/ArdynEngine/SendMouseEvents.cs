namespace ArdynEngine
{
// An object under the mouse and the camera it was found through.
struct MouseTarget
{
    public GameObject target;
    public Camera camera;

    public MouseTarget(GameObject target, Camera camera)
    {
        this.target = target;
        this.camera = camera;
    }

    // Engine comparisons throughout, so a destroyed object counts as none.
    public static bool IsSet(MouseTarget target)
    {
        return target.target != null && target.camera != null;
    }

    public static bool Same(MouseTarget a, MouseTarget b)
    {
        return a.target == b.target && a.camera == b.camera;
    }

    public void Send(string message)
    {
        target.SendMessage(message, null, 1);
    }
}

// Sends the OnMouse messages of a frame to the objects under the mouse: slot
// 0 is the object found among the GUI elements, slot 1 the one found by ray
// casts through the cameras.
class SendMouseEvents
{
    const int kGUISlot = 0;
    const int kRaySlot = 1;
    // Layer 2 ignores ray casts.
    const int kIgnoreRaycastLayerBit = 4;

    static MouseTarget[] s_LastTargets;
    static MouseTarget[] s_PressedTargets;
    static RaycastHit2D[] s_Hits2D;
    static MouseTarget[] s_CurrentTargets;
    static Camera[] s_Cameras;

    static SendMouseEvents()
    {
        s_LastTargets = new MouseTarget[2];
        s_PressedTargets = new MouseTarget[2];
        s_Hits2D = new RaycastHit2D[1];
        s_CurrentTargets = new MouseTarget[2];
    }

    static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
    {
        Vector3 mouse = Input.mousePosition;
        int count = Camera.allCamerasCount;
        if (s_Cameras == null || s_Cameras.Length != count)
            s_Cameras = new Camera[count];
        Camera.GetAllCameras(s_Cameras);

        // A slot keeps what it held unless a camera finds something else:
        // while the GUI has the mouse, last frame's targets are sent again.
        if (mouseUsed == 0)
        {
            for (int i = 0; i < s_Cameras.Length; ++i)
                HitTest(s_Cameras[i], mouse, skipRTCameras != 0);
        }
        for (int slot = 0; slot < 2; ++slot)
            DispatchForSlot(slot, s_CurrentTargets[slot]);
    }

    // Later cameras of the list overwrite what earlier ones found.
    static void HitTest(Camera camera, Vector3 mouse, bool skipRTCameras)
    {
        if (camera == null)
            return;
        if (skipRTCameras && camera.targetTexture != null)
            return;
        if (!camera.pixelRect.Contains(mouse))
            return;

        GUILayer layer = camera.GetComponent<GUILayer>();
        if (layer != null)
        {
            GUIElement element = layer.HitTest(mouse);
            s_CurrentTargets[kGUISlot] = element != null ? new MouseTarget(element.gameObject, camera)
                                                         : new MouseTarget(null, null);
        }

        if (camera.eventMask == 0)
            return;
        int mask = camera.cullingMask & camera.eventMask & ~kIgnoreRaycastLayerBit;
        float distance = camera.farClipPlane;
        if (distance > 0.0f)
        {
            Ray ray = camera.ScreenPointToRay(mouse);
            RaycastHit hit;
            if (Physics.Raycast(ray, out hit, distance, mask))
            {
                // A compound body's child colliders report to the body's object.
                Rigidbody body = hit.rigidbody;
                GameObject found = body != null ? body.gameObject
                                 : hit.collider != null ? hit.collider.gameObject : null;
                s_CurrentTargets[kRaySlot] = new MouseTarget(found, camera);
                return;
            }
            if (Physics2D.GetRayIntersectionNonAlloc(ray, s_Hits2D, distance, mask) == 1)
            {
                RaycastHit2D hit2D = s_Hits2D[0];
                Rigidbody2D body = hit2D.rigidbody;
                GameObject found = body != null ? body.gameObject
                                 : hit2D.collider != null ? hit2D.collider.gameObject : null;
                s_CurrentTargets[kRaySlot] = new MouseTarget(found, camera);
                return;
            }
        }
        // A camera that paints its whole rectangle hides what lies behind it.
        if (camera.clearFlags == CameraClearFlags.Skybox || camera.clearFlags == CameraClearFlags.SolidColor)
            s_CurrentTargets[kRaySlot] = new MouseTarget(null, null);
    }

    static void DispatchForSlot(int slot, MouseTarget target)
    {
        MouseTarget pressed = s_PressedTargets[slot];
        if (Input.GetMouseButtonDown(0))
        {
            if (MouseTarget.IsSet(target))
            {
                s_PressedTargets[slot] = target;
                target.Send("OnMouseDown");
            }
        }
        else if (!Input.GetMouseButton(0))
        {
            if (MouseTarget.IsSet(pressed))
            {
                if (MouseTarget.Same(target, pressed))
                    pressed.Send("OnMouseUpAsButton");
                pressed.Send("OnMouseUp");
                s_PressedTargets[slot] = new MouseTarget(null, null);
            }
        }
        else if (MouseTarget.IsSet(pressed))
        {
            pressed.Send("OnMouseDrag");
        }

        MouseTarget last = s_LastTargets[slot];
        if (MouseTarget.Same(target, last))
        {
            if (MouseTarget.IsSet(target))
                target.Send("OnMouseOver");
        }
        else
        {
            if (MouseTarget.IsSet(last))
                last.Send("OnMouseExit");
            if (MouseTarget.IsSet(target))
            {
                target.Send("OnMouseEnter");
                target.Send("OnMouseOver");
            }
        }
        s_LastTargets[slot] = target;
    }
}
}
