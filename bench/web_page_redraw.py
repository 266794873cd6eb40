#!/usr/bin/python3
"""The page's whole redraw beside its engine's own, in headless Chromium, in one run.

    bench/web_page_redraw.py SITE_DIR [ROUNDS] [--traced]

For each figure at its presets, in alternating rounds: the page redraws its picture, as a zoom
of the browser makes it do (the engine's render, the picture put on the canvas, the words of a
failure), and a second engine in the same page renders the same picture alone. Medians of the
rounds in microseconds, one line per figure, and their ratio (the goal: at most 2.0); last, the
five together. With --traced both follow segment 1 through the pipeline: the engine traces and
marks it, and the page's redraw also writes the Viewing Pipeline's table and readout.
"""

import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

FIGURES = ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field']

TIMES = '''
const [figureName, rounds, traced, done] = arguments;
const median = values => values.sort((a, b) => a - b)[values.length >> 1];
VexiloModule().then(engine => {
  const figure = [...Array(engine._vexilo_figure_count()).keys()].find(
      k => engine.UTF8ToString(engine._vexilo_figure_name(k)) === figureName);
  const preset = [0, 1, 2, 3, 4].map(k => engine._vexilo_figure_preset(figure, k));
  if (traced)
    engine._vexilo_choose_segment(1);
  const size = document.getElementById('picture').width;
  const render = () => engine._vexilo_render(figure, ...preset, 0, size);
  const redraw = () => window.dispatchEvent(new Event('resize'));
  const time = (step, count) => {
    const start = performance.now();
    for (let i = 0; i < count; ++i)
      step();
    return (performance.now() - start) * 1000 / count;
  };
  time(render, 200); // warm: the engine's tiers compile the hot code first
  time(redraw, 200);
  const engineTimes = [], pageTimes = [];
  for (let round = 0; round < rounds; ++round) {
    engineTimes.push(time(render, 100));
    pageTimes.push(time(redraw, 100));
  }
  done([size, median(engineTimes), median(pageTimes)]);
});
'''


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    traced = '--traced' in sys.argv
    arguments = [a for a in sys.argv[1:] if a != '--traced']
    site, rounds = arguments[0], int(arguments[1]) if len(arguments) > 1 else 15
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                             functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with tempfile.TemporaryDirectory() as profile:
        options = Options()
        options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
        for flag in ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', f'--user-data-dir={profile}',
                     '--window-size=1280,800']:
            options.add_argument(flag)
        if os.geteuid() == 0:  # Chromium's sandbox refuses to run as root
            options.add_argument('--no-sandbox')
        driver = webdriver.Chrome(service=Service(shutil.which('chromedriver') or '/usr/bin/chromedriver'),
                                  options=options)
        try:
            driver.set_script_timeout(120)
            base = f'http://127.0.0.1:{server.server_address[1]}/'
            print(f'{"figure":<14} {"engine µs":>10} {"page µs":>10} {"ratio":>7}')
            engines, pages = 0.0, 0.0
            for name in FIGURES:
                driver.get('about:blank')
                driver.get(base + '#figure=' + name.replace(' ', '%20') + ('&trace=1' if traced else ''))
                deadline = time.monotonic() + 10
                while driver.execute_script('return document.body.dataset.ready') != 'true':
                    if time.monotonic() > deadline:
                        raise SystemExit('the page never got ready')
                    time.sleep(0.02)
                size, engine, page = driver.execute_async_script(TIMES, name, rounds, traced)
                print(f'{name.replace(" ", ""):<14} {engine:10.1f} {page:10.1f} {page / engine:7.2f}'
                      f'   ({size} x {size})')
                engines, pages = engines + engine, pages + page
            print(f'{"all five":<14} {engines:10.1f} {pages:10.1f} {pages / engines:7.2f}')
        finally:
            driver.quit()
            server.shutdown()


if __name__ == '__main__':
    main()
