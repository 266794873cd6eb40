"""After the Division in the page against `vexilo -o --view divided`."""

import os
import subprocess
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_checks.fixture import (NATIVE, VEXILO, FIGURES, link_of, metrics, canvas_pixels,
                                    differing_pixels, wait_for, check, picture_matches, link_values)


def divided_export_pixels(figure, values, parallel, share, camera, width, height):
    """What vexilo -o --view divided draws at that size, decoded by the desktop."""
    with tempfile.TemporaryDirectory(prefix='vexilo-divided-') as folder:
        file = os.path.join(folder, 'divided.png')
        options = ['--figure', FIGURES[figure], '--projection', 'parallel' if parallel else 'perspective',
                   '--division', str(share), '--size', f'{width}x{height}']
        for name, value in zip(['azimuth', 'elevation', 'distance', 'screen', 'to-camera',
                                'divided-azimuth', 'divided-elevation', 'divided-distance'],
                               [*values, *camera]):
            options += [f'--{name}', str(value)]
        subprocess.run([VEXILO, '-o', file, '--view', 'divided', *options],
                       capture_output=True, check=True)
        return subprocess.run([NATIVE, '--decode'], input=(file + '\n').encode(),
                              capture_output=True, check=True).stdout


def divided_matches(page, figure, values, parallel, share, camera):
    """After the Division's canvas, at its own size, against the export's pixels, its words
    once their glyphs are fetched."""
    assert wait_for(lambda: page.js('return window.vexiloPage.glyphsPending()') == 0)
    width, height, got = canvas_pixels(page.driver, 'divided')
    want = divided_export_pixels(figure, values, parallel, share, camera, width, height)
    assert any(b != 255 for i, b in enumerate(want) if i % 4 != 3), 'the export drew nothing'
    differing = differing_pixels(got, want)
    assert differing == 0, f'{differing} of {width} x {height} pixels differ'


