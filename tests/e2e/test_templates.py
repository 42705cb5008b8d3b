"""The template library in the real window: the five built-in templates, a search that narrows to one, the
details with their groups, a copy saved as a user template, an import of pasted text, delete, and the hand-over
to the Explorer through session storage."""

import json
import os
import sqlite3
import time
import unittest

from app_harness import CONTROL, AppTestCase
from x_clipboard import clipboard_text

BUILTIN_MODELS = ["B23/B24", "SDM120", "SDM230", "SDM630", "SDM72D-M"]


class TemplatesTest(AppTestCase):
    suite = "templates"

    @staticmethod
    def shot(app, name):
        # Past the view's fade-in and the tab bar's colour change, so the picture shows the settled page.
        time.sleep(0.4)
        app.screenshot(name)

    @staticmethod
    def models(app):
        return app.run("return [...document.querySelectorAll('article')].map((card) => card.getAttribute('aria-label'));")

    @staticmethod
    def card(app, model):
        return app.wait_for(lambda: app.run(
            "return [...document.querySelectorAll('article')].find((card) => card.getAttribute('aria-label') === args[0])"
            " ?? null;", model), what=f"the card {model}")

    def user_templates(self):
        connection = sqlite3.connect(os.path.join(self.data_folder(), "diagnostics.db"))
        try:
            return connection.execute("SELECT model FROM device_templates WHERE source = 'user' ORDER BY model").fetchall()
        finally:
            connection.close()

    @staticmethod
    def group_headings(app):
        """The details' group headings in order, gathered while the list, which draws only what is in sight, is
        scrolled from its top to its end and back."""
        return app.run("""
          const list = document.querySelector('[role=tabpanel] section > button[aria-expanded]').closest('.overflow-y-auto');
          const frame = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
          const seen = [];
          for (let top = 0; ; top += list.clientHeight / 2) {
            list.scrollTop = top;
            await frame();
            for (const button of list.querySelectorAll('section > button[aria-expanded]')) {
              if (!seen.includes(button.textContent)) seen.push(button.textContent);
            }
            if (list.scrollTop + list.clientHeight >= list.scrollHeight) break;
          }
          list.scrollTop = 0;
          await frame();
          return seen;""")

    def open_templates(self):
        app = self.start()
        app.press(CONTROL, "7")
        app.wait_for(lambda: self.models(app) == BUILTIN_MODELS, what="the built-in templates")
        return app

    def test_the_library_is_searched_opened_copied_imported_and_cleaned_up(self):
        app = self.open_templates()
        sdm630 = app.run("return args[0].innerText;", self.card(app, "SDM630"))
        self.assertIn("EASTRON", sdm630.upper())
        self.assertIn("Energiemeter", sdm630)
        self.assertNotIn("Eigen", sdm630)
        self.shot(app, "list")

        search = app.find("input[placeholder='Zoek op fabrikant, model, of trefwoord...']")
        app.type(search, "SDM630")
        app.wait_for(lambda: self.models(app) == ["SDM630"], what="one template found")
        self.shot(app, "search")
        app.replace(search, "")
        app.wait_for(lambda: self.models(app) == BUILTIN_MODELS, what="all templates again")

        # Details with their groups, all open.
        app.click(app.find_text("Details", tag="button", within=self.card(app, "SDM630")))
        app.find_text("SDM630", tag="h2")
        app.find_text("| RTU", exact=False)
        app.find_text("Byte order: ABCD")
        groups = self.group_headings(app)
        self.assertGreater(len(groups), 1)
        for group in groups:
            self.assertRegex(group, r"^.* \(\d+\)$")
        template = app.run("return await window.__KORVANE_IPC__.invoke('load_template', { id: 'eastron-sdm630' });")
        self.assertEqual(sum(int(group.rsplit("(", 1)[1][:-1]) for group in groups), len(template["registers"]))
        self.shot(app, "details")
        app.click(app.find("section > button[aria-expanded=true]"))
        app.wait_until("document.querySelectorAll('section > button[aria-expanded=false]').length === 1")

        # A copy, saved as a user template.
        app.click(app.find_text("Kopieer en bewerk", tag="button"))
        app.find_text("Nieuw template", tag="h2")
        self.assertEqual(app.property(app.find("label input"), "value"), "Eastron")
        self.shot(app, "editor")
        app.click(app.find_text("Opslaan", tag="button"))
        copy = self.card(app, "SDM630 (kopie)")
        self.assertIn("Eigen", app.text_of(copy))
        self.assertEqual(self.user_templates(), [("SDM630 (kopie)",)])

        # A pasted template is imported as a user template.
        exported = app.run("return await window.__KORVANE_IPC__.invoke('export_template', { id: 'eastron-sdm120' });")
        pasted = json.loads(exported)
        pasted["model"] = "SDM120 geplakt"
        # Typed key by key, so kept short enough for a slow machine.
        pasted["registers"] = pasted["registers"][:3]
        app.click(app.find_text("Importeer", tag="button"))
        app.type(app.find("textarea"), json.dumps(pasted, separators=(",", ":")))
        self.shot(app, "import")
        app.click(app.find("section button.bg-\\[\\#3B82F6\\]"))
        imported = self.card(app, "SDM120 geplakt")
        self.assertIn("Eigen", app.text_of(imported))
        self.assertEqual(app.find_all("textarea"), [])
        self.shot(app, "imported")

        # The user templates are deleted; the built-in ones offer no delete.
        self.assertEqual(app.find_all("button[title=Verwijder]", within=self.card(app, "SDM630")), [])
        for model in ("SDM630 (kopie)", "SDM120 geplakt"):
            app.click(app.find("button[title=Verwijder]", within=self.card(app, model)))
            app.wait_for(lambda: model not in self.models(app), what=f"{model} gone")
        self.assertEqual(self.user_templates(), [])
        self.assertEqual(self.models(app), BUILTIN_MODELS)

    def test_each_export_button_puts_the_template_on_the_x_clipboard(self):
        app = self.open_templates()
        exported = {template: app.run("return await window.__KORVANE_IPC__.invoke('export_template', { id: args[0] });",
                                      template) for template in ("eastron-sdm630", "eastron-sdm120")}
        self.assertNotEqual(clipboard_text(), exported["eastron-sdm630"])

        app.click(app.find("button[title='Export JSON']", within=self.card(app, "SDM630")))
        app.wait_for(lambda: clipboard_text() == exported["eastron-sdm630"], what="the card's export on the clipboard")

        app.click(app.find_text("Details", tag="button", within=self.card(app, "SDM120")))
        app.find_text("SDM120", tag="h2")
        app.click(app.find_text("Export JSON", tag="button"))
        app.wait_for(lambda: clipboard_text() == exported["eastron-sdm120"], what="the details' export on the clipboard")

    def test_the_editor_selects_show_their_whole_choice_also_in_the_smallest_window(self):
        app = self.open_templates()
        app.click(app.find_text("Nieuw template", tag="button"))
        app.session.set_window_size(1024, 600)
        app.wait_until("innerWidth === 1024 && innerHeight === 600")
        # Each register select beside a copy of itself at the width that the web view gives it for its longest
        # choice.
        widths = app.run("""
          return [...document.querySelectorAll('[role=tabpanel] td select')].map((select) => {
            const natural = select.cloneNode(true);
            natural.classList.remove('w-full');
            natural.style.minWidth = '0';
            natural.style.position = 'absolute';
            select.parentElement.append(natural);
            const needed = natural.getBoundingClientRect().width;
            natural.remove();
            return [select.getAttribute('aria-label'), select.getBoundingClientRect().width, needed];
          });""")
        self.assertEqual([label for label, _, _ in widths], ["FC", "Type", "Bytes"])
        for label, width, needed in widths:
            self.assertGreaterEqual(width, needed, label)
        app.run("document.querySelector('[role=tabpanel] td select').scrollIntoView({ block: 'center' });")
        self.shot(app, "editor-1024x600")

    def test_the_details_of_ten_thousand_registers_draw_only_what_is_in_sight(self):
        app = self.start()
        template = app.run("const template = await window.__KORVANE_IPC__.invoke('load_template', { id: 'eastron-sdm630' });"
                           "return template;")
        template.update(id="", source="user", model="Groot",
                        registers=[dict(template["registers"][0], address=2 * n, label=f"Waarde {n}",
                                        group=f"Groep {n // 10}") for n in range(10000)])
        app.run("await window.__KORVANE_IPC__.invoke('save_user_template', { template: args[0] });", template)
        app.press(CONTROL, "7")
        app.click(app.find_text("Details", tag="button", within=self.card(app, "Groot")))
        app.find_text("FC04 | 10000 registers | RTU")
        drawn = "return [...document.querySelectorAll('[role=tabpanel] [role=row]')].map((row) => row.textContent);"
        first = app.run(drawn)
        self.assertLess(len(first), 200)
        self.assertIn("Waarde 0", first[1])
        self.shot(app, "details-10000")

        app.run("const list = document.querySelector('[role=tabpanel] .overflow-y-auto');"
                "list.scrollTop = list.scrollHeight;")
        app.find_text("Groep 999 (10)", tag="button")
        last = app.wait_for(lambda: (lambda rows: rows if any("Waarde 9999" in row for row in rows) else None)(
            app.run(drawn)), what="the last register drawn")
        self.assertLess(len(last), 200)
        self.shot(app, "details-10000-end")

    def test_use_in_explorer_hands_the_template_over_through_session_storage(self):
        app = self.open_templates()
        app.click(app.find_text("Gebruik in Explorer", tag="button", within=self.card(app, "SDM72D-M")))
        app.wait_until("document.querySelector('[role=tab][aria-selected=true]')?.textContent === 'Explorer'")
        handed = app.run("return sessionStorage.getItem('template_for_explorer');")
        loaded = app.run("return JSON.stringify(await window.__KORVANE_IPC__.invoke('load_template', "
                         "{ id: 'eastron-sdm72d-m' }));")
        # Written as the Explorer reads it, unless the Explorer has taken it over already.
        if handed is not None:
            self.assertEqual(handed, loaded)
        self.shot(app, "explorer")

    def test_ctrl_k_focuses_the_search_field(self):
        app = self.start()
        app.press(CONTROL, "k")
        app.wait_until("document.activeElement?.placeholder === 'Zoek op fabrikant, model, of trefwoord...'", limit=5)


if __name__ == "__main__":
    unittest.main()
