#!/usr/bin/python3
"""Draws the skin pictures (NNN.png, named by resource id) and ../app.ico.

Run with Debian's python3 (needs python3-pil and fonts-wqy-zenhei):
    /usr/bin/python3 res/png/make_pictures.py
The outputs are committed, so the build never runs this script.

Shapes are drawn at SS times the size and reduced, which gives smooth
edges; small text is drawn at its final size, where FreeType's own
anti-aliasing is sharper than a reduced rendering.
"""
import io
import math
import os
import struct

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ICON_PATH = os.path.join(os.path.dirname(HERE), "app.ico")
FONT_PATH = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
SS = 4

# Palette
BAR = (24, 118, 230)          # top bar, title strips, progress panel
BAR_LIGHT = (58, 140, 238)    # hover on the bar
BAR_DARK = (16, 92, 190)      # pressed on the bar
BAR_GLYPH_OFF = (128, 170, 232)
BG = (243, 247, 252)          # main window body
WHITE = (255, 255, 255)
LINE = (224, 230, 238)
TEXT = (51, 56, 64)
TEXT_SOFT = (128, 136, 148)
SUB_ON_BAR = (206, 226, 250)
ACCENT = BAR
ACCENT_HOVER = (52, 138, 242)
ACCENT_PRESSED = (14, 90, 186)
OUTLINE = (196, 205, 218)
TINT = (234, 242, 253)
TINT_HOVER = (220, 234, 252)
TINT_PRESSED = (203, 223, 249)
GREY_FACE = (202, 208, 216)
GREY_TEXT = (172, 178, 188)
GREY_LIGHT = (244, 245, 247)
CLOSE_RED = (232, 17, 35)
CLOSE_RED_DARK = (176, 16, 30)
SHADOW_ALPHA = 84

_fonts = {}


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT_PATH, size, index=0)
    return _fonts[size]


# ---------------------------------------------------------------- helpers

class Layer:
    """A transparent supersampled layer; coordinates are final pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    @staticmethod
    def _box(x0, y0, x1, y1):
        return [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]

    def rect(self, x0, y0, x1, y1, fill, radius=0, outline=None, width=1):
        box = self._box(x0, y0, x1, y1)
        if radius > 0:
            self.d.rounded_rectangle(box, radius=radius * SS, fill=fill,
                                     outline=outline, width=int(width * SS))
        else:
            self.d.rectangle(box, fill=fill, outline=outline,
                             width=int(width * SS))

    def ellipse(self, cx, cy, r, fill):
        self.d.ellipse([(cx - r) * SS, (cy - r) * SS,
                        (cx + r) * SS, (cy + r) * SS], fill=fill)

    def line(self, pts, fill, width):
        pts = [(x * SS, y * SS) for x, y in pts]
        self.d.line(pts, fill=fill, width=int(round(width * SS)))
        for x, y in (pts[0], pts[-1]):          # round caps
            r = width * SS / 2
            self.d.ellipse([x - r, y - r, x + r, y + r], fill=fill)

    def arc(self, cx, cy, r, a0, a1, fill, width):
        """Arc of radius r (middle of the stroke), angles clockwise from 3 o'clock."""
        ro = r + width / 2
        self.d.arc([(cx - ro) * SS, (cy - ro) * SS, (cx + ro) * SS, (cy + ro) * SS],
                   a0, a1, fill=fill, width=int(round(width * SS)))
        for a in (a0, a1):
            t = math.radians(a)
            self.ellipse(cx + r * math.cos(t), cy + r * math.sin(t), width / 2, fill)

    def reduced(self):
        # Reduce with premultiplied alpha so edges do not darken.
        return self.img.convert("RGBa").resize((self.w, self.h), Image.BOX).convert("RGBA")


def over(base, layer):
    """Composites a Layer onto an RGBA or RGB picture in place."""
    small = layer.reduced()
    if base.mode == "RGBA":
        base.alpha_composite(small)
    else:
        base.paste(small, (0, 0), small)