def run_divided(page):
    """After the Division: its pixels, its slider and Play, its camera and its link."""
    views = [
        ('the cube clipped at distance 3, half way', 0, [30, 45, 3, 10, 30], 0, 0.5, [330, 25, 50]),
        ('the football field in parallel', 4, [90, 30, 225, 5, 2], 1, 1, [10, -30, 80]),
        ('the surface in the pyramid\'s frame', 3, [30, 45, 17, 10, 30], 0, 0, [20, 40, 60]),
        ('the sphere in parallel at a share between the slider\'s steps', 1, [200, -30, 5, 10, 30], 1,
         0.123, [200, 60, 30]),
    ]
    for name, figure, values, parallel, share, camera in views:
        def same_pixels(figure=figure, values=values, parallel=parallel, share=share, camera=camera):
            page.open(link_of([figure, *values, parallel, 0]) +
                      f'&view=divided&division={share}&divided-azimuth={camera[0]}'
                      f'&divided-elevation={camera[1]}&divided-distance={camera[2]}')
            assert page.js('return document.getElementById("show-divided").checked')
            assert not page.js('return document.getElementById("divided-view").hidden')
            divided_matches(page, figure, values, parallel, share, camera)
            picture_matches(page, [figure, *values, parallel, 0])
            written = link_values(page)
            assert written['view'] == 'divided' and float(written['division']) == share, written
        check(f'After the Division shows the export\'s pixels: {name}', same_pixels)

    def slider_and_play():
        page.open('#figure=Cube&distance=3&view=divided')
        slider = page.driver.find_element(By.ID, 'division')
        assert slider.get_attribute('value') == '100'
        slider.send_keys(Keys.HOME)
        for _ in range(25):
            slider.send_keys(Keys.ARROW_RIGHT)
        assert slider.get_attribute('value') == '25'
        assert slider.get_attribute('aria-valuetext') == '25% of the way from the pyramid to the box'
        assert wait_for(lambda: link_values(page).get('division') == '0.25'), link_values(page)
        divided_matches(page, 0, [30, 45, 3, 10, 30], 0, 0.25, [330, 25, 50])

        # Play sweeps on from 25 to the box, two steps every 40 ms, and stops there.
        page.js('window.sweep = []; const s = document.getElementById("division");'
                'window.sweepTimer = setInterval(() => window.sweep.push(Number(s.value)), 10);')
        play = page.driver.find_element(By.ID, 'division-play')
        started = time.monotonic()
        play.click()
        assert play.text == 'Pause'
        assert wait_for(lambda: play.text == 'Play', 5), 'the sweep never ends'
        seconds = time.monotonic() - started
        swept = page.js('clearInterval(window.sweepTimer); return window.sweep')
        assert swept == sorted(swept) and swept[-1] == 100, swept
        assert len({v for v in swept if 25 < v < 100}) >= 5, swept
        assert 1.0 <= seconds <= 4, f'the sweep from 25 took {seconds:.2f} s'
        assert wait_for(lambda: link_values(page).get('division') == '1')
        divided_matches(page, 0, [30, 45, 3, 10, 30], 0, 1, [330, 25, 50])

        # From the box, Play starts again from the pyramid's frame; Pause stops it where it is.
        play.click()
        time.sleep(0.5)
        play.click()
        assert play.text == 'Play'
        stood = int(slider.get_attribute('value'))
        assert 0 < stood < 100, stood
        time.sleep(0.3)
        assert int(slider.get_attribute('value')) == stood, 'the sweep goes on after Pause'
        assert wait_for(lambda: link_values(page).get('division') == str(stood / 100)), link_values(page)
        divided_matches(page, 0, [30, 45, 3, 10, 30], 0, stood / 100, [330, 25, 50])
        # Hidden, the view stops its sweep and leaves the link.
        play.click()
        page.driver.find_element(By.ID, 'show-divided').click()
        assert page.js('return document.getElementById("division-play").textContent') == 'Play'
        assert page.js('return document.getElementById("divided-view").hidden')
        assert wait_for(lambda: 'division' not in link_values(page)), link_values(page)
    check('After the Division\'s slider sets the share and Play sweeps it to the box', slider_and_play)

    def camera_moves():
        page.open('#figure=Sphere&view=divided&divided-azimuth=355&divided-elevation=85')
        canvas = page.driver.find_element(By.ID, 'divided')
        camera = lambda: [int(link_values(page)[f'divided-{k}']) for k in ['azimuth', 'elevation', 'distance']]
        # 20 pixels right and 20 up: ten degrees each, round past 359 and up to the pole.
        ActionChains(page.driver).move_to_element(canvas).click_and_hold() \
            .move_by_offset(10, -10).move_by_offset(10, -10).release().perform()
        assert wait_for(lambda: camera() == [5, 90, 50]), camera()
        ActionChains(page.driver).scroll_from_origin(ScrollOrigin.from_element(canvas), 0, -100).perform()
        assert wait_for(lambda: camera() == [5, 90, 45]), camera()
        canvas.send_keys(Keys.ARROW_LEFT)
        canvas.send_keys(Keys.ARROW_DOWN)
        canvas.send_keys('-')
        assert wait_for(lambda: camera()[:2] == [4, 89] and camera()[2] > 45), camera()
        divided_matches(page, 1, [30, 45, 11, 10, 30], 0, 1, camera())
        canvas.send_keys(Keys.HOME)
        assert wait_for(lambda: camera() == [330, 25, 50]), camera()
        canvas.send_keys(Keys.ARROW_RIGHT)
        ActionChains(page.driver).double_click(canvas).perform()
        assert wait_for(lambda: camera() == [330, 25, 50]), camera()
        divided_matches(page, 1, [30, 45, 11, 10, 30], 0, 1, [330, 25, 50])
        label = canvas.get_attribute('aria-label')
        assert label == 'After the Division: the Sphere 100% of the way from the pyramid\'s frame to the box, ' \
            'seen by a camera at azimuth 330, elevation 25 and distance 50.', label
    check('After the Division\'s camera turns by a drag and the arrows, moves by the wheel and + and -, '
          'and Home or a double-click puts it back', camera_moves)

    def follows_the_main_view():
        page.open('#view=divided&division=0.4')
        page.type_into('distance', '3')
        page.driver.find_element(By.ID, 'parallel').click()
        divided_matches(page, 0, [30, 45, 3, 10, 30], 1, 0.4, [330, 25, 50])
        # Both views from outside at once: the link names this one, and places the observer.
        page.driver.find_element(By.ID, 'show-observer').click()
        assert wait_for(lambda: 'observer-azimuth' in link_values(page))
        assert link_values(page)['view'] == 'divided', link_values(page)
    check('After the Division follows the main view\'s values and projection', follows_the_main_view)

    def sharp_at_twice_the_pixels():
        metrics(page.driver, 1280, 800, 2.0)
        try:
            page.open('#figure=Surface&view=divided&division=0.7')
            width, css = page.js('const c = document.getElementById("divided"); return [c.width, c.clientWidth]')
            assert width == round(2 * css), f'the canvas is {width} pixels wide for {css}'
            divided_matches(page, 3, [30, 45, 17, 10, 30], 0, 0.7, [330, 25, 50])
        finally:
            metrics(page.driver, 1280, 800)
    check('at a device pixel ratio of 2 After the Division is the export at twice the size',
          sharp_at_twice_the_pixels)
