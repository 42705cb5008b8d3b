"""The X screen as the user sees it, read back with Xlib through ctypes: pixels of a rectangle, a PNG of a window,
samples of an element's colour over time, and the frames that a window shows from the moment it maps."""

import ctypes
import ctypes.util
import struct
import subprocess
import threading
import time
import zlib

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2
IS_VIEWABLE = 2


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


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("window_class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


# A window that goes away between the look-up and the question would otherwise end the process in Xlib's
# default handler; the question then simply finds nothing.
IGNORE_X_ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)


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
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        self.x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                                 ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        self.x.XSetErrorHandler(IGNORE_X_ERRORS)
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise OSError("cannot open the X display")
        self.root = self.x.XDefaultRootWindow(self.display)

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.x.XCloseDisplay(self.display)

    def pixels(self, left, top, width, height):
        """The rectangle as X stores it: rows of blue, green, red and a pad byte per pixel, and the row size."""
        image = self.x.XGetImage(self.display, self.root, left, top, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            raise OSError("cannot read the screen")
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or (info.red_mask, info.green_mask, info.blue_mask) != (
                0xFF0000, 0xFF00, 0xFF
            ):
                raise OSError("the screen is not 24-bit colour in 32-bit pixels")
            return ctypes.string_at(info.data, info.bytes_per_line * height), info.bytes_per_line
        finally:
            self.x.XDestroyImage(image)

    def rgb(self, left, top, width, height):
        """The rectangle's pixels as rows of red, green and blue bytes, top row first."""
        return rgb_rows(*self.pixels(left, top, width, height), width, height)

    def top_level(self, title):
        """The top-level window with this title, or None."""
        root, parent, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        children = ctypes.POINTER(ctypes.c_ulong)()
        if not self.x.XQueryTree(self.display, self.root, root, parent, children, count):
            return None
        try:
            for at in range(count.value):
                name = ctypes.c_char_p()
                if self.x.XFetchName(self.display, children[at], ctypes.byref(name)) and name.value is not None:
                    found = name.value.decode() == title
                    self.x.XFree(name)
                    if found:
                        return children[at]
        finally:
            if children:
                self.x.XFree(children)
        return None

    def viewable_area(self, window):
        """Where the window's inner area stands on the screen, as (left, top, width, height), once it is mapped
        and viewable; else None."""
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        if attributes.map_state != IS_VIEWABLE:
            return None
        left, top, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not self.x.XTranslateCoordinates(self.display, window, self.root, 0, 0, left, top, child):
            return None
        return left.value, top.value, attributes.width, attributes.height


def rgb_rows(raw, stride, width, height):
    """Rows of red, green and blue bytes from X's rows of blue, green, red and a pad byte."""
    rows = []
    for row in range(height):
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


class Frame:
    """One reading of the screen: the wall-clock times (seconds since the epoch) between which it was read, and
    the key of its picture."""

    def __init__(self, read_from, read_until, picture):
        self.read_from = read_from
        self.read_until = read_until
        self.picture = picture


class FirstFrames:
    """What the window of this title shows from the moment it maps: its inner area read from the screen as fast
    as it can be until `stop`. A picture of one colour is kept as that colour, the first few others whole.

        with FirstFrames("Title") as frames:
            ...start the program...
            frames.wait_for(lambda frame: ...)
        frames.frames, frames.colours_of(frame)
    """

    KEPT_PICTURES = 16

    def __init__(self, title, limit=60):
        self.title = title
        self.limit = limit
        self.area = None
        self.frames = []
        self._pictures = {}
        self._failure = None
        self._stopping = threading.Event()
        self._thread = threading.Thread(target=self._read, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *failure):
        self.stop()

    def stop(self):
        self._stopping.set()
        self._thread.join()
        if self._failure is not None:
            raise self._failure

    def wait_for(self, predicate, limit=20):
        """Waits until a frame read so far satisfies `predicate(frame)`."""
        deadline = time.monotonic() + limit
        while not any(predicate(frame) for frame in list(self.frames)):
            if time.monotonic() > deadline or not self._thread.is_alive():
                raise AssertionError(f"no such frame among {len(self.frames)} read from the window {self.title!r}")
            time.sleep(0.05)

    def one_colour(self, frame):
        """The (red, green, blue) of a frame that shows one colour only, else None."""
        return frame.picture if isinstance(frame.picture, tuple) else None

    def colours_of(self, frame, step=7):
        """How often each (red, green, blue) occurs among every `step`-th pixel of the frame."""
        colour = self.one_colour(frame)
        if colour is not None:
            return {colour: 1}
        raw, stride = self._pictures[frame.picture]
        width, height = self.area[2], self.area[3]
        counts = {}
        for row in rgb_rows(raw, stride, width, height):
            for at in range(0, width * 3, step * 3):
                pixel = tuple(row[at:at + 3])
                counts[pixel] = counts.get(pixel, 0) + 1
        return counts

    def is_kept(self, frame):
        return self.one_colour(frame) is not None or frame.picture in self._pictures

    def shows_only(self, frame, colour):
        """Whether every pixel of the frame is this (red, green, blue); False for a picture not kept."""
        if self.one_colour(frame) is not None:
            return self.one_colour(frame) == colour
        if frame.picture not in self._pictures:
            return False
        line = bytes(colour) * self.area[2]
        return all(row == line for row in rgb_rows(*self._pictures[frame.picture], self.area[2], self.area[3]))

    def png(self, frame):
        width, height = self.area[2], self.area[3]
        colour = self.one_colour(frame)
        if colour is not None:
            return png([bytes(colour) * width] * height, width, height)
        return png(rgb_rows(*self._pictures[frame.picture], width, height), width, height)

    def _read(self):
        try:
            with Screen() as screen:
                deadline = time.monotonic() + self.limit
                window = None
                while self.area is None:
                    if self._stopping.is_set() or time.monotonic() > deadline:
                        return
                    if window is None:
                        window = screen.top_level(self.title)
                    if window is not None:
                        self.area = screen.viewable_area(window)
                    if self.area is None:
                        time.sleep(0.001)
                while not self._stopping.is_set():
                    read_from = time.time()
                    raw, stride = screen.pixels(*self.area)
                    self.frames.append(Frame(read_from, time.time(), self._picture(raw, stride)))
        except Exception as failure:  # noqa: BLE001 - handed to the thread that stops the reading
            self._failure = failure

    def _picture(self, raw, stride):
        width = self.area[2]
        if stride == width * 4 and raw == raw[:4] * (len(raw) // 4):
            return (raw[2], raw[1], raw[0])
        key = zlib.crc32(raw)
        if key not in self._pictures and len(self._pictures) < self.KEPT_PICTURES:
            self._pictures[key] = (raw, stride)
        return key
