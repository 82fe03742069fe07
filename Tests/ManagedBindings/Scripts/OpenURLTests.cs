using ArdynEngine;

namespace BindingTests
{
    // Links opened from scripts; the native test checks what reached the opener.
    static class OpenURLTests
    {
        public static void OpenAWebLinkAndAFile()
        {
            Application.OpenURL("file:///etc/passwd");
            Application.OpenURL("https://example.test/?q=$(id);x=`id`");
        }
    }
}
