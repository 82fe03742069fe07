using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Text;
using ArdynEngine;

namespace BindingTests
{
    public static class HelperTests
    {
        const BindingFlags kStatics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;

        static object CallStatic(Type type, string name, params object[] arguments)
        {
            try
            {
                return type.GetMethod(name, kStatics).Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static Dictionary<string, string> Parse(string text)
        {
            return (Dictionary<string, string>)CallStatic(typeof(WWW), "ParseResponseHeaders", text);
        }

        static Encoding EncodingOf(string contentType)
        {
            Dictionary<string, string> headers = new Dictionary<string, string>();
            if (contentType != null)
                headers["CONTENT-TYPE"] = contentType;
            return (Encoding)CallStatic(typeof(WWW), "EncodingOfHeaders", headers);
        }

        public static void ResponseHeadersAreUpperCasedAndTheLaterRepeatWins()
        {
            Dictionary<string, string> headers = Parse("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Thing: one\nx-thing: two\rno separator here\r\nEmpty: \r\n");
            Check.Equal("HTTP/1.1 200 OK", headers["STATUS"], "status line");
            Check.Equal("text/plain", headers["CONTENT-TYPE"], "content type");
            Check.Equal("two", headers["X-THING"], "the later of two names differing in case");
            Check.Equal("", headers["EMPTY"], "an empty value");
            Check.Equal(4, headers.Count, "entries");
            Dictionary<string, string> noStatus = Parse("Server: test\r\n");
            Check.Equal("test", noStatus["SERVER"], "a first line that is a header");
            Check.Throws<ArgumentException>(() => Parse(null), "null text");
            Check.Equal(0, Parse("").Count, "empty text");
        }

        public static void CharsetIsChosenFromTheContentType()
        {
            string[,] cases =
            {
                { "text/html; charset=\"utf-16\"; format=flowed", "utf-16" },
                { "text/html; charset=UTF-16BE", "utf-16BE" },
                { "text/plain; CHARSET = 'iso-8859-1' ", "iso-8859-1" },
                { "text/plain;charset=us-ascii;x=y", "us-ascii" },
                { "text/plain", "utf-8" },
                { "text/plain; charset", "utf-8" },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
                Check.Equal(Encoding.GetEncoding(cases[i, 1]), EncodingOf(cases[i, 0]), cases[i, 0]);
            Check.Equal(Encoding.UTF8, EncodingOf(null), "no content type");
            Check.Equal(Encoding.UTF8, EncodingOf("text/plain; charset=no-such-encoding"), "an unknown charset falls back");
        }

        public static void FlattenedHeadersKeepTheDictionaryOrder()
        {
            Check.True(CallStatic(typeof(WWW), "FlattenHeaders", new object[] { null }) == null, "null dictionary");
            string[] empty = (string[])CallStatic(typeof(WWW), "FlattenHeaders", new Dictionary<string, string>());
            Check.Equal(0, empty.Length, "empty dictionary");
            Dictionary<string, string> headers = new Dictionary<string, string>();
            headers["B"] = "2";
            headers["A"] = "1";
            Check.Equal("B,2,A,1", string.Join(",", (string[])CallStatic(typeof(WWW), "FlattenHeaders", headers)), "pairs");
        }

        public static void EngineListGrowsByDoublingFromAnyCapacity()
        {
            // start capacity, needed size, capacity afterwards
            int[,] growth = { { 4, 9, 16 }, { 4, 4, 4 }, { 4, 3, 4 }, { 0, 1, 1 }, { 0, 5, 8 }, { 1, 2, 2 }, { 3, 7, 12 }, { 8, 8, 8 } };
            for (int i = 0; i < growth.GetLength(0); i++)
            {
                EngineList<int> list = new EngineList<int>(growth[i, 0]);
                list.Resize(growth[i, 1], false);
                Check.Equal(growth[i, 2], list.GetBuffer().Length, "capacity " + growth[i, 0] + " grown to " + growth[i, 1]);
                Check.Equal(growth[i, 1], list.Count, "count");
            }
            EngineList<int> kept = new EngineList<int>(2);
            kept.Resize(2, false);
            kept[0] = 7;
            kept[1] = 8;
            kept.Reserve(3, true);
            Check.Equal(7, kept[0], "contents kept");
            kept.ResizeDiscard(5);
            Check.Equal(0, kept[0], "contents discarded when growing without keeping");
        }

        public static void EngineListBoundsSearchAndEnumeration()
        {
            EngineList<int> list = new EngineList<int>(8);
            list.Resize(3, false);
            for (int i = 0; i < 3; i++)
                list[i] = 10 + i;
            list.GetBuffer()[5] = 99;
            Check.Throws<IndexOutOfRangeException>(() => { int x = list[3]; }, "index count with capacity left");
            Check.Throws<IndexOutOfRangeException>(() => { list[-1] = 0; }, "negative index");
            Check.Equal(-1, list.IndexOf(99), "a stale element beyond count");
            Check.Equal(1, list.IndexOf(11), "a live element");
            Check.True(list.Contains(12) && !list.Contains(99), "Contains");
            List<int> seen = new List<int>();
            foreach (int value in list)
                seen.Add(value);
            Check.Equal("10,11,12", string.Join(",", seen), "enumeration");
            Check.Throws<NotSupportedException>(() => list.Add(1), "Add");
            Check.Throws<NotSupportedException>(() => list.Clear(), "Clear");
            Check.True(list.IsReadOnly, "read-only");
            int[] target = new int[2];
            Check.Throws<IndexOutOfRangeException>(() => list.CopyTo(target, 0), "CopyTo past the array");
            Check.Equal(11, target[1], "elements before the failure were copied");
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void ThrowDeep() { throw new InvalidOperationException("deep failure"); }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void CallDeep() { ThrowDeep(); }

        public static void StackTraceOfAnExceptionTwoCallsDeep()
        {
            Exception caught = null;
            try
            {
                CallDeep();
            }
            catch (Exception e)
            {
                caught = e;
            }
            object[] arguments = { caught, null, null };
            CallStatic(typeof(StackTraceUtility), "ExtractStringFromExceptionInternal", arguments);
            Check.Equal("InvalidOperationException: deep failure", (string)arguments[1], "message");
            string processed = (string)CallStatic(typeof(StackTraceUtility), "PostprocessStacktrace", (string)arguments[2], true);
            string[] lines = processed.Split('\n');
            Check.True(lines[0].StartsWith("BindingTests.HelperTests.ThrowDeep () (at ") && lines[0].EndsWith("HelperTests.cs:" + ThrowLine + ")"), "first frame: " + lines[0]);
            Check.True(lines[1].StartsWith("BindingTests.HelperTests.CallDeep () (at ") && lines[1].EndsWith("HelperTests.cs:" + CallLine + ")"), "second frame: " + lines[1]);

            string trace = StackTraceUtility.ExtractStackTrace();
            Check.True(trace.StartsWith("BindingTests.HelperTests:StackTraceOfAnExceptionTwoCallsDeep() (at "), "current trace: " + trace);
            Check.Equal("", (string)CallStatic(typeof(StackTraceUtility), "PostprocessStacktrace", "\n\n  \n", true), "only empty lines");
        }

        const int ThrowLine = 127;
        const int CallLine = 130;

        public static void PostprocessingCutsTheProjectFolderAndTurnsBackslashes()
        {
            CallStatic(typeof(StackTraceUtility), "SetProjectFolder", "/home/dev/project/");
            try
            {
                string raw = "  at Game.Player.Kick (System.Single force) [0x0001c] in /home/dev/project/Assets\\Player.cs:42 \n";
                string processed = (string)CallStatic(typeof(StackTraceUtility), "PostprocessStacktrace", raw, true);
                Check.Equal("Game.Player.Kick (System.Single force) (at Assets/Player.cs:42)\n", processed, "processed line");
            }
            finally
            {
                CallStatic(typeof(StackTraceUtility), "SetProjectFolder", "");
            }
        }
    }
}
