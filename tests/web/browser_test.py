#!/usr/bin/python3
"""The browser page in headless Chromium, against the desktop's export.

    browser_test.py SITE_DIR NATIVE_PICTURES VEXILO [SCREENSHOT_DIR]

Serves SITE_DIR on 127.0.0.1, loads the page and checks its pictures, After the Division, its
fields, the animation, a failed redraw, the link, models of the user's own, its messages, its
layout on phones and large screens, and its accessibility with axe-core (whose script AXE_SCRIPT
names).
With SCREENSHOT_DIR, it also leaves there the page at 320 x 568, 390 x 844, 844 x 390,
1366 x 768 and 3840 x 2160, and After the Division at 1366 x 768 and 390 x 844, and prints the
redraw's time and the animation's pace.
"""

import os
import signal
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # the checks' modules leave no cache in the source tree

import browser_plane_test  # noqa: E402  (beside this file)
from browser_checks import (divided, fields, fixture, formulas, layout, links, models, pictures,
                            pipeline, shots)
from browser_checks.fixture import SHOTS, SITE, Page, browser, failures, metrics, serve


def main():
    # A stop from outside unwinds as a failure does, so that the folder below goes either way.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    # Everything the run writes lies in one folder that goes with the run, however it ends:
    # Chromium's temporary files, and the crash reports and caches it would leave in the home.
    with tempfile.TemporaryDirectory(prefix='vexilo-browser-', ignore_cleanup_errors=True) as top:
        tempfile.tempdir = top
        os.environ.update(TMPDIR=top, XDG_CONFIG_HOME=top, XDG_CACHE_HOME=top)
        profile, downloads = os.path.join(top, 'profile'), os.path.join(top, 'downloads')
        os.mkdir(profile)
        os.mkdir(downloads)
        server = serve(SITE)
        try:
            driver = browser(profile, downloads)
            try:
                metrics(driver, 1280, 800)
                page = Page(driver, f'http://127.0.0.1:{server.server_address[1]}/')
                run(page, downloads)
            finally:
                driver.quit()
        finally:
            server.shutdown()
    return 1 if failures else 0


def run(page, downloads):
    divided.run_divided(page)
    pictures.check_pictures_against_the_export(page)
    fields.check_fields_and_animation(page)
    fields.check_what_the_page_says(page)
    links.check_links(page)
    pictures.check_saving_keys_and_sharpness(page, downloads)
    models.check_models(page)
    layout.check_phones_and_large_screens(page)
    layout.check_accessibility_and_notices(page)
    formulas.check_formulas_and_gif(page, downloads)
    fields.check_without_webassembly(page)
    pipeline.run_pipeline(page)
    browser_plane_test.run_plane(page, fixture)

    if SHOTS:
        shots.redraw_in_the_browser(page)
        shots.pace(page)
        shots.screenshots(page)


if __name__ == '__main__':
    sys.exit(main())
