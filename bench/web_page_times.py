#!/usr/bin/python3
"""The page's own times in headless Chromium, each beside a floor taken in the same run.

    bench/web_page_times.py SITE_DIR VEXILO [MODEL_MB]

First picture: from navigation to the page's first picture (the goal: within 300 ms), beside the
same loads' DOMContentLoaded, when the HTML is read and nothing is drawn yet. Opening a model:
a generated model of MODEL_MB megabytes (default 200) opened in the page, until it is shown,
beside the export's drawing of the same file, and the longest pause of the page's frames
meanwhile (the page answers while a worker reads)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

site, vexilo = sys.argv[1], os.path.abspath(sys.argv[2])
megabytes = float(sys.argv[3]) if len(sys.argv) > 3 else 200
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', 'tests', 'web'))
sys.argv = [sys.argv[0], site, '', vexilo]  # what the browser test's module reads
sys.dont_write_bytecode = True  # nothing left in the source tree
from browser_checks import fixture as web  # noqa: E402


def median(values):
    return sorted(values)[len(values) // 2]


def main():
    with tempfile.TemporaryDirectory(prefix='vexilo-bench-', ignore_cleanup_errors=True) as top:
        os.environ.update(TMPDIR=top, XDG_CONFIG_HOME=top, XDG_CACHE_HOME=top)
        profile = os.path.join(top, 'profile')
        os.mkdir(profile)
        model = os.path.join(top, 'model.obj')
        web.write_large_model(model, max(2, round(1000 * (megabytes / 59) ** 0.5)))
        server = web.serve(site)
        driver = web.browser(profile, top)
        try:
            web.metrics(driver, 1280, 800)
            page = web.Page(driver, f'http://127.0.0.1:{server.server_address[1]}/')
            first, loaded = [], []
            for _ in range(9):
                page.open()
                at, floor = page.js(
                    'const n = performance.getEntriesByType("navigation")[0];'
                    'return [performance.getEntriesByName("first picture")[0].startTime,'
                    '        n.domContentLoadedEventEnd]')
                first.append(at)
                loaded.append(floor)
            print(f'first picture {median(first):.0f} ms after navigation (the goal: 300), '
                  f'DOMContentLoaded {median(loaded):.0f} ms: medians of 9 loads')

            start = time.monotonic()
            subprocess.run([vexilo, '-o', os.path.join(top, 'p.png'), '--figure-file', model], check=True)
            exported = time.monotonic() - start
            page.open()
            page.js('window.gaps = []; let last = performance.now();'
                    '(function frame(now) { window.gaps.push(now - last); last = now;'
                    '  requestAnimationFrame(frame); })(last);')
            start = time.monotonic()
            page.open_model(model)
            assert web.wait_for(lambda: page.chosen() == 'model.obj' or page.model_failure(), 600)
            opened = time.monotonic() - start
            assert page.model_failure() == '', page.model_failure()
            pause = max(page.js('return window.gaps'))
            print(f'a model of {os.path.getsize(model) / 1e6:.0f} MB: opened in the page in {opened:.2f} s, '
                  f'exported in {exported:.2f} s ({opened / exported:.1f} x); '
                  f'the page\'s longest pause meanwhile {pause:.0f} ms')
        finally:
            driver.quit()
            server.shutdown()


if __name__ == '__main__':
    main()
