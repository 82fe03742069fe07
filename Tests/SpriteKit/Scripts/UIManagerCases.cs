using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The UI manager and UI cameras without input: the singleton, the camera
    // checks and the queries that read the manager's slots.
    static class UIManagerCases
    {
        static lumoUIManager First()
        {
            lumoUIManager manager = lumoUIManager.Instance;
            Check.True(manager != null, "the instance accessor makes a manager");
            Check.True(lumoUIManager.Instance == manager && lumoUIManager.ExistingInstance == manager, "the same one after");
            Check.Equal(lumoUIManager.ObjectName, manager.name, "its object's name");
            return manager;
        }

        // The second manager hands its setup camera over by equipping it and
        // takes itself away; the first stays the instance.
        public static void ASecondManagerEquipsItsSetupCameraAndLeaves()
        {
            using (Scene scene = new Scene())
            {
                lumoUIManager first = First();
                GameObject cameraHolder = scene.Make("Setup Camera");
                Camera camera = cameraHolder.AddComponent<Camera>();
                GameObject second = scene.Make("Second");
                second.SetActive(false);
                lumoUIManager duplicate = second.AddComponent<lumoUIManager>();
                duplicate.setupCamera = camera;
                duplicate.setupCameraLayers = 1 << 8;
                second.SetActive(true);
                Check.True(lumoUIManager.Instance == first, "the first manager stays the instance");
                lumoUICamera equipped = cameraHolder.GetComponent<lumoUICamera>();
                Check.True(equipped != null, "the setup camera was equipped");
                Check.Equal(1 << 8, (int)equipped.raycastLayers, "with the duplicate's layers");
                Check.True(duplicate.setupCamera == null, "and the setup camera cleared");
            }
        }

        public static void AUICameraWithoutACameraSwitchesItselfOff()
        {
            using (Scene scene = new Scene())
            {
                lumoUICamera orphan = scene.Make("No Camera").AddComponent<lumoUICamera>();
                Check.True(!orphan.enabled, "switched off");
                Check.True(orphan.HostCamera == null, "no host camera");
                Check.Equal(0, (int)orphan.EffectiveLayers, "no layers without a camera");
            }
        }

        // Slot 4 of 5 whatever this frame's record count: callers rely on it.
        public static void CurrentPressItemInTheMultiTouchModeIsTheLastSlot()
        {
            using (Scene scene = new Scene())
            {
                lumoUIManager manager = First();
                lumoUIItem item = scene.Make("Item").AddComponent<lumoUIItem>();
                Check.Equal(lumoUIManager.MaxTouchRecords, manager.TouchHitSlots.Length, "five slots");
                manager.MultiTouchMode = true;
                Check.True(manager.CurrentPressItem == null, "none in slot 4");
                manager.TouchHitSlots[4] = item;
                Check.True(manager.CurrentPressItem == item, "slot 4");
                manager.TouchHitSlots[4] = null;
                manager.MultiTouchMode = false;
                Check.True(manager.CurrentPressItem == null, "the single-touch mode answers its own press");
            }
        }

        // A child's press through an accepting parent ends unclicked; the
        // parent stays pressed.
        public static void CancellingChildPressesKeepsTheParentPressed()
        {
            using (Scene scene = new Scene())
            {
                lumoUIManager manager = First();
                GameObject parentHolder = scene.Make("Parent");
                lumoUIItem parent = parentHolder.AddComponent<lumoUIItem>();
                parent.acceptChildPresses = true;
                GameObject childHolder = scene.Make("Child");
                childHolder.transform.parent = parentHolder.transform;
                lumoUIItem child = childHolder.AddComponent<lumoUIItem>();
                child.RefreshParent();
                int clicks = 0;
                child.Clicked += () => ++clicks;
                child.Press(new lumoUITouch());
                manager.MultiTouchMode = true;
                manager.TouchHitSlots[0] = child;
                manager.CancelChildPresses(parent);
                Check.True(!child.IsPressed, "the child's press ended");
                Check.True(parent.IsPressed, "the parent stays pressed");
                child.Release();
                Check.Equal(0, clicks, "no click for the child");
                manager.TouchHitSlots[0] = null;
                manager.MultiTouchMode = false;
            }
        }

        // A manager made while none is the instance checks its object.
        public static void AManagerWithChildrenIsReported()
        {
            using (Scene scene = new Scene())
            {
                lumoUIManager old = lumoUIManager.ExistingInstance;
                if (old != null)
                    Object.DestroyImmediate(old.gameObject);
                GameObject holder = scene.Make("Manager With A Child");
                holder.SetActive(false);
                scene.Make("Child").transform.parent = holder.transform;
                lumoUIManager manager = holder.AddComponent<lumoUIManager>();
                holder.SetActive(true);
                Check.True(lumoUIManager.ExistingInstance == manager, "it is the instance");
            }
            Check.True(lumoUIManager.ExistingInstance == null, "a destroyed instance counts as none");
        }
    }
}
