"""Dashboard with 8 cards at the 1 s interval against 8 libmodbus meters on 127.0.0.1: every card's "Laatst
gepolld" should advance by one second every second. Samples all cards five times a second for 60 s and counts
the seconds a card skipped; beside it, in the same run and page, a bare page timer of 1 s that shows its own
clock time, sampled the same way.

    xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 bench/frontend/dashboard_bench.py PROGRAM [SECONDS]
"""

import sys
import time

from page_bench import REPOSITORY, BenchApp

sys.path.insert(0, str(REPOSITORY / "tests" / "e2e"))
sys.path.insert(0, str(REPOSITORY / "tests" / "peers"))
from app_harness import CONTROL  # noqa: E402
from libmodbus_meters import MeterPeers  # noqa: E402

CARDS = 8
SAMPLE_S = 0.2

BARE_TIMER = """
  const shown = document.createElement('span');
  shown.id = 'bench-clock';
  shown.hidden = true;
  document.body.append(shown);
  const two = (n) => String(n).padStart(2, '0');
  window.__benchClock = setInterval(() => {
    const now = new Date();
    shown.textContent = `${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}`;
  }, 1000);
"""

SAMPLE = """
  const cards = [...document.querySelectorAll('article')].map((card) =>
    card.innerText.match(/Laatst gepolld: (\\d\\d:\\d\\d:\\d\\d)/)?.[1] ?? null);
  return [cards, document.getElementById('bench-clock').textContent || null];
"""


def seconds_of(text):
    hours, minutes, seconds = (int(part) for part in text.split(":"))
    return hours * 3600 + minutes * 60 + seconds


def skipped(values):
    """Seconds left out between successive distinct values, and the number of advances."""
    distinct = [value for index, value in enumerate(values) if value and (index == 0 or value != values[index - 1])]
    steps = [seconds_of(b) - seconds_of(a) for a, b in zip(distinct, distinct[1:])]
    return sum(step - 1 for step in steps if step > 1), len(steps)


def main(program, seconds):
    meters = MeterPeers(program).start("--tcp", str(CARDS))
    try:
        with BenchApp(program) as bench:
            app = bench.app
            for port in meters.ready["tcp_ports"]:
                bench.invoke("connect_tcp", {"ip": "127.0.0.1", "port": port, "slaveId": 1})
            app.press(CONTROL, "5")
            app.wait_until(f"document.querySelectorAll('article').length === {CARDS}")
            for index in range(CARDS):
                card = app.find_all("article")[index]
                app.click(app.find("button[aria-label=Instellingen]", within=card))
                app.click(app.find_text("1s", tag="option", within=card))
            app.wait_until("[...document.querySelectorAll('article')].every((card) => "
                           "card.innerText.includes('Poll: elke 1s') && /Laatst gepolld: \\d/.test(card.innerText))")
            app.run(BARE_TIMER)
            time.sleep(1.5)
            samples = []
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                samples.append(app.run(SAMPLE))
                time.sleep(SAMPLE_S)
            offline = app.run("return document.querySelectorAll('article svg[aria-label=offline]').length;")
    finally:
        meters.stop()

    print(f"Dashboard: {CARDS} cards at the 1 s interval for {seconds} s, {len(samples)} samples")
    for index in range(CARDS):
        gaps, advances = skipped([cards[index] for cards, _ in samples])
        print(f"  card {index + 1}: {advances} advances, {gaps} seconds skipped")
    gaps, advances = skipped([clock for _, clock in samples])
    print(f"  baseline: a bare 1 s page timer showing its clock: {advances} advances, {gaps} seconds skipped")
    print(f"  cards offline at the end: {offline}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 60)
