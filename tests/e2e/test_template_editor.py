"""The editor of a big template in the real window: a copy of a user template of thousands of registers opens with
only the rows in sight drawn, takes typing, Tab and Shift+Tab through every field across the edge of the drawn
rows, and saves every register as edited; in the smallest window it draws its rows the same way."""

import time
import unittest

from app_harness import CONTROL, SHIFT, TAB, AppTestCase

# WebDriver's key value of End.
END = "\ue010"

COUNT = 4000
# The order of a register row's fields as Tab reaches them.
ROW_FIELDS = ["Adres", "FC", "Type", "Bytes", "Label", "Eenheid", "Schaal", "Groep", "Verwijder register"]


class TemplateEditorTest(AppTestCase):
    suite = "template-editor"

    @staticmethod
    def shot(app, name):
        # Past the view's fade-in, so the picture shows the settled page.
        time.sleep(0.4)
        app.screenshot(name)

    def open_copy(self, app):
        """Saves a user template of COUNT registers through the real command, and opens its copy in the editor."""
        template = app.run("return await window.__KORVANE_IPC__.invoke('load_template', { id: 'eastron-sdm630' });")
        template.update(id="", source="user", model="Groot",
                        registers=[dict(template["registers"][0], address=2 * n, label=f"Waarde {n}",
                                        group=f"Groep {n // 10}") for n in range(COUNT)])
        app.run("await window.__KORVANE_IPC__.invoke('save_user_template', { template: args[0] });", template)
        app.press(CONTROL, "7")
        card = app.wait_for(lambda: app.run(
            "return [...document.querySelectorAll('article')].find((card) => card.getAttribute('aria-label') === 'Groot')"
            " ?? null;"), what="the card Groot")
        app.click(app.find_text("Details", tag="button", within=card))
        app.find_text(f"FC04 | {COUNT} registers | RTU")
        app.click(app.find_text("Kopieer en bewerk", tag="button"))
        app.find_text("Nieuw template", tag="h2")
        app.find_text(f"Registers ({COUNT})")
        return template

    @staticmethod
    def drawn(app):
        """The register rows drawn, by their place in the template."""
        return app.run("return [...document.querySelectorAll('[role=tabpanel] tbody tr[aria-rowindex]')]"
                       ".map((row) => Number(row.getAttribute('aria-rowindex')) - 2);")

    @staticmethod
    def field(app, row, name):
        return app.find(f"[role=tabpanel] tr[aria-rowindex='{row + 2}'] [aria-label='{name}']")

    @staticmethod
    def focused(app):
        """The register row and the field that hold the focus; the element's tag when it is not in a row."""
        return app.run("""
          const active = document.activeElement;
          const row = active.closest('tr[aria-rowindex]');
          return row ? [Number(row.getAttribute('aria-rowindex')) - 2, active.getAttribute('aria-label')] : [active.tagName, null];""")

    @staticmethod
    def scroll_editor(app, to):
        app.run("""
          const scroller = document.querySelector('[role=tabpanel] table').closest('.overflow-y-auto');
          scroller.scrollTop = args[0] === 'end' ? scroller.scrollHeight : 0;""", to)

    def test_a_copy_of_thousands_of_registers_is_edited_by_keyboard_across_the_drawn_rows_and_saved_whole(self):
        app = self.start()
        template = self.open_copy(app)
        first = self.drawn(app)
        self.assertLess(len(first), 100)
        self.assertEqual(first[:3], [0, 1, 2])
        self.shot(app, "editor-1280x800")

        # Typing into a register's field, then Tab from the last drawn row in order into the rows beyond it.
        app.type(self.field(app, 1, "Label"), " bewerkt")
        edge = next(row for at, row in enumerate(first) if first[at + 1] != row + 1)
        self.assertNotIn(edge + 1, first)
        app.click(self.field(app, edge, "Groep"))
        expected = ([[edge, "Verwijder register"]] + [[edge + 1, name] for name in ROW_FIELDS]
                    + [[edge + 2, name] for name in ROW_FIELDS[:ROW_FIELDS.index("Label") + 1]])
        reached = []
        for _ in expected:
            app.press(TAB)
            reached.append(self.focused(app))
        self.assertEqual(reached, expected)
        # The field reached by Tab takes typing, and Shift+Tab walks back the same way.
        app.press(END)
        app.press("x")
        back = []
        for _ in expected:
            app.press(SHIFT, TAB)
            back.append(self.focused(app))
        self.assertEqual(back, expected[-2::-1] + [[edge, "Groep"]])
        self.assertLess(len(self.drawn(app)), 100)
        self.shot(app, "editor-tabbed")

        # The last register, at the end of the list.
        self.scroll_editor(app, "end")
        app.wait_for(lambda: COUNT - 2 in self.drawn(app), what="the rows at the end drawn")
        app.type(self.field(app, COUNT - 1, "Eenheid"), "A")
        self.assertNotIn(1, self.drawn(app))
        self.shot(app, "editor-end")

        app.click(app.find_text("Opslaan", tag="button"))
        app.wait_for(lambda: app.run("return [...document.querySelectorAll('article')].some("
                                     "(card) => card.getAttribute('aria-label') === 'Groot (kopie)');"),
                     what="the saved copy in the list")
        saved = app.run("""
          const list = await window.__KORVANE_IPC__.invoke('list_templates', {});
          const copy = list.find((summary) => summary.model === 'Groot (kopie)');
          return await window.__KORVANE_IPC__.invoke('load_template', { id: copy.id });""")
        registers = template["registers"]
        registers[1] = dict(registers[1], label="Waarde 1 bewerkt")
        registers[edge + 2] = dict(registers[edge + 2], label=f"Waarde {edge + 2}x")
        registers[COUNT - 1] = dict(registers[COUNT - 1], unit=registers[COUNT - 1]["unit"] + "A")
        self.assertEqual(saved["registers"], registers)
        self.assertEqual((saved["model"], saved["source"]), ("Groot (kopie)", "user"))

    def test_in_the_smallest_window_the_editor_draws_only_its_rows_in_sight_and_reaches_the_last_one(self):
        app = self.start()
        app.session.set_window_size(1024, 600)
        app.wait_until("innerWidth === 1024 && innerHeight === 600")
        self.open_copy(app)
        self.assertLess(len(self.drawn(app)), 100)
        self.shot(app, "editor-1024x600")

        # Shift+Tab from below the table reaches the last register.
        app.run("args[0].focus();", app.find_text("Register toevoegen", tag="button"))
        app.press(SHIFT, TAB)
        self.assertEqual(self.focused(app), [COUNT - 1, "Verwijder register"])
        app.press(SHIFT, TAB)
        self.assertEqual(self.focused(app), [COUNT - 1, "Groep"])
        self.assertIn(COUNT - 2, self.drawn(app))
        self.shot(app, "editor-1024x600-end")

        app.click(app.find_text("Annuleer", tag="button"))
        app.find("input[placeholder='Zoek op fabrikant, model, of trefwoord...']")


if __name__ == "__main__":
    unittest.main()
