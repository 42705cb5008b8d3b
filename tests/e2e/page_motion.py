"""What moves on the page: the animations that run without end, which the web view would tick and repaint at the
display's rate for as long as they last, and what an element shows on the screen over time."""

from app_harness import TITLE
from x_screen import frames_over

ENDLESS_ANIMATIONS = """
  return document.getAnimations()
    .filter((animation) => animation.effect?.getComputedTiming().iterations === Infinity)
    .map((animation) => `${animation.animationName ?? animation.id} on `
      + (animation.effect.target?.outerHTML.slice(0, 120) ?? ''));
"""


def endless_animations(app):
    """The page's animations that repeat without end, each named with the start of its element."""
    return app.run(ENDLESS_ANIMATIONS)


def on_screen(app, element):
    app.run("args[0].scrollIntoView({ block: 'center' });", element)


def brightest_reds(app, element, seconds):
    """The brightest red of the element's pixels on the screen, sampled ten times a second."""
    on_screen(app, element)
    return [max(max(row[0::3]) for row in rows) for rows in frames_over(app, TITLE, element, seconds)]


def distinct_pictures(app, element, seconds):
    """How many different pictures of the element the screen showed, sampled twenty times a second."""
    on_screen(app, element)
    return len({b"".join(rows) for rows in frames_over(app, TITLE, element, seconds, interval=0.05)})
