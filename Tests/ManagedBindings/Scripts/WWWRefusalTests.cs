using ArdynEngine;

namespace BindingTests
{
    // A request refused before it starts; the native test counts its log lines.
    static class WWWRefusalTests
    {
        public static void ARefusedURLIsDoneWithItsError()
        {
            WWW www = new WWW("ftp://example.test/file");
            Check.True(www.isDone, "the refused request is done at once");
            Check.Equal("WWW: only http and https URLs are requested, not 'ftp://example.test/file'", www.error, "error");
            Check.Equal(0, www.bytes.Length, "bytes");
            Check.Equal("", www.text, "text");
            Check.Equal(0, www.responseHeaders.Count, "headers");
            www.Dispose();
        }
    }
}
