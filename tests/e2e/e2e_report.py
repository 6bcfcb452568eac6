"""The working-time report made through the program's windows must equal, byte for byte, the one
zentrop-cli makes for the same people and month.

Run by run_e2e.sh, which prepares the demo database, ZAZ.ini, the X server and the accessibility
bus. The program is started logged in, the report "Рабочее время" is made with the setup's default
scheme (two people), exported to HTML through "Экспорт...", and the program is closed through its
menu; then the command line makes the same report and the two files are compared.
"""

import argparse
import calendar
import datetime
import difflib
import os
import subprocess
import sys
import time

from atspi_helpers import (E2EError, application, click, describe, dialog_with_text, find,
                           find_all, focused, key, log, role, screenshot, start_registry, text_of,
                           top_windows, type_text, wait_for, window)

MAIN_CAPTION = "Рабочее время"
REPORT_NODE = "Рабочее время"
REPORT_FOLDER = "Отчеты без учета отклонений"
SETUP_CAPTION = 'Настройка отчета "Рабочее время"'
PROGRESS_CAPTION = "Создание отчета"
REPORT_GRID = "Таблица отчета"
SAVE_CAPTION = "Сохранить как"
EXPORT_CAPTION = "Экспорт отчета"
EXPORT_NAME = "Отчет0.htm"  # the title of the HTML page is the file name without extension
REPORT_TIMEOUT = 90


def pick_people(database, month_start):
    """Two people the report can show: in a work group, not archived, those with passes in the
    month first. The embedded database opens for one process at a time, so this runs while the
    program does not."""
    sql = f"""set heading off;
select first 2 o.OW_ID from OWNER o
 where o.OW_ARCHIVE = 0 and o.OW_WG_ID is not null and coalesce(o.OW_TYPE, 0) = 0
 order by case when exists (select 1 from EVENTS e where e.EV_OW_ID = o.OW_ID
                              and e.EV_DATE >= '{month_start:%d.%m.%Y}') then 0 else 1 end,
          o.OW_ID;
"""
    result = subprocess.run(["isql-fb", "-q", "-u", "SYSDBA", "-p", "masterkey", database],
                            input=sql, capture_output=True, text=True, check=True, timeout=60)
    ids = [int(word) for word in result.stdout.split()]
    if len(ids) != 2:
        raise E2EError(f"two people expected in the demo database, isql-fb gave {result.stdout!r}")
    return ids


def write_default_scheme(home, people):
    """The report setup's default scheme: "OK" with defaults selects exactly these people."""
    folder = os.path.join(home, "INI")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "StdReport.ini"), "w", encoding="utf-8") as ini:
        ini.write("[COMMON]\nDEFAULT_SCHEME=1\n[SCHEMES]\n1=E2E\n[Scheme_1]\nState=0\n"
                  f"Owners={','.join(str(p) for p in people)}\n")


def minute(moment):
    return moment.replace(second=0, microsecond=0)


def compare(ours, theirs):
    """None when the files are equal, else what differs: sizes, the first differing byte and the
    start of a line diff of the Windows-1251 texts."""
    with open(ours, "rb") as a, open(theirs, "rb") as b:
        left, right = a.read(), b.read()
    if left == right:
        return None
    offset = next((i for i, (x, y) in enumerate(zip(left, right)) if x != y),
                  min(len(left), len(right)))
    diff = list(difflib.unified_diff(left.decode("cp1251", "replace").splitlines(),
                                     right.decode("cp1251", "replace").splitlines(),
                                     "program", "zentrop-cli", lineterm="", n=1))
    shown = "\n".join(diff[:60])
    if len(diff) > 60:
        shown += f"\n... {len(diff) - 60} more diff lines"
    return (f"program {len(left)} bytes, zentrop-cli {len(right)} bytes, "
            f"first difference at byte {offset}\n{shown}")


