"""Reads and writes plain 8-bit RGB/RGBA PNG files and lays pictures out on a
sheet, with the standard library only (zlib)."""
import struct
import zlib


def read_png(path):
    """Returns (width, height, rows of RGB bytes)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, width, height, channels = 8, b"", 0, 0, 3
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        previous = line
        if channels == 4:
            line = bytearray(b for j in range(width) for b in line[j * 4:j * 4 + 3])
        rows.append(line)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def sheet(paths, columns, gap=8, background=(34, 34, 34)):
    """Pictures of equal size in a grid; returns (width, height, rows)."""
    pictures = [read_png(p) for p in paths]
    w, h = pictures[0][0], pictures[0][1]
    count_rows = (len(pictures) + columns - 1) // columns
    width, height = columns * (w + gap) + gap, count_rows * (h + gap) + gap
    rows = [bytearray(bytes(background) * width) for _ in range(height)]
    for n, (pw, ph, prow) in enumerate(pictures):
        x0, y0 = gap + (n % columns) * (w + gap), gap + (n // columns) * (h + gap)
        for y in range(min(ph, h)):
            rows[y0 + y][x0 * 3:(x0 + min(pw, w)) * 3] = prow[y][:min(pw, w) * 3]
    return width, height, rows
