"""What the end-to-end suites read back from the Scanner view: its table rows, its heat map's pixels, and the
mouse moved over an element."""

# The heat map's cell colours.
HEAT_MAP_COLOURS = {"unscanned": [0x1A, 0x1A, 0x1A], "zero": [0x3B, 0x82, 0xF6], "non-zero": [0x22, 0xC5, 0x5E],
                    "exception": [0xFB, 0x92, 0x3C]}


def table_rows(app):
    """Every row of the result table, gathered by scrolling it from top to bottom as a user would, and how many
    rows were drawn at once."""
    return app.run("""
        const area = document.querySelector('[role=tabpanel] [role=table]');
        const frame = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
        const rows = new Map();
        area.scrollTop = 0;
        for (;;) {
          await frame();
          for (const row of area.querySelectorAll('[role=row]')) {
            const cells = [...row.querySelectorAll('[role=cell]')].map((cell) => cell.textContent);
            if (cells.length === 7) rows.set(Number(row.getAttribute('aria-rowindex')), cells);
          }
          if (area.scrollTop + area.clientHeight >= area.scrollHeight) break;
          area.scrollTop += area.clientHeight / 2;
        }
        area.scrollTop = 0;
        const ordered = [...rows.keys()].sort((a, b) => a - b).map((rowIndex) => rows.get(rowIndex));
        return { rows: ordered, drawn: area.querySelectorAll('[role=row]').length };
    """)


def cell_colours(app, addresses):
    """The colour of each address's cell, read back from the canvas, or its four pixels when they differ."""
    return app.run("""
        const context = document.querySelector('canvas').getContext('2d');
        return args[0].map((address) => {
          const x = (address % 256) * 2, y = Math.floor(address / 256) * 2;
          const data = context.getImageData(x, y, 2, 2).data;
          const pixels = [0, 4, 8, 12].map((at) => [data[at], data[at + 1], data[at + 2], data[at + 3]]);
          return pixels.every((pixel) => pixel.join() === pixels[0].join()) ? pixels[0].slice(0, 3) : pixels;
        });
    """, addresses)


def point_at(app, element, x, y):
    """Moves the mouse to (x, y) within the element's box, counted from its top left corner."""
    left, top = app.run("args[0].scrollIntoView({ block: 'nearest' });"
                        "const box = args[0].getBoundingClientRect(); return [box.left, box.top];", element)
    app.session.post("actions", {"actions": [{
        "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
        "actions": [{"type": "pointerMove", "origin": "viewport", "x": int(left + x), "y": int(top + y)}]}]})
