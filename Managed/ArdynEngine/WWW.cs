using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace ArdynEngine
{
    // An HTTP download. The request starts in the constructor; the object holds
    // one reference to the native request until it is disposed or finalised.
    public sealed class WWW : IDisposable
    {
        // Key under which the response's status line is kept.
        internal const string kStatusKey = "STATUS";

        internal IntPtr m_Ptr;

        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        public WWW(string url, byte[] postData, Dictionary<string, string> headers)
        {
            InitWWW(url, postData, FlattenHeaders(headers));
        }

        ~WWW()
        {
            DestroyWWW(false);
        }

        // Cancels a request that is still running.
        public void Dispose()
        {
            DestroyWWW(true);
        }

        // Each key followed by its value, in the dictionary's order.
        internal static string[] FlattenHeaders(Dictionary<string, string> headers)
        {
            if (headers == null)
                return null;
            string[] flattened = new string[headers.Count * 2];
            int i = 0;
            foreach (KeyValuePair<string, string> header in headers)
            {
                flattened[i++] = header.Key;
                flattened[i++] = header.Value;
            }
            return flattened;
        }

        // Names are upper-cased, so a repeated name in another letter case
        // keeps the later value.
        internal static Dictionary<string, string> ParseResponseHeaders(string text)
        {
            if (text == null)
                throw new ArgumentException("ParseResponseHeaders called with null text");
            Dictionary<string, string> headers = new Dictionary<string, string>();
            StringReader reader = new StringReader(text);
            bool first = true;
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                if (first)
                {
                    first = false;
                    if (line.StartsWith("HTTP", StringComparison.Ordinal))
                    {
                        headers[kStatusKey] = line;
                        continue;
                    }
                }
                int separator = line.IndexOf(": ", StringComparison.Ordinal);
                if (separator == -1)
                    continue;
                headers[line.Substring(0, separator).ToUpper()] = line.Substring(separator + 2);
            }
            return headers;
        }

        public Dictionary<string, string> responseHeaders
        {
            get
            {
                if (!isDone)
                    throw new ArdynException("WWW is not finished downloading yet");
                return ParseResponseHeaders(responseHeadersString);
            }
        }

        public string text
        {
            get
            {
                if (!isDone)
                    throw new ArdynException("WWW is not ready downloading yet");
                byte[] data = bytes;
                return ChooseTextEncoding().GetString(data, 0, data.Length);
            }
        }

        Encoding ChooseTextEncoding()
        {
            return EncodingOfHeaders(responseHeaders);
        }

        // The charset of the content type; UTF-8 without one, or when the
        // class library does not know the name.
        internal static Encoding EncodingOfHeaders(Dictionary<string, string> headers)
        {
            string contentType;
            if (!headers.TryGetValue("CONTENT-TYPE", out contentType))
                return Encoding.UTF8;
            int charset = contentType.IndexOf("charset", StringComparison.OrdinalIgnoreCase);
            if (charset == -1)
                return Encoding.UTF8;
            int equals = contentType.IndexOf('=', charset);
            if (equals == -1)
                return Encoding.UTF8;
            // Cut at a following parameter first: a quoted name followed by
            // one would otherwise keep its closing quote.
            string name = contentType.Substring(equals + 1);
            int semicolon = name.IndexOf(';');
            if (semicolon != -1)
                name = name.Substring(0, semicolon);
            name = name.Trim().Trim('\'', '"').Trim();
            try
            {
                return Encoding.GetEncoding(name);
            }
            catch (ArgumentException)
            {
                Debug.Log("Unsupported encoding: '" + name + "'");
                return Encoding.UTF8;
            }
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern string error
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A new texture each time it is read: the downloaded PNG or JPEG
        // image once the request is done, a placeholder image before that.
        public Texture2D texture
        {
            get { return GetTexture(false); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Texture2D GetTexture(bool markNonReadable);

        extern string responseHeadersString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWWW(string url, byte[] postData, string[] headers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyWWW(bool cancel);
    }
}
