using System;
using System.Collections.Generic;
using System.Reflection;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // A text field's typed input, as the UI manager's per-frame event calls
    // it: the native test sets the engine input manager's input string, then
    // runs Type.
    static class UITextInputCases
    {
        static Scene scene;
        static lumoUITextInput field;
        static readonly List<string> heard = new List<string>();

        public class TextReceiver : MonoBehaviour
        {
            void OnText(lumoUITextInput sender) { heard.Add("message " + sender.Text); }
        }

        static lumoTextMesh Label(lumoFontData font, string name, Transform parent)
        {
            lumoTextMesh label = TextKit.TextMesh(scene, font);
            label.name = name;
            label.transform.parent = parent;
            label.maxChars = 40;
            return label;
        }

        // A field 30 characters long and wide enough for all of them.
        public static void SetUp()
        {
            TearDown();
            scene = new Scene();
            lumoFontData font = TextKit.Font(scene, 128);
            GameObject target = scene.Make("Text Target");
            target.AddComponent<TextReceiver>();
            GameObject holder = scene.Make("Field");
            holder.SetActive(false);
            lumoUIItem item = holder.AddComponent<lumoUIItem>();
            item.messageTarget = target;
            field = holder.AddComponent<lumoUITextInput>();
            field.selectionItem = item;
            field.inputLabel = Label(font, "Label", holder.transform);
            field.placeholderLabel = Label(font, "Placeholder", holder.transform);
            field.cursor = scene.Make("Cursor");
            field.textChangedMessage = "OnText";
            field.fieldLength = 100f;
            field.TextChanged += (sender) => heard.Add("changed " + sender.Text);
            holder.SetActive(true);
            heard.Clear();
        }

        public static void Type()
        {
            MethodInfo typed = typeof(lumoUITextInput).GetMethod("TypedInput", BindingFlags.Instance | BindingFlags.NonPublic);
            typed.Invoke(field, null);
        }

        public static string Text() { return field.Text; }

        public static string Heard()
        {
            string text = string.Join("|", heard.ToArray());
            heard.Clear();
            return text;
        }

        public static void TearDown()
        {
            if (scene != null)
                scene.Dispose();
            scene = null;
            field = null;
        }
    }
}
