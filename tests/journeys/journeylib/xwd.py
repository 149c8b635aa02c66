"""Turns the X server's screen file (XWD, as Xvfb -fbdir keeps it) into a PNG file."""
import struct
import zlib

_HEADER_FIELDS = 25


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _channel(pixel, mask):
    shift = (mask & -mask).bit_length() - 1
    return (pixel & mask) >> shift


def write_png(path, width, height, pixel):
    """Writes an RGB PNG file; pixel(x, y) gives (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows += bytes(pixel(x, y))
    png = b"\x89PNG\r\n\x1a\n"
    png += _png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += _png_chunk(b"IDAT", zlib.compress(bytes(rows), 6))
    png += _png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def convert_to_png(xwd_path, png_path):
    with open(xwd_path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">%dI" % _HEADER_FIELDS, data[:_HEADER_FIELDS * 4])
    header_size, _version, _format, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bits_per_pixel != 32:
        raise ValueError("only 32-bit screens are supported, not %d" % bits_per_pixel)
    offset = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"
    lines = [struct.unpack(order + "%dI" % width,
                           data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * 4])
             for y in range(height)]

    def pixel(x, y):
        p = lines[y][x]
        return _channel(p, red_mask), _channel(p, green_mask), _channel(p, blue_mask)
    write_png(png_path, width, height, pixel)
