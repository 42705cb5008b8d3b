"""The X clipboard as another program on the same display reads it: through GTK in a process of its own, so that
the test's process holds no GTK state and every read asks the clipboard's owner afresh."""

import subprocess

READ = """
import sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
text = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()
sys.stdout.write("" if text is None else text)
"""


def clipboard_text():
    """The clipboard's text, or an empty text when it holds none."""
    return subprocess.run(["/usr/bin/python3", "-c", READ], check=True, capture_output=True, text=True,
                          timeout=20).stdout