def text_mask(text, size, bold=False):
    """Ink-cropped L mask of a text; bold texts are drawn large and reduced."""
    k = 4 if bold else 1
    f = font(size * k)
    left, top, right, bottom = f.getbbox(text)
    pad = 4 * k
    m = Image.new("L", (right + 2 * pad, bottom + 2 * pad), 0)
    ImageDraw.Draw(m).text((pad, pad), text, font=f, fill=255,
                           stroke_width=(1 if bold else 0), stroke_fill=255)
    if k > 1:
        m = m.resize(((m.width + k - 1) // k, (m.height + k - 1) // k), Image.BOX)
    box = m.getbbox()
    return m.crop(box)


def put_text(img, text, size, colour, x=None, cx=None, cy=0, bold=False, underline=False):
    """Places the text's ink box left at x (or centred on cx), centred on cy."""
    m = text_mask(text, size, bold)
    left = x if x is not None else int(round(cx - m.width / 2))
    top = int(round(cy - m.height / 2))
    solid = Image.new(img.mode, m.size, colour if img.mode == "RGB" else colour + (255,))
    img.paste(solid, (left, top), m)
    if underline:
        ImageDraw.Draw(img).line([(left, top + m.height + 2), (left + m.width - 1, top + m.height + 2)],
                                 fill=colour if img.mode == "RGB" else colour + (255,))
    return left, top, left + m.width, top + m.height


def blend(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vgradient(img, box, top, bottom):
    x0, y0, x1, y1 = box
    d = ImageDraw.Draw(img)
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        d.line([(x0, y), (x1 - 1, y)], fill=blend(top, bottom, t))


def wifi_glyph(layer, cx, cy, unit, colour, arcs=3, halfangle=45):
    """Wi-Fi symbol: a dot at (cx, cy) and arcs above it, unit = arc spacing."""
    stroke = unit * 0.5
    layer.ellipse(cx, cy, stroke * 0.75, colour)
    for i in range(1, arcs + 1):
        layer.arc(cx, cy, unit * i, 270 - halfangle, 270 + halfangle, colour, stroke)


# ---------------------------------------------------------------- frames

def frame_picture(w, h, inner, fill_inner, radius=0, shadow_shift=1.0, band=5.0):
    """Soft shadow around an opaque inner rectangle (x0, y0, x1, y1).

    The shadow is a copy of the inner rectangle moved down a little. A square
    inner part gets a shadow that fills each side's margin (elliptic at the
    corners); a rounded one gets a shadow `band` pixels wide that follows the
    rounding. Alpha falls to 0 at the picture edge, whose outermost ring and
    corners stay fully transparent.
    """
    x0, y0, x1, y1 = inner
    sy0, sy1 = y0 + shadow_shift, y1 + shadow_shift
    left, right = x0 - 0.5, w - x1 - 0.5
    top, bottom = sy0 - 0.5, h - sy1 - 0.5
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = img.load()
    for y in range(1, h - 1):
        cy = y + 0.5
        for x in range(1, w - 1):
            cx = x + 0.5
            if radius > 0:
                qx = max(x0 + radius - cx, 0.0, cx - (x1 - radius))
                qy = max(sy0 + radius - cy, 0.0, cy - (sy1 - radius))
                n = max(0.0, math.hypot(qx, qy) - radius) / (band - 0.5)
            else:
                nx = max((x0 - cx) / left, 0.0, (cx - x1) / right)
                ny = max((sy0 - cy) / top, 0.0, (cy - sy1) / bottom)
                n = math.hypot(nx, ny)
            if n < 1.0:
                a = int(round(SHADOW_ALPHA * (1.0 - n) ** 1.5))
                if a > 0:
                    px[x, y] = (0, 0, 0, a)
    body = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fill_inner(body)
    mask = Layer(w, h)
    mask.rect(x0, y0, x1, y1, (255, 255, 255, 255), radius=radius)
    alpha = mask.reduced().getchannel("A")
    if radius == 0:                       # keep the edge pixels fully opaque
        ImageDraw.Draw(alpha).rectangle([x0, y0, x1 - 1, y1 - 1], fill=255)
    body.putalpha(alpha)
    img.alpha_composite(body)
    return img


def bands_fill(inner, bands):
    """Fills the inner rectangle with horizontal colour bands [(height, colour)], last takes the rest."""
    x0, y0, x1, y1 = inner

    def fill(img):
        d = ImageDraw.Draw(img)
        y = y0
        for height, colour in bands:
            bottom = y1 if height is None else min(y1, y + height)
            d.rectangle([x0, y, x1 - 1, bottom - 1], fill=colour + (255,))
            y = bottom
    return fill


def main_frame():
    inner = (5, 4, 405, 604)
    return frame_picture(410, 611, inner, bands_fill(inner, [(60, BAR), (505, BG), (None, WHITE)]))


def feedback_frame():
    inner = (5, 4, 405, 472)
    return frame_picture(410, 479, inner, bands_fill(inner, [(30, BAR), (None, WHITE)]))


def prompt_frame():
    inner = (5, 3, 325, 143)
    return frame_picture(330, 150, inner, bands_fill(inner, [(30, BAR), (None, WHITE)]))


def progress_frame():
    panel = (8, 6, 224, 122)
    return frame_picture(232, 132, panel, bands_fill(panel, [(None, BAR)]),
                         radius=8, shadow_shift=2.0, band=8.0)


# ---------------------------------------------------------------- main window

def laptop(layer, cx, cy, colour):
    layer.rect(cx - 17, cy - 13, cx + 17, cy + 8, None, radius=2, outline=colour, width=2.5)
    layer.rect(cx - 23, cy + 8, cx + 23, cy + 12, colour, radius=2)


def phone(layer, cx, cy, colour):
    layer.rect(cx - 10, cy - 18, cx + 10, cy + 18, None, radius=3, outline=colour, width=2.5)
    layer.ellipse(cx, cy + 13, 1.6, colour)


def main_background():
    img = Image.new("RGB", (400, 600), BG)
    d = ImageDraw.Draw(img)
    # top bar: name on the left; version area and button corner stay plain
    d.rectangle([0, 0, 399, 59], fill=BAR)
    icon = Layer(400, 600)
    wifi_glyph(icon, 24, 31, 5.2, WHITE + (255,), arcs=3)
    over(img, icon)
    put_text(img, "Wendrick", 18, WHITE, x=42, cy=23, bold=True)
    put_text(img, "一键开启 WiFi 移动热点", 12, SUB_ON_BAR, x=42, cy=45)

    # hero illustration
    art = Layer(400, 600)
    art.ellipse(200, 128, 56, (228, 238, 252, 255))
    art.ellipse(200, 128, 42, (214, 230, 251, 255))
    wifi_glyph(art, 200, 150, 14.5, ACCENT + (255,), arcs=3)
    device = (150, 180, 226, 255)
    laptop(art, 92, 136, device)
    phone(art, 310, 132, device)
    for i, x in enumerate((126, 134, 142)):
        art.ellipse(x, 132, 1.8 - i * 0.2 + 0.4, (170, 196, 236, 255))
    for i, x in enumerate((274, 266, 258)):
        art.ellipse(x, 132, 1.8 - i * 0.2 + 0.4, (170, 196, 236, 255))
    for x, y, r in ((150, 86, 3), (258, 82, 2.2), (262, 176, 2.6), (140, 170, 2)):
        art.ellipse(x, y, r, (196, 216, 246, 255))
    over(img, art)

    # field labels and outlines around the edit rectangles
    fields = Layer(400, 600)
    for top in (207, 260):
        fields.rect(94, top - 6, 329, top + 26, WHITE + (255,), radius=4,
                    outline=OUTLINE + (255,), width=1)
    over(img, fields)
    put_text(img, "热点名称", 14, TEXT, x=22, cy=217)
    put_text(img, "热点密码", 14, TEXT, x=22, cy=270)

    # hint under the create button
    put_text(img, "热点密码至少8位，请妥善保管", 12, TEXT_SOFT, cx=200, cy=370)

    # usage card
    card = Layer(400, 600)
    card.rect(30, 396, 370, 526, WHITE + (255,), radius=6, outline=LINE + (255,), width=1)
    card.rect(46, 410, 49, 424, ACCENT + (255,), radius=1)
    over(img, card)
    put_text(img, "使用说明", 13, TEXT, x=56, cy=417)
    tips = ("1. 输入热点名称和不少于8位的密码",
            "2. 勾选同意协议，点击“一键创建”",
            "3. 其他设备搜索该热点名称即可连接")
    for i, t in enumerate(tips):
        put_text(img, t, 12, TEXT_SOFT, x=56, cy=446 + i * 24)

    # white agreement row
    d.line([(0, 564), (399, 564)], fill=LINE)
    d.rectangle([0, 565, 399, 599], fill=WHITE)
    return img


def bar_button(glyph, state):
    """26 x 34 close or minimise picture on the top bar."""
    fills = {"normal": BAR, "hover": CLOSE_RED if glyph == "close" else BAR_LIGHT,
             "pressed": CLOSE_RED_DARK if glyph == "close" else BAR_DARK, "disabled": BAR}
    img = Image.new("RGB", (26, 34), fills[state])
    colour = (BAR_GLYPH_OFF if state == "disabled" else WHITE) + (255,)
    g = Layer(26, 34)
    if glyph == "close":
        g.line([(8.5, 12.5), (17.5, 21.5)], colour, 1.5)
        g.line([(17.5, 12.5), (8.5, 21.5)], colour, 1.5)
    else:
        g.line([(8.5, 17.5), (17.5, 17.5)], colour, 1.5)
    over(img, g)
    return img


def create_button(state):
    img = Image.new("RGB", (246, 47), BG)
    face = Layer(246, 47)
    shift = 1 if state == "pressed" else 0
    tops = {"normal": ((46, 138, 244), (20, 110, 222)),
            "hover": ((74, 158, 250), (40, 130, 238)),
            "pressed": ((18, 100, 204), (12, 84, 178)),
            "disabled": (GREY_FACE, GREY_FACE)}
    top, bottom = tops[state]
    if state != "disabled" and state != "pressed":
        face.rect(1, 2, 245, 47, (20, 80, 160, 60), radius=8)     # soft lower edge
    face.rect(1, 0, 245, 45, WHITE + (255,), radius=8)
    over(img, face)
    # gradient inside the rounded shape: draw it, then mask with the shape
    grad = Image.new("RGB", (246, 47))
    vgradient(grad, (0, 0, 246, 47), top, bottom)
    mask = Layer(246, 47)
    mask.rect(1, 0, 245, 45, (255, 255, 255, 255), radius=8)
    img.paste(grad, (0, 0), mask.reduced().getchannel("A"))
    caption = (246, 248, 250) if state == "disabled" else WHITE
    put_text(img, "一键创建", 18, caption, cx=123, cy=22 + shift, bold=True)
    return img


def more_tools(state):
    img = Image.new("RGB", (58, 18), BG)
    colours = {"normal": ACCENT, "hover": ACCENT_PRESSED, "pressed": (10, 70, 150), "disabled": GREY_TEXT}
    put_text(img, "更多工具", 13, colours[state], cx=29, cy=8,
             underline=state in ("hover", "pressed"))
    return img


def checkbox_strip():
    strip = Layer(48, 16)
    strip.rect(1, 1, 15, 15, WHITE + (255,), radius=2.5, outline=(142, 152, 168, 255), width=1)
    strip.rect(17, 1, 31, 15, ACCENT + (255,), radius=2.5)
    strip.line([(20.5, 8.2), (23.2, 10.9), (27.6, 5.4)], WHITE + (255,), 1.6)
    strip.rect(33, 1, 47, 15, (236, 238, 242, 255), radius=2.5, outline=(200, 205, 212, 255), width=1)
    return strip.reduced()


# ---------------------------------------------------------------- progress and prompt

def progress_background():
    # Same colour as the panel of the progress frame, opaque everywhere.
    return Image.new("RGBA", (204, 104), BAR + (255,))


def prompt_background():
    img = Image.new("RGB", (320, 140), WHITE)
    ImageDraw.Draw(img).rectangle([0, 0, 319, 29], fill=BAR)
    put_text(img, "提示", 14, WHITE, x=12, cy=15, bold=True)
    return img


def small_close(state, bar=BAR):
    """12 x 12 cross on a title strip."""
    back = {"normal": bar, "hover": BAR_LIGHT, "pressed": BAR_DARK, "disabled": bar}[state]
    img = Image.new("RGB", (12, 12), bar)
    g = Layer(12, 12)
    if back != bar:
        g.rect(0, 0, 12, 12, back + (255,), radius=2)
    colour = (BAR_GLYPH_OFF if state == "disabled" else WHITE) + (255,)
    g.line([(3.5, 3.5), (8.5, 8.5)], colour, 1.4)
    g.line([(8.5, 3.5), (3.5, 8.5)], colour, 1.4)
    over(img, g)
    return img


def face_colours(kind, state):
    """(fill, outline or None, text) of a button face."""
    if state == "disabled":
        if kind == "primary":
            return GREY_FACE, None, (246, 248, 250)
        return GREY_LIGHT, (222, 226, 232), GREY_TEXT
    if kind == "primary":
        fill = {"normal": ACCENT, "hover": ACCENT_HOVER, "pressed": ACCENT_PRESSED}[state]
        return fill, None, WHITE
    if kind == "outline":
        return {"normal": (WHITE, OUTLINE, TEXT),
                "hover": (TINT, ACCENT, ACCENT),
                "pressed": (TINT_HOVER, ACCENT_PRESSED, ACCENT_PRESSED)}[state]
    # tinted: light accent face without outline
    return {"normal": (TINT, None, ACCENT),
            "hover": (TINT_HOVER, None, ACCENT_PRESSED),
            "pressed": (TINT_PRESSED, None, ACCENT_PRESSED)}[state]


def prompt_button(caption, kind, state):
    img = Image.new("RGB", (55, 24), WHITE)
    fill, outline, text = face_colours(kind, state)
    face = Layer(55, 24)
    face.rect(0, 0, 55, 24, fill + (255,), radius=4,
              outline=None if outline is None else outline + (255,), width=1)
    over(img, face)
    put_text(img, caption, 13, text, cx=27.5, cy=12 + (1 if state == "pressed" else 0))
    return img


# ---------------------------------------------------------------- feedback

def feedback_background():
    img = Image.new("RGBA", (400, 468), WHITE + (255,))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 399, 29], fill=BAR + (255,))
    icon = Layer(400, 468)
    wifi_glyph(icon, 19, 20, 3.6, WHITE + (255,), arcs=3)
    over(img, icon)
    put_text(img, "Wendrick", 14, WHITE, x=32, cy=15, bold=True)
    put_text(img, "本工具是否解决了您的问题？", 18, TEXT, cx=200, cy=90, bold=True)
    put_text(img, "您的反馈将帮助我们把工具做得更好", 12, TEXT_SOFT, cx=200, cy=120)
    put_text(img, "感谢您的使用", 12, GREY_TEXT, cx=200, cy=420)
    return img


def feedback_button(caption, kind, state):
    img = Image.new("RGBA", (266, 60), (0, 0, 0, 0))
    fill, outline, text = face_colours(kind, state)
    face = Layer(266, 60)
    face.rect(9, 9, 257, 51, fill + (255,), radius=8,
              outline=None if outline is None else outline + (255,), width=1)
    img.alpha_composite(face.reduced())
    # caption on an opaque copy, then keep the face's alpha
    alpha = img.getchannel("A")
    rgb = Image.new("RGB", img.size, WHITE)
    rgb.paste(img, (0, 0), img)
    put_text(rgb, caption, 16, text, cx=133, cy=30 + (1 if state == "pressed" else 0))
    out = rgb.convert("RGBA")
    out.putalpha(alpha)
    return out


# ---------------------------------------------------------------- icon

def icon_image(size):
    k = size / 32.0
    lay = Layer(size, size)
    lay.rect(1 * k, 1 * k, 31 * k, 31 * k, BAR + (255,), radius=7 * k)
    arcs = 2 if size <= 16 else 3
    unit = (7.0 if arcs == 2 else 5.2) * k
    wifi_glyph(lay, 16 * k, 24 * k, unit, WHITE + (255,), arcs=arcs, halfangle=45)
    return lay.reduced()


def write_ico(path, sizes):
    """ICO with 32-bit DIB entries (and a PNG entry for 256 px)."""
    blobs = []
    for s in sizes:
        im = icon_image(s)
        if s >= 256:
            buf = io.BytesIO()
            im.save(buf, "PNG")
            blobs.append(buf.getvalue())
            continue
        rows = []
        px = im.load()
        for y in range(s - 1, -1, -1):
            row = bytearray()
            for x in range(s):
                r, g, b, a = px[x, y]
                row += bytes((b, g, r, a))
            rows.append(bytes(row))
        mask_stride = ((s + 31) // 32) * 4
        mask = bytearray()
        for y in range(s - 1, -1, -1):
            bits = bytearray(mask_stride)
            for x in range(s):
                if px[x, y][3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        xor = b"".join(rows)
        header = struct.pack("<IiiHHIIiiII", 40, s, s * 2, 1, 32, 0,
                             len(xor) + len(mask), 0, 0, 0, 0)
        blobs.append(header + xor + bytes(mask))
    out = bytearray(struct.pack("<HHH", 0, 1, len(sizes)))
    offset = 6 + 16 * len(sizes)
    for s, blob in zip(sizes, blobs):
        dim = 0 if s >= 256 else s
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- table

STATES4 = ("normal", "hover", "pressed", "disabled")
STATES3 = ("normal", "hover", "pressed")


def pictures():
    """Yields (id, size, mode, image)."""
    yield 138, (410, 611), "RGBA", main_frame()
    yield 139, (400, 600), "RGB", main_background()
    yield 140, (48, 16), "RGBA", checkbox_strip()
    for i, st in enumerate(STATES4):
        yield 141 + i, (26, 34), "RGB", bar_button("close", st)
        yield 145 + i, (246, 47), "RGB", create_button(st)
        yield 151 + i, (26, 34), "RGB", bar_button("min", st)
        yield 155 + i, (266, 60), "RGBA", feedback_button("更多方案", "tinted", st)
        yield 159 + i, (58, 18), "RGB", more_tools(st)
        yield 182 + i, (12, 12), "RGB", small_close(st)
        yield 187 + i, (266, 60), "RGBA", feedback_button("解决", "primary", st)
        yield 192 + i, (266, 60), "RGBA", feedback_button("未解决", "outline", st)
    yield 149, (232, 132), "RGBA", progress_frame()
    yield 150, (204, 104), "RGBA", progress_background()
    yield 163, (330, 150), "RGBA", prompt_frame()
    yield 164, (320, 140), "RGB", prompt_background()
    for i, st in enumerate(STATES3):
        yield 165 + i, (55, 24), "RGB", prompt_button("取消", "outline", st)
        yield 168 + i, (12, 12), "RGB", small_close(st)
        yield 171 + i, (55, 24), "RGB", prompt_button("否", "outline", st)
        yield 174 + i, (55, 24), "RGB", prompt_button("确认", "primary", st)
        yield 177 + i, (55, 24), "RGB", prompt_button("是", "primary", st)
    yield 180, (410, 479), "RGBA", feedback_frame()
    yield 181, (400, 468), "RGBA", feedback_background()


def check_frame(img, inner):
    """Corners transparent, outer ring transparent, inner part opaque."""
    w, h = img.size
    a = img.getchannel("A")
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1), (1, 1), (w - 2, h - 2)):
        assert a.getpixel((x, y)) == 0, (x, y)
    for x in range(w):
        assert a.getpixel((x, 0)) == 0 and a.getpixel((x, h - 1)) == 0
    for y in range(h):
        assert a.getpixel((0, y)) == 0 and a.getpixel((w - 1, y)) == 0
    x0, y0, x1, y1 = inner
    assert min(a.crop(inner).getdata()) == 255
    # a translucent shadow under the inner part
    assert 0 < a.getpixel((w // 2, h - 3)) < 255


def check(pid, size, mode, img):
    assert img.size == size, (pid, img.size, size)
    assert img.mode == mode, (pid, img.mode, mode)
    if pid in range(155, 159) or pid in range(187, 191) or pid in range(192, 196):
        a = img.getchannel("A")
        w, h = img.size
        margin = [a.getpixel((x, y)) for y in range(h) for x in range(w)
                  if x < 9 or y < 9 or x >= w - 9 or y >= h - 9]
        assert max(margin) == 0, pid
        assert a.getpixel((133, 30)) == 255 and a.getpixel((12, 30)) == 255, pid
    if pid in (150, 181):
        assert min(img.getchannel("A").getdata()) == 255, pid
    frames = {138: (5, 4, 405, 604), 180: (5, 4, 405, 472),
              163: (5, 3, 325, 143), 149: (14, 12, 218, 116)}
    if pid in frames:
        check_frame(img, frames[pid])
    if pid == 139:
        plain = [(188, 16, 328, 31), (330, 0, 400, 34), (77, 299, 323, 346),
                 (50, 545, 108, 563)]
        for box in plain:
            colours = set(img.crop(box).getdata())
            assert len(colours) == 1, (box, colours)
        assert set(img.crop((0, 565, 400, 600)).getdata()) == {WHITE}
        assert img.getpixel((77, 299)) == BG and img.getpixel((200, 10)) == BAR
    if pid == 164:
        assert set(img.crop((290, 4, 320, 26)).getdata()) == {BAR}
    if pid == 181:
        assert set(img.convert("RGB").crop((370, 2, 400, 24)).getdata()) == {BAR}
        for box in ((67, 154, 333, 214), (67, 234, 333, 294), (67, 314, 333, 374)):
            assert set(img.convert("RGB").crop(box).getdata()) == {WHITE}, box


def main():
    ids = []
    for pid, size, mode, img in pictures():
        check(pid, size, mode, img)
        img.save(os.path.join(HERE, "%d.png" % pid), optimize=True)
        ids.append(pid)
    expected = [i for i in range(138, 196) if i not in (186, 191)]
    assert sorted(ids) == expected, sorted(set(expected) ^ set(ids))
    write_ico(ICON_PATH, (16, 24, 32, 48, 256))
    with Image.open(ICON_PATH) as ico:
        assert set(ico.info.get("sizes", ico.ico.sizes())) >= {(16, 16), (32, 32), (48, 48), (256, 256)}
    print("wrote %d pictures and %s" % (len(ids), ICON_PATH))


if __name__ == "__main__":
    main()
