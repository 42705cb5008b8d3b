"""The X screen as the user sees it, read back with Xlib through ctypes: pixels of a rectangle, a PNG of a window,
and samples of an element's colour over time."""

import ctypes
import ctypes.util
import struct
import subprocess
import time
import zlib

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    """The leading fields of Xlib's XImage, up to the colour masks."""

    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


class Screen:
    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise OSError("cannot open the X display")
        self.root = self.x.XDefaultRootWindow(self.display)

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.x.XCloseDisplay(self.display)

    def rgb(self, left, top, width, height):
        """The rectangle's pixels as rows of red, green and blue bytes, top row first."""
        image = self.x.XGetImage(self.display, self.root, left, top, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            raise OSError("cannot read the screen")
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or (info.red_mask, info.green_mask, info.blue_mask) != (
                0xFF0000, 0xFF00, 0xFF
            ):
                raise OSError("the screen is not 24-bit colour in 32-bit pixels")
            stride = info.bytes_per_line
            raw = ctypes.string_at(info.data, stride * height)
        finally:
            self.x.XDestroyImage(image)
        rows = []
        for row in range(height):
            # Each pixel is stored as blue, green, red and a pad byte.
            line = raw[row * stride:row * stride + width * 4]
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(bytes(rgb))
        return rows


def png(rows, width, height):
    """A PNG file of 8-bit RGB rows."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    pixels = zlib.compress(b"".join(b"\x00" + row for row in rows), 6)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def window_origin(title):
    """Where the inner area of the top-level window with this title stands on the screen."""
    info = subprocess.run(["xwininfo", "-name", title], capture_output=True, text=True, check=True).stdout
    fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    return int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])


def page_png(page, title):
    """What the screen shows of the page in the window of that title, as a PNG; `page` runs its scripts."""
    width, height = page.run("return [innerWidth, innerHeight];")
    left, top = window_origin(title)
    with Screen() as screen:
        return png(screen.rgb(left, top, width, height), width, height)


def frames_over(page, title, element, seconds, interval=0.1):
    """The element's pixels on the screen as rows of red, green and blue bytes, sampled every `interval` over
    `seconds`."""
    left, top, width, height = page.run(
        "const box = args[0].getBoundingClientRect();"
        "return [box.left, box.top, box.width, box.height].map(Math.round);",
        element,
    )
    origin_x, origin_y = window_origin(title)
    frames = []
    with Screen() as screen:
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            frames.append(screen.rgb(origin_x + left, origin_y + top, width, height))
            time.sleep(interval)
    return frames


def greens_over(page, title, selector, seconds, interval=0.1):
    """The brightest green of the element's pixels on the screen, sampled every `interval` over `seconds`."""
    element = page.run("return document.querySelector(args[0]);", selector)
    return [max(max(row[1::3]) for row in rows) for rows in frames_over(page, title, element, seconds, interval)]
