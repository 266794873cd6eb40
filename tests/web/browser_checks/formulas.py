"""Formulas' surfaces in the page and Save Animation's GIF, against the export."""

import os
import subprocess
import time
import urllib.parse

from selenium.webdriver.common.by import By

from browser_checks.fixture import (VEXILO, wait_for, check, picture_matches)


def check_formulas_and_gif(page, downloads):
    """A formula from the link or typed in, and the GIF saved or cancelled."""
    def a_formula_from_the_link():
        page.open('#formula=' + urllib.parse.quote('x^2 - y^2') + '&range=2.5&grid=25&azimuth=60')
        assert page.js('return document.getElementById("figure").selectedOptions[0].text') == \
            'x^2 - y^2 (range 2.5, grid 25)'
        picture_matches(page, [5, 60, 45, 11, 10, 30, 0, 0], formula=('x^2 - y^2', '2.5', 25))
        page.js('document.getElementById("copy-link").click()')
        hash_ = urllib.parse.unquote(page.js('return location.hash'))
        assert 'formula=x^2 - y^2&range=2.5&grid=25&' in hash_ and 'figure=' not in hash_, hash_
    check('a link\'s formula, range and grid draw the export\'s surface and stay in the link',
          a_formula_from_the_link)

    def a_formula_the_link_cannot_draw():
        note = lambda: page.js('return document.getElementById("url-note").textContent')
        page.open('#formula=sin(x&grid=1&distance=7')
        assert page.chosen() == 'Cube', page.chosen()
        assert note() == 'Left out of the link, the presets standing in: grid=1 is out of range ' \
            '(2 to 400); formula=sin(x does not parse: Missing parenthesis at column 6.', note()
        assert page.js('return document.getElementById("formula").value') == ''
        picture_matches(page, [0, 30, 45, 7, 10, 30, 0, 0])
        page.open('#figure=Sphere&range=3')
        assert note() == 'Left out of the link, the presets standing in: range=3 belongs to formula.', note()
    check('a link\'s formula that cannot be drawn is left out with the parser\'s word, and a range '
          'without one is refused', a_formula_the_link_cannot_draw)

    def a_formula_typed_in():
        page.open('#figure=Sphere')
        formula = page.driver.find_element(By.ID, 'formula')
        formula.send_keys('sin(x')
        shown = page.js('const f = document.getElementById("formula-failure");'
                        'return [f.hidden, f.textContent, document.getElementById("formula-caret").textContent,'
                        '        document.getElementById("formula-draw").disabled]')
        assert shown == [False, 'Missing parenthesis at column 6', 'sin(x\n     ^', True], shown
        formula.send_keys(') * cos(y)')
        assert page.js('return document.getElementById("formula-failure").hidden')
        page.driver.find_element(By.ID, 'formula-draw').click()
        assert page.js('return document.getElementById("figure").selectedOptions[0].text') == 'sin(x) * cos(y)'
        picture_matches(page, [5, 30, 45, 11, 10, 30, 0, 0], formula=('sin(x) * cos(y)', '2', 40))
        assert 'formula=sin(x) * cos(y)&azimuth=30' in urllib.parse.unquote(page.js(
            'document.getElementById("copy-link").click(); return location.hash'))
    check('a formula typed in is told where it fails, and once it parses draws the export\'s surface',
          a_formula_typed_in)

    def save_animation_is_the_export():
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        page.open('#figure=Surface&azimuth=100&elevation=20')
        # The speeds set without a change, so that the view stands while it is saved.
        page.js('document.getElementById("field-azimuth-speed").value = "8";'
                'document.getElementById("field-elevation-speed").value = "2";')
        page.driver.find_element(By.ID, 'save-animation').click()
        saved = os.path.join(downloads, 'surface.gif')
        assert wait_for(lambda: os.path.exists(saved) and not page.js(
            'return document.getElementById("save-animation").disabled'), 60), 'no GIF was saved'
        assert page.js('return document.getElementById("animation-progress").hidden')
        exported = subprocess.run([VEXILO, '-o', '-', '--format', 'gif', '--figure', 'Surface',
                                   '--azimuth', '100', '--elevation', '20', '--azimuth-speed', '8',
                                   '--elevation-speed', '2'], capture_output=True, check=True).stdout
        assert wait_for(lambda: os.path.getsize(saved) == len(exported))
        with open(saved, 'rb') as gif:
            assert gif.read() == exported, 'the GIF differs from the export\'s'
    check('Save Animation writes the export\'s GIF, byte for byte', save_animation_is_the_export)

    def cancel_stops_the_animation():
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        page.open('#formula=sin(x%20*%20y)&grid=400')  # a few milliseconds a frame

        page.driver.find_element(By.ID, 'save-animation').click()
        assert not page.js('return document.getElementById("animation-progress").hidden'), \
            'no progress is shown'
        page.driver.find_element(By.ID, 'animation-cancel').click()
        assert wait_for(lambda: not page.js('return document.getElementById("save-animation").disabled'))
        assert page.js('return document.getElementById("animation-progress").hidden')
        time.sleep(0.5)
        assert os.listdir(downloads) == [], os.listdir(downloads)
    check('Save Animation shows its progress, and Cancel stops it with nothing saved',
          cancel_stops_the_animation)
