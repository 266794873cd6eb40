"""The page's fields, its animation, and what it says of what it draws and of what it cannot do."""

import os
import subprocess
import tempfile
import time

from selenium.webdriver.common.by import By

from browser_checks.fixture import (SITE, VEXILO, canvas_pixels, wait_for, check, picture_matches)


def check_fields_and_animation(page):
    """A field's change, the buttons' steps and limits, and the animation."""
    def field_change_redraws():
        page.open()
        before = page.redraws()
        page.type_into('distance', '25')
        assert page.redraws() > before, 'no redraw'
        assert page.js('return window.vexiloPage.values()') == [30, 45, 25, 10, 30]
        picture_matches(page, [0, 30, 45, 25, 10, 30, 0, 0])
        assert wait_for(lambda: 'distance=25' in page.js('return location.hash')), 'the link stays'
    check('a field change redraws the picture and the link', field_change_redraws)

    def buttons_step_and_stop():
        page.open()
        page.press('elevation', 'up', 30)
        assert page.field('elevation').get_attribute('value') == '90'
        page.type_into('azimuth', '500')
        assert page.js('return window.vexiloPage.values()')[0] == 500, 'a typed value stays as typed'
        page.driver.find_element(By.ID, 'picture').click()
        assert page.field('azimuth').get_attribute('value') == '360', 'leaving the field clamps'
    check('the buttons step and stop at the limits; a typed value is clamped on leaving', buttons_step_and_stop)

    def animation_advances():
        page.open()
        page.press('azimuth-speed', 'up', 10)
        page.driver.find_element(By.ID, 'picture').click()
        start = int(page.field('azimuth').get_attribute('value'))
        assert wait_for(lambda: int(page.field('azimuth').get_attribute('value')) != start, 2)
        # Stopped again, the azimuth stands.
        page.press('azimuth-speed', 'down', 10)
        time.sleep(0.05)
        stood = page.field('azimuth').get_attribute('value')
        time.sleep(0.3)
        assert page.field('azimuth').get_attribute('value') == stood, 'the azimuth goes on'
    check('the animation advances the azimuth, and stops', animation_advances)


def check_what_the_page_says(page):
    """A failed redraw, a picture where nothing lands, Copy Link's word, a page opened from a file."""
    def export_says(*options):
        """What the export tells on standard error for the options, each line."""
        with tempfile.TemporaryDirectory(prefix='vexilo-export-') as folder:
            told = subprocess.run([VEXILO, '-o', 'p.png', *options], cwd=folder, capture_output=True,
                                  text=True).stderr
        return [line.removeprefix('vexilo: ').removeprefix('Note: ') for line in told.splitlines()]

    def screen_zero_shows_the_error():
        page.open()
        page.type_into('screen', '0')
        assert page.failure() in export_says('--screen', '0'), repr(page.failure())
        assert page.failure().startswith('Cannot draw with --screen 0: '), repr(page.failure())
        assert set(canvas_pixels(page.driver)[2]) == {255}, 'the picture is not cleared'
        page.type_into('screen', '10')
        assert page.failure() == '', 'the error stays'
        picture_matches(page, [0, 30, 45, 11, 10, 30, 0, 0])
    check('screen 0 shows the error in the page and a good value takes it away', screen_zero_shows_the_error)

    def honest_words():
        # Nothing lands: the export's note, and the picture's text alternative says so too.
        page.open('#to-camera=1000')
        note = page.js('const n = document.getElementById("nothing-shown"); return n.hidden ? "" : n.textContent')
        want = next(line for line in export_says('--to-camera', '1000') if line.startswith('nothing'))
        assert note == want[0].upper() + want[1:] + '.', note
        label = page.js('return document.getElementById("picture").getAttribute("aria-label")')
        assert 'Cube' in label and 'nothing of it lands' in label, label
        # The text alternative follows each change.
        page.type_into('to-camera', '30')
        page.choose('Football Field')
        label = page.js('return document.getElementById("picture").getAttribute("aria-label")')
        assert label == 'The Football Field from azimuth 90, elevation 30 and distance 225, through a ' \
            'screen 5 wide at 2 from the eye, in perspective projection.', label
        assert page.js('return document.getElementById("nothing-shown").hidden')
        page.js('document.getElementById("parallel").click()')
        assert page.js('return document.getElementById("picture").getAttribute("aria-label")').endswith(
            'in parallel projection.')

        # Copy Link says what became of it.
        said = 'return document.getElementById("copy-said").textContent'
        origin = page.base.rstrip('/')
        page.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': origin, 'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        page.js('document.getElementById("copy-link").click()')
        assert wait_for(lambda: page.js(said) != ''), 'Copy Link says nothing'
        assert page.js(said) == 'The link to this view is copied.', page.js(said)
        assert page.driver.execute_async_script(
            'navigator.clipboard.readText().then(arguments[0], e => arguments[0](e.message))') == \
            page.js('return location.href')
        page.driver.execute_cdp_cmd('Browser.resetPermissions', {})
        page.driver.execute_cdp_cmd('Browser.setPermission', {
            'origin': origin, 'permission': {'name': 'clipboard-write'}, 'setting': 'denied'})
        page.js('document.getElementById("copy-link").click()')
        assert wait_for(lambda: page.js(said) != ''), 'Copy Link says nothing when refused'
        assert page.js(said).startswith('The browser refused to copy the link ('), page.js(said)
        page.driver.execute_cdp_cmd('Browser.resetPermissions', {})
    check('the page says what it draws, when nothing lands, and what became of Copy Link', honest_words)

    def opened_from_a_file():
        page.driver.get('file://' + os.path.abspath(os.path.join(SITE, 'index.html')))
        assert wait_for(lambda: page.js(
            'const m = document.querySelector(".unsupported"); return m ? m.textContent : ""')), \
            'no word on the file'
        said = page.js('return document.querySelector(".unsupported").textContent')
        assert 'make web-serve' in said, said
    check('opened from a file, the page says to serve its folder', opened_from_a_file)


def check_without_webassembly(page):
    """A browser without WebAssembly."""
    def without_webassembly():
        script = page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                             {'source': 'delete window.WebAssembly;'})
        try:
            page.driver.get('about:blank')
            page.driver.get(page.base)
            assert wait_for(lambda: page.js(
                'const m = document.querySelector(".unsupported"); return m ? m.textContent : ""'))
            assert 'WebAssembly' in page.js('return document.querySelector(".unsupported").textContent')
        finally:
            page.driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                                        {'identifier': script['identifier']})
    check('a browser without WebAssembly gets a plain message', without_webassembly)
