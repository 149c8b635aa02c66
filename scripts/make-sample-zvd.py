#!/usr/bin/env python3
"""Writes a small NUBO document (.zvd) with sample entries: a few label files, addresses and names.

Used to give the emulated printer some memory to show, and for the screenshots.
usage: make-sample-zvd.py OUTPUT.zvd
"""
import struct
import sys

FILE_SLOTS, ADDRESS_SLOTS, GLYPH_SLOTS, NAME_SLOTS = 100, 100, 20, 40


def sjis(text):
    return text.encode("cp932")


def file_entry(title):
    # Head, the title, an empty group name, the end mark.
    return bytes([0x01, 0x01]) + sjis(title) + b"\0\0" + b"\0\0" + b"\r\n"


def field_entry(kind_code, fields):
    # Head with an empty title and group name, then one field record per field, then the end mark.
    out = bytearray([kind_code, 0x01, 0, 0, 0, 0])
    for i, field in enumerate(fields):
        out += bytes([0x30, 0x00, 0x80, 0x01, i, 0x00, 0x00, 0x00]) + sjis(field) + b"\0\0"
    out += b"\r\n"
    return bytes(out)


GLYPH_SIZES = [16, 24, 30, 32, 36, 40, 48]
HEART = [
    "................",
    "..####....####..",
    ".######..######.",
    "################",
    "################",
    "################",
    "################",
    ".##############.",
    "..############..",
    "...##########...",
    "....########....",
    ".....######.....",
    "......####......",
    ".......##.......",
    "................",
    "................",
]


def glyph_block(n, pattern):
    # The glyph is kept turned a quarter turn: stored row r is column r read from the bottom up.
    row_bytes = (n + 7) // 8
    data = bytearray()
    for r in range(n):
        row = bytearray(row_bytes)
        for k in range(n):
            x, y = r, n - 1 - k
            if pattern[y * 16 // n][x * 16 // n] == "#":
                row[k // 8] |= 0x80 >> (k % 8)
        data += row
    header = bytes([0, 0, 0x00, 0x01, n, 0x01, 0x01, n, 0x02, 0x02]) + len(data).to_bytes(2, "big") + b"\0\0"
    return header + bytes(data) + b"\0\0"


def glyph_entry(reading, pattern):
    blocks = b"".join(glyph_block(n, pattern) for n in GLYPH_SIZES)
    return bytes([0x10, 0x01]) + sjis(reading) + b"\0\0\0\0" + blocks + b"\r\n"


FILES = {0: "商品ラベル", 1: "会議室のご案内", 2: "書類ファイル背表紙", 4: "発送用ラベル", 99: "保管庫"}
ADDRESSES = {
    0: ["１００－０００１", "東京都千代田区千代田１－１", "", "ゼンコール株式会社", "営業部", "山田　太郎", ""],
    1: ["５３０－０００１", "大阪府大阪市北区梅田２－２", "梅田ビル５階", "", "", "佐藤　花子", ""],
    2: ["４６０－０００８", "愛知県名古屋市中区栄３－３", "", "栄商事", "総務課", "鈴木　一郎", ""],
    5: ["８１２－００１１", "福岡県福岡市博多区博多駅前４－４", "", "", "", "高橋　直子", ""],
}
NAMES = {
    0: ["山田", "太郎", "ヤマダ", "タロウ"],
    1: ["佐藤", "花子", "サトウ", "ハナコ"],
    3: ["鈴木", "一郎", "スズキ", "イチロウ"],
}


def write_document(path, tables):
    """Writes a document; tables lists (slot count, {slot index: payload}) in the file's table order:
    files, addresses, glyphs, names."""
    flags = 0x0F  # every table is written
    directory = bytearray()
    payloads = bytearray()
    count = 0
    for slots, entries in tables:
        for slot in range(slots):
            data = entries.get(slot)
            if data is None:
                directory += struct.pack("<HHII", 0, 0, 0, 0)
            else:
                directory += struct.pack("<HHII", 1, 0, len(data), len(payloads))
                payloads += data
            count += 1
    header = b"ORBEL PRO V3".ljust(16, b"\0") + struct.pack("<III", 0, flags, count)
    with open(path, "wb") as out:
        out.write(header + directory + payloads)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_document(sys.argv[1], [
        (FILE_SLOTS, {slot: file_entry(t) for slot, t in FILES.items()}),
        (ADDRESS_SLOTS, {slot: field_entry(0x02, f) for slot, f in ADDRESSES.items()}),
        (GLYPH_SLOTS, {0: glyph_entry("はーと", HEART)}),
        (NAME_SLOTS, {slot: field_entry(0x03, f) for slot, f in NAMES.items()}),
    ])


if __name__ == "__main__":
    main()
