"""With a screenshot folder: the redraw's time, the animation's pace and the page's pictures."""

import os
import time

from selenium.webdriver.common.by import By

from browser_checks.fixture import (SHOTS, FIGURES, metrics)


def redraw_in_the_browser(page):
    """Microseconds a redraw of each figure at its presets takes in Chromium: medians."""
    page.open()
    times = page.driver.execute_async_script('''
        const done = arguments[0];
        VexiloModule().then(m => {
          const times = [];
          for (let figure = 0; figure < m._vexilo_figure_count(); ++figure) {
            const preset = [0, 1, 2, 3, 4].map(k => m._vexilo_figure_preset(figure, k));
            const rounds = [];
            for (let round = 0; round < 16; ++round) {
              const start = performance.now();
              for (let i = 0; i < 100; ++i)
                m._vexilo_render(figure, ...preset, 0, 394);
              rounds.push((performance.now() - start) * 10);
            }
            rounds.sort((a, b) => a - b);
            times.push(rounds[8].toFixed(1));
          }
          done(times);
        });''')
    print('     redraw in Chromium, µs: ' + ', '.join(f'{n} {t}' for n, t in zip(FIGURES, times)))


def pace(page):
    """Degrees a second at speed 10 on both axes: the GIF's pace is 100."""
    page.open('#figure=Surface')
    for name in ['azimuth-speed', 'elevation-speed']:
        page.press(name, 'up', 10)
    page.driver.find_element(By.ID, 'picture').click()
    time.sleep(0.5)
    start_redraws, start = page.redraws(), time.monotonic()
    azimuth0 = int(page.field('azimuth').get_attribute('value'))
    time.sleep(3)
    azimuth1 = int(page.field('azimuth').get_attribute('value'))
    seconds, redraws = time.monotonic() - start, page.redraws() - start_redraws
    print(f'     pace at speed 10 on both axes: {((azimuth1 - azimuth0) % 360) / seconds:.1f} '
          f'degrees a second (the window: 100), {redraws / seconds:.1f} pictures a second')


def screenshots(page):
    """The page at a small phone's size, a phone's upright and on its side, a laptop's and a
    projector's, each with the Observer View open and a segment traced."""
    for width, height in [(320, 568), (390, 844), (844, 390), (1366, 768), (3840, 2160)]:
        metrics(page.driver, width, height)
        page.open('#figure=Football%20Field&azimuth=60&distance=40&view=observer&trace=78')
        time.sleep(0.3)
        page.driver.save_screenshot(os.path.join(SHOTS, f'page-{width}x{height}.png'))
    # After the Division of the cube clipped at distance 3, on a laptop and a phone.
    for width, height in [(1366, 768), (390, 844)]:
        metrics(page.driver, width, height)
        page.open('#figure=Cube&distance=3&view=divided&division=0.6')
        page.js('document.getElementById("divided-view").scrollIntoView({block: "end"})')
        time.sleep(0.3)
        page.driver.save_screenshot(os.path.join(SHOTS, f'page-divided-{width}x{height}.png'))
    metrics(page.driver, 1280, 800)
