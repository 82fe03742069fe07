using System;
using System.Collections.Generic;

namespace Scenarios
{
    // PNG bytes of an RGBA image whose rows are already filtered (each row
    // starts with its filter byte, 0), for scripts that hand a texture
    // pixels they made: zlib's stored blocks need no compressor.
    public static class PngBytes
    {
        public static byte[] Encode(int width, int height, byte[] rows)
        {
            List<byte> png = new List<byte>(new byte[] { 137, 80, 78, 71, 13, 10, 26, 10 });
            List<byte> header = new List<byte>();
            Word(header, (uint)width);
            Word(header, (uint)height);
            header.AddRange(new byte[] { 8, 6, 0, 0, 0 });
            Chunk(png, "IHDR", header);
            List<byte> z = new List<byte>(new byte[] { 0x78, 0x01 });
            for (int at = 0; at < rows.Length || at == 0; at += 65535)
            {
                int length = Math.Min(65535, rows.Length - at);
                z.Add((byte)(at + length >= rows.Length ? 1 : 0));
                z.Add((byte)length);
                z.Add((byte)(length >> 8));
                z.Add((byte)~length);
                z.Add((byte)(~length >> 8));
                for (int i = 0; i < length; ++i)
                    z.Add(rows[at + i]);
            }
            uint a = 1, b = 0;
            foreach (byte value in rows)
            {
                a = (a + value) % 65521;
                b = (b + a) % 65521;
            }
            Word(z, (b << 16) | a);
            Chunk(png, "IDAT", z);
            Chunk(png, "IEND", new List<byte>());
            return png.ToArray();
        }

        static void Word(List<byte> bytes, uint value)
        {
            bytes.Add((byte)(value >> 24));
            bytes.Add((byte)(value >> 16));
            bytes.Add((byte)(value >> 8));
            bytes.Add((byte)value);
        }

        static void Chunk(List<byte> png, string type, List<byte> data)
        {
            List<byte> body = new List<byte>();
            foreach (char c in type)
                body.Add((byte)c);
            body.AddRange(data);
            Word(png, (uint)data.Count);
            png.AddRange(body);
            uint crc = 0xffffffff;
            foreach (byte value in body)
            {
                crc ^= value;
                for (int k = 0; k < 8; ++k)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
            }
            Word(png, ~crc);
        }
    }
}