class Scenario:
    def __init__(self, build, work):
        self.build = build
        self.work = work
        self.home = os.environ["ZENTROP_HOME"]
        self.artifacts = os.path.join(work, "artifacts")
        self.program = None
        self.app = None
        self.started = time.monotonic()
        # The minutes the program's calculation may have taken "now" from: a person inside at
        # the moment is present up to now.
        self.report_minutes = []

    def step(self, text):
        log(f"+{time.monotonic() - self.started:5.1f}s {text}")

    # The program's windows.

    def main_window(self):
        return wait_for("main window", lambda: window(self.app, MAIN_CAPTION, ("frame",)))

    def wait_window(self, caption, timeout=20):
        return wait_for(f'window "{caption}"', lambda: window(self.app, caption), timeout)

    def wait_closed(self, caption, timeout=20):
        wait_for(f'"{caption}" closed', lambda: window(self.app, caption) is None, timeout)

    def button(self, parent, name):
        return wait_for(f'button "{name}"', lambda: find(parent, name, "push button"))

    def answer(self, question_end, button_name):
        """Answers the message box whose text ends with question_end."""
        box = wait_for(f'question "...{question_end}"',
                       lambda: dialog_with_text(self.app, question_end))
        click(self.button(box, button_name))
        wait_for(f'question "...{question_end}" answered',
                 lambda: dialog_with_text(self.app, question_end) is None)

    # The scenario.

    def start_program(self):
        self.step("starting the program logged in as ADMIN")
        wait_for("the accessibility registry", start_registry)
        with open(os.path.join(self.work, "zentrop.log"), "w") as output:
            self.program = subprocess.Popen(
                [os.path.join(self.build, "app", "zentrop"), "ADMIN", "admin"],
                stdout=output, stderr=subprocess.STDOUT, cwd=self.work)
        self.app = wait_for("the program on the accessibility bus",
                            lambda: self.program.poll() is None and application(self.program.pid),
                            timeout=30)
        return self.main_window()

    def open_report(self, frame):
        self.step('tab "Отчеты"')
        click(wait_for('tab "Отчеты"', lambda: find(frame, "Отчеты", "page tab")))
        tree = wait_for("the reports tree", lambda: find(frame, "Отчеты", "tree"))
        cells = find_all(tree, lambda a: role(a) == "table cell")
        names = [cell.name for cell in cells]
        try:
            node = cells[names.index(REPORT_NODE, names.index(REPORT_FOLDER))]
        except ValueError:
            raise E2EError(f'no node "{REPORT_NODE}" under "{REPORT_FOLDER}" in {names}') from None
        self.step(f'double click on "{REPORT_FOLDER}" / "{REPORT_NODE}"')
        click(node, double=True)

        setup = self.wait_window(SETUP_CAPTION)
        self.step(f'"{SETUP_CAPTION}": OK')
        ok = self.button(setup, "OK")
        before = datetime.datetime.now()
        click(ok)
        self.wait_closed(SETUP_CAPTION)

        seen_progress = False

        def report_grid():
            nonlocal seen_progress
            if window(self.app, PROGRESS_CAPTION):
                seen_progress = True
                return None
            return find(frame, REPORT_GRID, "table")

        grid = wait_for("the report grid", report_grid, timeout=REPORT_TIMEOUT)
        self.report_minutes = sorted({minute(before), minute(datetime.datetime.now())})
        self.step(f"report page shown, the progress window {'seen' if seen_progress else 'too quick to see'}")
        try:
            wait_for("two rows", lambda: grid.queryTable().nRows == 2, timeout=5)
        except E2EError:
            raise E2EError(f"the report grid has {grid.queryTable().nRows} rows, 2 expected") from None
        self.step("the report grid has 2 rows")
        screenshot(os.path.join(self.artifacts, "report-page.png"))

    def export(self, frame, path):
        self.step('"Экспорт..."')
        click(self.button(frame, "Экспорт"))
        dialog = self.wait_window(SAVE_CAPTION)
        # The dialog opens with the proposed name selected in its file name field.
        field = wait_for("the focused file name field",
                         lambda: find_all(dialog, lambda a: role(a) == "text" and focused(a)))[0]
        key("ctrl+a")
        type_text(path)
        wait_for(f"the file name field showing {path!r}", lambda: text_of(field) == path, timeout=5)
        self.step(f"file name typed: {path}")
        key("Return")
        self.wait_closed(SAVE_CAPTION)

        setup = self.wait_window(EXPORT_CAPTION)
        self.step(f'"{EXPORT_CAPTION}": Экспорт')
        click(self.button(setup, "Экспорт"))
        self.answer("Открыть экспортированный файл?", "Нет")
        wait_for(f"{path} written", lambda: os.path.isfile(path) and os.path.getsize(path) > 0,
                 timeout=5)
        self.step(f"exported {os.path.getsize(path)} bytes")

    def exit_program(self, frame):
        self.step('"Файл" -> "Выход"')
        menu = wait_for('menu "Файл"', lambda: find(frame, "Файл", "menu item"))
        click(menu)
        click(wait_for('menu item "Выход"', lambda: find(menu, "Выход", "menu item")))
        self.answer("Вы действительно хотите закрыть программу?", "Да")
        code = self.program.wait(timeout=30)
        if code != 0:
            raise E2EError(f"the program exited with code {code}")
        self.step("the program has exited")

    def cli_report(self, people, first, last, now, path):
        command = [os.path.join(self.build, "tools", "zentrop-cli"), "report", "work-time",
                   "--from", f"{first:%d.%m.%Y}", "--to", f"{last:%d.%m.%Y}",
                   "--people", ",".join(str(p) for p in people),
                   "--now", f"{now:%d.%m.%Y %H:%M}", "--out", path]
        self.step(" ".join(command[1:]))
        result = subprocess.run(command, capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise E2EError(f"zentrop-cli exited with {result.returncode}:\n"
                           f"{result.stdout}{result.stderr}")

    def compare_with_cli(self, people, first, last, exported, made_by_cli):
        """The command line's report at the minute of the program's calculation; when that ran
        across a minute's end, either minute may be the one."""
        differences = []
        for now in self.report_minutes:
            self.cli_report(people, first, last, now, made_by_cli)
            difference = compare(exported, made_by_cli)
            if difference is None:
                return
            differences.append(f"--now {now:%H:%M}: {difference}")
        raise E2EError("the program's export differs from zentrop-cli's:\n" + "\n".join(differences))

    def run(self):
        today = datetime.date.today()
        first = today.replace(day=1)
        last = today.replace(day=calendar.monthrange(today.year, today.month)[1])
        people = pick_people(os.path.join(self.home, "demo.fdb"), first)
        self.step(f"people OW_ID {people[0]} and {people[1]}, {first:%d.%m.%Y}..{last:%d.%m.%Y}")
        write_default_scheme(self.home, people)

        exported = os.path.join(self.work, "e2e", EXPORT_NAME)
        made_by_cli = os.path.join(self.work, "cli", EXPORT_NAME)
        os.makedirs(os.path.dirname(exported))
        os.makedirs(os.path.dirname(made_by_cli))

        frame = self.start_program()
        self.open_report(frame)
        self.export(frame, exported)
        self.exit_program(frame)
        self.compare_with_cli(people, first, last, exported, made_by_cli)
        self.step("the program's export equals the command line's")

    # After a failure.

    def report_failure(self, error):
        log(f"FAILED: {error}")
        shot = os.path.join(self.artifacts, "failure.png")
        if screenshot(shot):
            log(f"screenshot: {shot}")
        if self.program is not None and self.program.poll() is None and self.app is not None:
            log("the program's windows:")
            try:
                for w in top_windows(self.app):
                    print("\n".join(describe(w, max_depth=14)), flush=True)
            except Exception as dump_error:  # the dump only helps; it must not hide the failure
                log(f"(the accessible tree could not be read: {dump_error!r})")
        log_file = os.path.join(self.work, "zentrop.log")
        if os.path.exists(log_file):
            with open(log_file) as output:
                text = output.read().strip()
            if text:
                log(f"program output:\n{text}")

    def stop_program(self):
        if self.program is None or self.program.poll() is not None:
            return
        # The database engine inside the program takes SIGTERM for itself and the program stays,
        # so the polite request gets a short wait.
        self.program.terminate()
        try:
            self.program.wait(timeout=3)
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the build folder with app/ and tools/")
    parser.add_argument("--work", required=True, help="the temporary folder of this run")
    args = parser.parse_args()
    scenario = Scenario(args.build, args.work)
    try:
        scenario.run()
        log(f"PASSED in {time.monotonic() - scenario.started:.1f} s")
        return 0
    except Exception as error:  # whatever stopped the scenario is reported with the evidence
        scenario.report_failure(error if isinstance(error, E2EError) else repr(error))
        return 1
    finally:
        scenario.stop_program()


if __name__ == "__main__":
    sys.exit(main())
