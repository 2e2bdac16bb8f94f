#!/usr/bin/python3
# Writes the tiny PNG fixtures of the skin tests: solid colours whose values tell which
# picture (and which part of it) was drawn.
import os, struct, zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

def png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)

def solid(rgb):
    return lambda x, y: (*rgb, 255)

EDGE = (255, 0, 255)  # last column and row of the button pictures
def button_state(rgb):
    return lambda x, y: (*EDGE, 255) if x == 25 or y == 33 else (*rgb, 255)

os.makedirs(HERE, exist_ok=True)
png("btn_normal.png", 26, 34, button_state((255, 0, 0)))
png("btn_hover.png", 26, 34, button_state((0, 255, 0)))
png("btn_pressed.png", 26, 34, button_state((0, 0, 255)))
png("btn_disabled.png", 26, 34, button_state((128, 128, 128)))
png("clear.png", 26, 34, lambda x, y: (0, 0, 0, 0))
png("img_normal.png", 40, 20, solid((200, 0, 0)))
png("img_hover.png", 40, 20, solid((0, 200, 0)))
png("img_pressed.png", 40, 20, solid((0, 0, 200)))
png("img_disabled.png", 40, 20, solid((100, 100, 100)))
FRAMES = [(250, 10, 10), (10, 250, 10), (10, 10, 250), (90, 90, 90)]
png("strip.png", 1000, 10, lambda x, y: (*FRAMES[x // 250], 255))
CELLS = [(255, 0, 0), (0, 160, 0), (0, 0, 255)]
png("check.png", 48, 16, lambda x, y: (*CELLS[x // 16], 255))
# Background: orange square (10,10)-(20,20) on purple.
png("bk.png", 40, 40, lambda x, y: (255, 128, 0, 255) if 10 <= x < 20 and 10 <= y < 20 else (128, 0, 128, 255))
# Image button with a translucent edge: a 4-pixel blue ring at alpha 96 around opaque red,
# and its four corners at alpha 200.
def edge_pixel(x, y):
    if (x < 4 or x >= 36) and (y < 4 or y >= 16):
        return (0, 0, 255, 200)
    if x < 4 or x >= 36 or y < 4 or y >= 16:
        return (0, 0, 255, 96)
    return (200, 0, 0, 255)
png("img_edge.png", 40, 20, edge_pixel)
