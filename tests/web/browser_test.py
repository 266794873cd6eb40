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

import base64
import functools
import http.server
import json
import math
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_plane_test  # noqa: E402  (beside this file)

SITE, NATIVE, VEXILO = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
AXE = os.environ.get('AXE_SCRIPT')  # axe-core's script, which make web-test installs
BOX_MODEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'box.obj')
FIGURES = ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field']
PRESETS = [[30, 45, 11, 10, 30]] * 3 + [[30, 45, 17, 10, 30], [90, 30, 225, 5, 2]]

# The views of the table: figure, azimuth, elevation, distance, screen, to camera, parallel,
# observer. Each figure at its presets, an eye inside the cube, the field close up, parallel, and
# the observer's view.
VIEWS = [(name, [index, *PRESETS[index], 0, 0]) for index, name in enumerate(FIGURES)] + [
    ('an eye inside the cube', [0, 30, 45, 1, 10, 30, 0, 0]),
    ('the football field close up', [4, 60, 20, 40, 5, 2, 0, 0]),
    ('the surface in parallel', [3, 30, 45, 17, 10, 30, 1, 0]),
    ('the football field in parallel', [4, 90, 30, 225, 5, 2, 1, 0]),
    ('the cube from the observer', [0, 30, 45, 11, 10, 30, 0, 1]),
    ('the field from the observer in parallel', [4, 60, 20, 40, 5, 2, 1, 1]),
]


def native_pixels(view, size=394, model=None, formula=None):
    """The export's pixels; figure 5 is the model file given, or the surface of formula, given as
    (expression, range, grid)."""
    line = ' '.join(str(v) for v in [*view, size]) + '\n'
    return subprocess.run([NATIVE, *(['--figure-file', model] if model else []),
                           *(['--formula', *map(str, formula)] if formula else [])],
                          input=line.encode(), capture_output=True, check=True).stdout


def write_large_model(path, n=800):
    """A wavy grid of n x n vertices with a face on each square: about 38 MB for n = 800."""
    with open(path, 'w') as file:
        for i in range(n):
            file.write(''.join(f'v {i / n:.6f} {j / n:.6f} {0.1 * math.sin(i / 20) * math.cos(j / 20):.6f}\n'
                               for j in range(n)))
        for i in range(n - 1):
            file.write(''.join(f'f {i * n + j + 1} {i * n + j + 2} {(i + 1) * n + j + 2} {(i + 1) * n + j + 1}\n'
                               for j in range(n - 1)))


def link_of(view):
    figure, azimuth, elevation, distance, screen, to_camera, parallel, observer = view
    pairs = [('figure', FIGURES[figure]), ('azimuth', azimuth), ('elevation', elevation),
             ('distance', distance), ('screen', screen), ('to-camera', to_camera),
             ('projection', 'parallel' if parallel else 'perspective')]
    if observer:
        pairs.append(('view', 'observer'))
    return '#' + '&'.join(f'{k}={urllib.parse.quote(str(v))}' for k, v in pairs)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                             functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


SANDBOX_HELPER = '/usr/lib/chromium/chrome-sandbox'


def sandbox_cannot_start():
    """Why Chromium's sandbox cannot start here, or '' where it can.

    The sandbox needs user namespaces, or else its setuid helper (Debian's chromium-sandbox),
    which a process that may not gain privileges, or a file system mounted nosuid, keeps from
    working."""
    if os.geteuid() == 0:
        return 'the sandbox refuses to run as root'
    if subprocess.run(['unshare', '--user', '--pid', '--net', '--fork', 'true'],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
        return ''
    try:
        helper = os.stat(SANDBOX_HELPER)
    except OSError:
        return f'no user namespaces and no {SANDBOX_HELPER}'
    with open('/proc/self/status') as status:
        gains_none = any(line.split() == ['NoNewPrivs:', '1'] for line in status)
    if helper.st_uid != 0 or not helper.st_mode & stat.S_ISUID or gains_none or \
            os.statvfs(SANDBOX_HELPER).f_flag & os.ST_NOSUID:
        return f'no user namespaces, and {SANDBOX_HELPER} cannot run as root here'
    return ''


def browser(profile, downloads):
    options = Options()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    for flag in ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', f'--user-data-dir={profile}', '--window-size=1280,800']:
        options.add_argument(flag)
    reason = sandbox_cannot_start()
    if reason:
        if os.geteuid() != 0:
            print(f'     Chromium runs without its sandbox: {reason}')
        options.add_argument('--no-sandbox')
    options.add_experimental_option('prefs', {'download.default_directory': downloads})
    driver = webdriver.Chrome(service=Service(shutil.which('chromedriver') or '/usr/bin/chromedriver'),
                              options=options)
    driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                           {'behavior': 'allow', 'downloadPath': downloads})
    return driver


def metrics(driver, width, height, ratio=1.0):
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {'width': width, 'height': height, 'deviceScaleFactor': ratio,
                            'mobile': width < 600})


# Every control that a finger may touch, where it is smaller than 44 pixels either way: a tick
# box counts with its label.
# What the page compiles in or ships, each named once in its foot and on its licences page.
NOTICES = ['Vexilo', 'tinyobjloader', 'muparser', 'giflib', 'DejaVu Sans']

TOUCH_TARGETS_BELOW_44 = '''
return Array.from(document.querySelectorAll(
    'button, select, input:not([type=checkbox]):not([type=file]), label:has(input[type=checkbox])'))
  .filter(e => e.getClientRects().length > 0)
  .map(e => [e.id || e.textContent.trim() || e.getAttribute('aria-label'), e.getBoundingClientRect()])
  .filter(([, r]) => r.width < 44 || r.height < 44)
  .map(([name, r]) => `${name}: ${Math.round(r.width)} x ${Math.round(r.height)}`);
'''

CANVAS_BYTES = '''
const canvas = document.getElementById(arguments[0]);
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 0x8000)
  text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return [canvas.width, canvas.height, btoa(text)];
'''


def canvas_pixels(driver, canvas='picture'):
    width, height, data = driver.execute_script(CANVAS_BYTES, canvas)
    return width, height, base64.b64decode(data)


def differing_pixels(a, b):
    if len(a) != len(b):
        return max(len(a), len(b)) // 4
    return sum(1 for i in range(0, len(a), 4) if a[i:i + 4] != b[i:i + 4])


def wait_for(condition, seconds=5.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return condition()


class Page:
    def __init__(self, driver, base):
        self.driver, self.base = driver, base

    def open(self, link=''):
        # A new document each time: about:blank between two loads of the same address.
        self.driver.get('about:blank')
        self.driver.get(self.base + link)
        assert wait_for(lambda: self.driver.execute_script(
            'return document.body.dataset.ready === "true"')), 'the page never got ready'

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def field(self, name):
        return self.driver.find_element(By.ID, f'field-{name}')

    def type_into(self, name, text):
        field = self.field(name)
        field.click()
        self.js('arguments[0].select()', field)
        field.send_keys(text)

    def press(self, name, button, times):
        element = self.driver.find_element(By.CSS_SELECTOR, f'[data-name="{name}"] .{button}')
        for _ in range(times):
            element.click()

    def choose(self, figure):
        Select(self.driver.find_element(By.ID, 'figure')).select_by_visible_text(figure)

    def chosen(self):
        return self.js('return document.getElementById("figure").selectedOptions[0].text')

    def open_model(self, path):
        self.driver.find_element(By.ID, 'model-file').send_keys(path)

    def model_failure(self):
        return self.js('const f = document.getElementById("model-failure"); return f.hidden ? "" : f.textContent')

    def redraws(self):
        return self.js('return window.vexiloPage.redraws()')

    def failure(self):
        return self.js('const f = document.getElementById("failure"); return f.hidden ? "" : f.textContent')


failures = []


def check(name, test):
    try:
        test()
        print(f'ok   {name}')
    except Exception as error:  # every check is reported, the run fails at the end
        failures.append(name)
        print(f'FAIL {name}: {error}')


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


def picture_matches(page, view, canvas='picture', model=None, formula=None, size=394):
    """The canvas against the export's pixels, at 394 x 394 or, with size None, at its own size."""
    # The observer's words come once the glyphs of their size are fetched.
    assert wait_for(lambda: page.js('return window.vexiloPage.glyphsPending()') == 0)
    width, height, got = canvas_pixels(page.driver, canvas)
    assert size is None or (width, height) == (size, size), f'the canvas is {width} x {height}'
    want = native_pixels(view, width, model=model, formula=formula)
    assert any(b != 255 for i, b in enumerate(want) if i % 4 != 3), 'the export drew nothing'
    differing = differing_pixels(got, want)
    assert differing == 0, f'{differing} pixels differ'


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


def link_values(page):
    """The values of the page's link, by key."""
    return dict(urllib.parse.parse_qsl(page.js('return location.hash').lstrip('#')))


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
def decoded_png(page, png):
    """A PNG file's pixels as the browser decodes them into a canvas of the page, read as the
    picture's canvas is."""
    page.driver.execute_async_script('''
        const done = arguments[1];
        const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
        createImageBitmap(new Blob([bytes], {type: 'image/png'})).then(bitmap => {
          document.getElementById('decoded')?.remove();
          const c = document.createElement('canvas');
          c.id = 'decoded';
          c.width = bitmap.width; c.height = bitmap.height;
          c.getContext('2d').drawImage(bitmap, 0, 0);
          document.body.appendChild(c);
          done();
        });''', base64.b64encode(png).decode())
    return canvas_pixels(page.driver, 'decoded')


def exported(*options):
    """The PNG that `vexilo -o p.png OPTIONS` writes."""
    with tempfile.TemporaryDirectory(prefix='vexilo-export-') as folder:
        subprocess.run([VEXILO, '-o', 'p.png', *options], cwd=folder, check=True, capture_output=True)
        with open(os.path.join(folder, 'p.png'), 'rb') as file:
            return file.read()


def run(page, downloads):
    run_divided(page)
    for name, view in VIEWS:
        def same_pixels(view=view):
            page.open(link_of(view))
            if view[7]:  # the observer's canvas made square, as the export draws it
                page.js('const c = document.getElementById("observer");'
                        'c.style.width = c.style.height = "394px"; c.style.aspectRatio = "auto";')
                assert wait_for(lambda: page.js('const c = document.getElementById("observer");'
                                                'return [c.width, c.height]') == [394, 394])
            picture_matches(page, view, 'observer' if view[7] else 'picture')
        check(f'the canvas shows the export\'s pixels: {name}', same_pixels)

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

    def link_restores_a_view():
        page.open('#figure=Football%20Field&azimuth=60&distance=40&projection=parallel')
        assert page.js('return document.getElementById("figure").selectedOptions[0].text') == 'Football Field'
        assert page.js('return window.vexiloPage.values()') == [60, 30, 40, 5, 2]
        assert page.js('return document.getElementById("parallel").checked')
        picture_matches(page, [4, 60, 30, 40, 5, 2, 1, 0])
    check('the link restores a view', link_restores_a_view)

    def garbage_in_the_link():
        page.open('#figure=Nonesuch&azimuth=abc&elevation=12&colour=red')
        assert page.js('return window.vexiloPage.values()') == [30, 12, 11, 10, 30]
        note = page.js('return document.getElementById("url-note").textContent')
        assert 'azimuth=abc' in note and 'figure=Nonesuch' in note and 'colour' in note, note
    check('a link\'s garbage is ignored with a note and the presets stand in', garbage_in_the_link)

    def choosing_a_figure_shows_it():
        page.open()
        # The sphere's presets are the cube's, and a model's are too: only the figure changes.
        page.choose('Sphere')
        picture_matches(page, [1, 30, 45, 11, 10, 30, 0, 0])
        assert 'figure=Sphere&' in page.js('return location.hash'), page.js('return location.hash')
        page.open_model(BOX_MODEL)
        assert wait_for(lambda: page.chosen() == 'box.obj'), 'the model is not chosen'
        picture_matches(page, [5, 30, 45, 11, 10, 30, 0, 0], model=BOX_MODEL)
        page.choose('Cube')
        picture_matches(page, [0, 30, 45, 11, 10, 30, 0, 0])
        assert 'figure=Cube&' in page.js('return location.hash'), page.js('return location.hash')
        # A refused model's message goes with the next figure chosen.
        with tempfile.TemporaryDirectory(prefix='vexilo-model-') as folder:
            bad = os.path.join(folder, 'bad.obj')
            with open(bad, 'w') as file:
                file.write('v 0 0 0\n')
            page.open_model(bad)
            assert wait_for(lambda: page.model_failure() != ''), 'no message for the bad model'
            page.choose('Sphere')
            assert page.model_failure() == '', page.model_failure()
    check('choosing a figure at the same presets shows it and puts it in the link', choosing_a_figure_shows_it)

    def link_read_as_the_command_line():
        page.open('#figure=sPhErE&azimuth=-2147483648&projection=PARALLEL')
        assert page.chosen() == 'Sphere'
        assert page.js('return window.vexiloPage.values()') == [-2147483648, 45, 11, 10, 30]
        picture_matches(page, [1, -2147483648, 45, 11, 10, 30, 1, 0])
        assert page.js('return document.getElementById("url-note").hidden')
        # A key that is missing takes its preset, the projection and the view too.
        page.js('location.hash = "#figure=Surface&view=observer"')
        assert wait_for(lambda: page.chosen() == 'Surface')
        page.js('location.hash = "#figure=Cube&elevation=10"')
        assert wait_for(lambda: page.js('return window.vexiloPage.values()') == [30, 10, 11, 10, 30])
        assert not page.js('return document.getElementById("parallel").checked'), 'the projection stays'
        assert page.js('return document.getElementById("observer-view").hidden'), 'the observer stays'
        # A long key that no view has wraps within the picture's column.
        page.open('#' + 'k' * 400 + '=1')
        fits = page.js('const n = document.getElementById("url-note");'
                       'const p = document.getElementById("picture").getBoundingClientRect();'
                       'return [n.scrollWidth <= n.clientWidth, n.getBoundingClientRect().right <= p.right + 1,'
                       '        n.textContent.includes("k".repeat(400))]')
        assert fits == [True, True, True], fits
    check('the link is read as the command line reads it', link_read_as_the_command_line)

    def save_picture_is_the_export():
        page.open('#figure=Surface&azimuth=75')
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        page.driver.find_element(By.ID, 'save').click()
        assert wait_for(lambda: any(n.endswith('.png') for n in os.listdir(downloads)), 15), \
            f'no picture among {os.listdir(downloads)}'
        name = next(n for n in os.listdir(downloads) if n.endswith('.png'))
        with open(os.path.join(downloads, name), 'rb') as file:
            width, height, data = decoded_png(page, file.read())
        assert (width, height) == (394, 394)
        differing = differing_pixels(data, native_pixels([3, 75, 45, 17, 10, 30, 0, 0]))
        assert differing == 0, f'{differing} pixels differ'
    check('Save Picture writes the export\'s pixels', save_picture_is_the_export)

    def keys_on_the_picture():
        page.open()
        picture = page.driver.find_element(By.ID, 'picture')
        picture.click()
        picture.send_keys('\ue014')  # right arrow: the azimuth's step
        picture.send_keys('+')
        picture.send_keys('p')
        assert page.js('return window.vexiloPage.values()') == [35, 45, 10, 10, 30]
        assert page.js('return document.getElementById("parallel").checked')
        picture.send_keys('\ue011')  # Home
        assert page.js('return window.vexiloPage.values()') == [30, 45, 11, 10, 30]
    check('the keys on the picture turn, zoom, switch the projection and reset', keys_on_the_picture)

    def drag_and_wheel():
        page.open('#azimuth=355&elevation=85')
        picture = page.driver.find_element(By.ID, 'picture')
        # 20 pixels right and 20 up: ten degrees each, the azimuth round past 359, the
        # elevation stopping at 90.
        ActionChains(page.driver).move_to_element(picture).click_and_hold() \
            .move_by_offset(10, -10).move_by_offset(10, -10).release().perform()
        assert page.js('return window.vexiloPage.values()')[:2] == [5, 90]
        # One notch away from the user: a tenth of the distance closer, at least one step.
        ActionChains(page.driver).scroll_from_origin(ScrollOrigin.from_element(picture), 0, -100) \
            .perform()
        assert wait_for(lambda: page.js('return window.vexiloPage.values()')[2] == 10)
        picture_matches(page, [0, 5, 90, 10, 10, 30, 0, 0])
    check('a drag turns the eye and the wheel brings it closer', drag_and_wheel)

    def sharp_at_twice_the_pixels():
        metrics(page.driver, 1280, 800, 2.0)
        try:
            page.open('#figure=Sphere')
            width, height, got = canvas_pixels(page.driver)
            assert (width, height) == (788, 788), f'the canvas is {width} x {height}'
            differing = differing_pixels(got, native_pixels([1, 30, 45, 11, 10, 30, 0, 0], 788))
            assert differing == 0, f'{differing} pixels differ from --size 788'
        finally:
            metrics(page.driver, 1280, 800)
    check('at a device pixel ratio of 2 the canvas is the export at twice the size', sharp_at_twice_the_pixels)

    def observer_words_at_twice_the_pixels():
        metrics(page.driver, 1280, 800, 2.0)
        try:
            view = [4, 90, 30, 225, 5, 2, 0, 1]
            page.open(link_of(view))
            page.js('const c = document.getElementById("observer");'
                    'c.style.width = c.style.height = "350px"; c.style.aspectRatio = "auto";')
            assert wait_for(lambda: page.js('const c = document.getElementById("observer");'
                                            'return [c.width, c.height]') == [700, 700])
            picture_matches(page, view, 'observer', size=700)
        finally:
            metrics(page.driver, 1280, 800)
    check('at a device pixel ratio of 2 the observer\'s words are the export\'s at twice the size',
          observer_words_at_twice_the_pixels)

    def open_wire_frame_shows_the_model():
        page.open('#view=observer')
        page.driver.find_element(By.ID, 'model-file').send_keys(BOX_MODEL)
        assert wait_for(lambda: page.js('return document.getElementById("figure").selectedOptions[0].text')
                        == 'box.obj'), 'the model is not chosen'
        assert page.js('return Array.from(document.getElementById("figure").options, o => o.text)') \
            == [*FIGURES, 'box.obj']
        assert page.js('return window.vexiloPage.values()') == [30, 45, 11, 10, 30]
        assert page.js('return document.getElementById("model-failure").hidden')
        picture_matches(page, [5, 30, 45, 11, 10, 30, 0, 0], model=BOX_MODEL)
        page.js('const c = document.getElementById("observer");'
                'c.style.width = c.style.height = "394px"; c.style.aspectRatio = "auto";')
        assert wait_for(lambda: page.js('const c = document.getElementById("observer");'
                                        'return [c.width, c.height]') == [394, 394])
        picture_matches(page, [5, 30, 45, 11, 10, 30, 0, 1], 'observer', model=BOX_MODEL)
        page.js('document.getElementById("copy-link").click()')
        assert 'figure=' not in page.js('return location.hash'), 'the link names the model'

        # A file the reader refuses: its message in the page, the list and the picture as they were.
        folder = tempfile.mkdtemp(prefix='vexilo-model-')
        try:
            with open(os.path.join(folder, 'bad.obj'), 'w') as file:
                file.write('v 0 0 0\nv 1 0 0\nf 1 2 3\n')
            exported = subprocess.run([VEXILO, '-o', 'bad.png', '--figure-file', 'bad.obj'],
                                      cwd=folder, capture_output=True, text=True)
            assert exported.returncode == 1
            message = exported.stderr.strip().removeprefix('vexilo: ')
            page.driver.find_element(By.ID, 'model-file').send_keys(os.path.join(folder, 'bad.obj'))
            assert wait_for(lambda: page.js(
                'const f = document.getElementById("model-failure"); return f.hidden ? "" : f.textContent')
                == message), page.js('return document.getElementById("model-failure").textContent')
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        assert page.js('return Array.from(document.getElementById("figure").options, o => o.text)') \
            == [*FIGURES, 'box.obj']
        assert page.js('return document.getElementById("figure").selectedOptions[0].text') == 'box.obj'
        picture_matches(page, [5, 30, 45, 11, 10, 30, 0, 0], model=BOX_MODEL)
    check('Open Wire Frame... shows the model as the export draws it, and a bad file\'s message',
          open_wire_frame_shows_the_model)

    def a_model_that_grows_the_engines_memory():
        # More bytes than the engine's first 16 MiB: taking them grows its memory, and the
        # picture after that is shown from the grown memory, not from the one it replaced.
        folder = tempfile.mkdtemp(prefix='vexilo-model-')
        try:
            padded = os.path.join(folder, 'padded.obj')
            with open(BOX_MODEL) as box, open(padded, 'w') as file:
                file.write(box.read())
                file.write(('#' + ' ' * 1022 + '\n') * (24 * 1024))
            page.open()
            page.driver.find_element(By.ID, 'model-file').send_keys(padded)
            assert wait_for(lambda: page.js(
                'return document.getElementById("figure").selectedOptions[0].text') == 'padded.obj',
                seconds=30), 'the model is not chosen'
            picture_matches(page, [5, 30, 45, 11, 10, 30, 0, 0], model=padded)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    check('a model larger than the engine\'s first memory is shown from the memory it grows to',
          a_model_that_grows_the_engines_memory)
    def large_model_is_read_aside():
        with tempfile.TemporaryDirectory(prefix='vexilo-model-') as folder:
            large = os.path.join(folder, 'large.obj')
            write_large_model(large)
            progress_shown = 'return !document.getElementById("model-progress").hidden'
            parsing = progress_shown + ' && !document.getElementById("model-bar").hasAttribute("value")'
            page.open()
            # Cancelled, it stops at once and leaves the list as it was.
            page.open_model(large)
            assert wait_for(lambda: page.js(progress_shown)), 'no progress shown'
            page.driver.find_element(By.ID, 'model-cancel').click()
            assert not page.js(progress_shown), 'the progress stays'
            assert page.js('return document.getElementById("model-said").textContent') == \
                'large.obj: not opened, as asked'
            assert page.js('return Array.from(document.getElementById("figure").options, o => o.text)') \
                == FIGURES
            time.sleep(3)  # long enough for the whole model to have been read
            assert page.chosen() == 'Cube' and page.model_failure() == ''

            # Read whole: the bytes read told as they come, the page drawing all the while.
            page.js('window.barValues = [];'
                    'const bar = document.getElementById("model-bar");'
                    'new MutationObserver(() => window.barValues.push(bar.value)).observe('
                    '  document.getElementById("model-said"), {childList: true, subtree: true, characterData: true});')
            page.open_model(large)
            assert wait_for(lambda: page.js(parsing), 20), 'the reader never reads the model'
            page.type_into('distance', '25')
            assert page.js(parsing), 'the model was read before the page could be tried'
            picture_matches(page, [0, 30, 45, 25, 10, 30, 0, 0])
            assert wait_for(lambda: page.chosen() == 'large.obj', 60), 'the model is not chosen'
            size = os.path.getsize(large)
            told = page.js('return window.barValues')
            assert len([v for v in told if 0 < v < size]) >= 2 and size in told, told
            assert page.model_failure() == ''
            picture_matches(page, [5, 30, 45, 11, 10, 30, 0, 0], model=large)
    check('a large model is read beside the page, with its progress and a Cancel', large_model_is_read_aside)

    def model_opened_while_the_window_grows():
        with tempfile.TemporaryDirectory(prefix='vexilo-model-') as folder:
            model = os.path.join(folder, 'grown.obj')
            write_large_model(model, 300)
            page.open()
            # Each time a file is read or the reading is told, the picture grows by 2000 pixels a
            # side, up to 6000, and with it the engine's memory.
            page.js('''
                const grow = () => {
                  const p = document.getElementById("picture");
                  p.style.maxWidth = p.style.maxHeight = "none";
                  p.style.width = p.style.height = `${Math.min(p.clientWidth + 2000, 6000)}px`;
                  window.dispatchEvent(new Event("resize"));
                };
                const read = Blob.prototype.arrayBuffer;
                Blob.prototype.arrayBuffer = function () { grow(); return read.call(this); };
                const said = document.getElementById("model-said");
                if (said)
                  new MutationObserver(grow).observe(said, {childList: true, subtree: true, characterData: true});''')
            page.open_model(model)
            assert wait_for(lambda: page.chosen() == 'grown.obj' or page.model_failure() != '', 30), \
                'the model is neither chosen nor refused'
            assert page.model_failure() == '', page.model_failure()
            assert page.js('return document.getElementById("picture").clientWidth') > 1500, 'the picture never grew'
            page.js('const p = document.getElementById("picture");'
                    'p.style.width = p.style.height = p.style.maxWidth = p.style.maxHeight = "";'
                    'window.dispatchEvent(new Event("resize"));')
            picture_matches(page, [5, 30, 45, 11, 10, 30, 0, 0], model=model)
    check('a model opened while the window grows opens', model_opened_while_the_window_grows)

    def model_too_large_is_refused_at_once():
        with tempfile.TemporaryDirectory(prefix='vexilo-model-') as folder:
            huge = os.path.join(folder, 'huge.obj')
            with open(huge, 'wb') as file:
                file.truncate(600 << 20)  # sparse: it takes no room on the disk
            page.open()
            page.open_model(huge)
            assert wait_for(lambda: page.model_failure() != '', 2), 'no refusal within 2 seconds'
            assert page.model_failure() == 'huge.obj: 600 MiB is more than the page can hold (512 MiB); ' \
                'the desktop program opens models up to 1024 MiB', page.model_failure()
            assert page.js('return document.getElementById("model-progress").hidden')
    check('a model too large for the page is refused at once, with its size', model_too_large_is_refused_at_once)

    def phones():
        try:
            for width, height in [(320, 568), (390, 844)]:
                metrics(page.driver, width, height)
                page.open('#figure=Sphere%20In%20Cube&trace=5')  # the pipeline open
                wide, inner, top, bottom = page.js(
                    'const p = document.getElementById("picture").getBoundingClientRect();'
                    'return [document.documentElement.scrollWidth, innerWidth, p.top, p.bottom]')
                assert wide <= width and inner == width, f'{wide} pixels wide at {width}'
                assert top >= 0 and bottom <= height, f'at {width} x {height} the picture ends at {bottom}'
                small = page.js(TOUCH_TARGETS_BELOW_44)
                assert small == [], f'at {width}: {small}'
                # Ticked at the foot of the controls, the Observer View shows where the user is,
                # and After the Division, under it, too.
                for tick, canvas in [('show-observer', 'observer'), ('show-divided', 'divided')]:
                    page.js(f'document.getElementById("{tick}").scrollIntoView({{block: "end"}})')
                    page.driver.find_element(By.ID, tick).click()
                    assert wait_for(lambda: page.js(
                        f'const o = document.getElementById("{canvas}").getBoundingClientRect();'
                        'return o.height > 100 && o.top >= 0 && o.bottom <= innerHeight')), \
                        f'at {width} the {canvas} view is out of sight'
                wide = page.js('return document.documentElement.scrollWidth')
                assert wide <= width, f'with the views from outside, {wide} pixels wide at {width}'
                small = page.js(TOUCH_TARGETS_BELOW_44)
                assert small == [], f'at {width} with the views from outside: {small}'
            metrics(page.driver, 844, 390)
            page.open()
            height, bottom = page.js('const p = document.getElementById("picture").getBoundingClientRect();'
                                     'return [p.height, p.bottom]')
            assert 300 <= height and bottom <= 390, f'on its side the picture is {height} high, to {bottom}'
        finally:
            metrics(page.driver, 1280, 800)
    check('on a phone nothing is wider than the screen, the picture is whole, targets are 44 pixels '
          'and the observer shows where the user is', phones)

    def pinch_and_turn():
        metrics(page.driver, 390, 844)
        page.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        try:
            page.open('#distance=20&view=observer')
            box = page.js('const p = document.getElementById("picture").getBoundingClientRect();'
                          'return [p.left + p.width / 2, p.top + p.height / 2]')
            x, y = box

            def touch(kind, *points):
                page.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
                    'type': kind, 'touchPoints': [{'x': px, 'y': py, 'id': k} for k, (px, py) in enumerate(points)]})
            # Two fingers 40 pixels apart part to 80: the eye comes twice as close, and turns not.
            touch('touchStart', (x - 20, y), (x + 20, y))
            for step in range(1, 11):
                touch('touchMove', (x - 20 - 2 * step, y + step), (x + 20 + 2 * step, y + step))
            touch('touchEnd')
            assert page.js('return window.vexiloPage.values()') == [30, 45, 10, 10, 30], \
                page.js('return window.vexiloPage.values()')
            # One finger 20 pixels across turns the azimuth ten degrees.
            touch('touchStart', (x, y))
            for step in range(1, 5):
                touch('touchMove', (x + 5 * step, y))
            touch('touchEnd')
            assert page.js('return window.vexiloPage.values()') == [40, 45, 10, 10, 30], \
                page.js('return window.vexiloPage.values()')
            picture_matches(page, [0, 40, 45, 10, 10, 30, 0, 0], size=None)
        finally:
            page.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
            metrics(page.driver, 1280, 800)
    check('two fingers pinch the distance and one finger turns', pinch_and_turn)

    def large_screens():
        try:
            metrics(page.driver, 3840, 2160)
            page.open('#figure=Surface&view=observer')
            picture, observer, wide = page.js(
                'const p = document.getElementById("picture"), o = document.getElementById("observer");'
                'return [[p.clientWidth, p.clientHeight], [o.clientWidth, o.clientHeight],'
                '        document.documentElement.scrollWidth]')
            assert picture[0] >= 1500 and picture[1] <= 2160, f'at 3840 x 2160 the picture is {picture}'
            assert observer[1] <= picture[1] and observer[0] <= picture[0] * 4 / 3, \
                f'the observer {observer} dwarfs the picture {picture}'
            assert wide <= 3840
            picture_matches(page, [3, 30, 45, 17, 10, 30, 0, 0], size=None)
            metrics(page.driver, 1366, 768)
            page.open('#view=observer')
            picture, observer = page.js(
                'const p = document.getElementById("picture"), o = document.getElementById("observer");'
                'return [[p.clientWidth, p.clientHeight], [o.clientWidth, o.clientHeight]]')
            assert observer[1] <= picture[1], f'the observer {observer} dwarfs the picture {picture}'
        finally:
            metrics(page.driver, 1280, 800)
    check('on a large screen the picture grows with it, and the observer never dwarfs it', large_screens)

    def accessible():
        assert AXE and os.path.isfile(AXE), 'no axe-core: AXE_SCRIPT names no file (make web-test installs it)'
        with open(AXE) as file:
            axe = file.read()
        try:
            for width, height, link in [(1280, 800, '#view=observer'), (390, 844, '#figure=Sphere'),
                                        (1280, 800, '#view=divided&division=0.5'), (320, 568, '#view=divided'),
                                        (1280, 800, '#screen=0&colour=red'), (1280, 800, '#to-camera=1000'),
                                        (3840, 2160, '#figure=Football%20Field&view=observer&trace=78'),
                                        (1280, 800, '#segment=0,0,0,3,0,0&trace=segment'),
                                        (390, 844, '#distance=1&trace=3&view=observer'),
                                        (1280, 800, '#screen=0&trace=3')]:
                metrics(page.driver, width, height)
                page.open(link)
                page.js('document.getElementById("model-progress").hidden = false;'
                        'document.getElementById("copy-said").textContent = "The link to this view is copied.";'
                        'document.getElementById("copy-trace-said").textContent = "The trace is copied.";'
                        'const own = document.getElementById("own-failure");'
                        'own.textContent = "The segment is not six finite numbers"; own.hidden = false;')
                page.js(axe)
                violations = page.driver.execute_async_script(
                    'axe.run(document, {resultTypes: ["violations"]}).then(r => arguments[0]('
                    '  r.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(" ")).join(", ")}`)),'
                    '  e => arguments[0]([String(e)]))')
                assert violations == [], f'at {width} x {height} {link}: {violations}'
        finally:
            metrics(page.driver, 1280, 800)
    check('axe-core finds no violation on the page, at a phone\'s size and a projector\'s, with its messages',
          accessible)

    def focus_stays_visible():
        page.open('#view=observer')
        page.js('document.getElementById("show-divided").click()')  # the focus stays where it was
        page.js('document.activeElement.blur()')
        seen = set()
        for _ in range(40):
            ActionChains(page.driver).send_keys(Keys.TAB).perform()
            name, outline = page.js(
                'const e = document.activeElement, s = getComputedStyle(e);'
                'return [e.id || e.tagName, s.outlineStyle !== "none" && parseFloat(s.outlineWidth) >= 2]')
            if name == 'BODY':  # past the last control
                break
            assert outline, f'{name} shows no focus'
            seen.add(name)
        assert {'figure', 'field-azimuth', 'reset', 'copy-link', 'picture', 'observer', 'show-divided',
                'divided', 'division', 'division-play'} <= seen, seen
    check('the focus is seen on every control that the Tab key reaches', focus_stays_visible)

    def licences():
        page.open()
        footer = page.js('return document.querySelector("footer").textContent')
        for name in NOTICES:
            assert footer.count(name) == 1, f'the foot names {name} {footer.count(name)} times'
        page.driver.find_element(By.CSS_SELECTOR, 'footer a[href="licences.html"]').click()
        assert wait_for(lambda: page.js('return document.title') == 'Vexilo: licences')
        shown = page.js('return Array.from(document.querySelectorAll("pre"), p => p.textContent)')
        with open('/usr/include/tiny_obj_loader.h') as header:
            loader = header.read().split('*/')[0].removeprefix('/*').strip()
        assert loader in shown, 'no notice of the model loader'
        headings = page.js('return Array.from(document.querySelectorAll("h2"), h => h.textContent)')
        assert [h.split(',')[0] for h in headings] == NOTICES, headings
        with open('/usr/share/doc/fonts-dejavu-core/copyright') as notice:
            assert notice.read().strip() in shown, 'no notice of the font'
        assert any('muparser' in text.lower() for text in shown[2:3]), 'no notice of the parser'
        assert any('giflib' in text.lower() for text in shown[3:4]), 'no notice of the encoder'
        own = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'LICENSE')
        if os.path.exists(own):
            with open(own) as file:
                assert file.read().strip() in shown, 'no notice of Vexilo\'s own'
        if AXE and os.path.isfile(AXE):
            with open(AXE) as file:
                page.js(file.read())
            violations = page.driver.execute_async_script(
                'axe.run(document).then(r => arguments[0](r.violations.map(v => v.id)))')
            assert violations == [], violations
    check('the page links the notices of what it holds', licences)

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

    run_pipeline(page)
    browser_plane_test.run_plane(page, sys.modules[__name__])

    if SHOTS:
        redraw_in_the_browser(page)
        pace(page)
        screenshots(page)


def eye_frame(azimuth, elevation, distance):
    """The eye and its axes from the definitions: the eye on the sphere round the world's origin
    at the azimuth (from -y towards x) and the elevation, looking at the origin, x to the right
    and y up."""
    a, e = math.radians(azimuth), math.radians(elevation)
    eye = (distance * math.cos(e) * math.sin(a), -distance * math.cos(e) * math.cos(a),
           distance * math.sin(e))
    ahead = tuple(-c / distance for c in eye)
    cross = lambda p, q: (p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0])
    right = cross(ahead, (0, 0, 1))
    length = math.hypot(*right)
    right = tuple(c / length for c in right)
    return eye, right, cross(right, ahead), ahead


def seen(point, azimuth, elevation, distance, screen, to_camera, size=394):
    """A world point in the eye's frame, and its pixel on a size x size picture: where the ray
    from the eye meets the W x W screen at D, within +-W/2, then the picture's columns and rows."""
    eye, right, up, ahead = eye_frame(azimuth, elevation, distance)
    d = [p - e for p, e in zip(point, eye)]
    x, y, z = (sum(a * b for a, b in zip(axis, d)) for axis in (right, up, ahead))
    u, v = (to_camera * c / z / (screen / 2) for c in (x, y))
    return (x, y, z), (round((u + 1) / 2 * (size - 1)), size - 1 - round((v + 1) / 2 * (size - 1)))


def numbers_in(text):
    return [float(n) for n in text.replace('(', ' ').replace(')', ' ').replace(',', ' ').split()]


def markdown_trace(*options):
    """`vexilo --trace ... --format markdown`: the text, the table's rows and the notes."""
    text = subprocess.run([VEXILO, '--format', 'markdown', *options], capture_output=True,
                          text=True, check=True).stdout
    rows = [line[2:-2].split(' | ') for line in text.splitlines()
            if line.startswith('| ') and not line.startswith(('| Stage', '| ---'))]
    notes = [line.split('**: ', 1)[1] for line in text.splitlines() if line.startswith('- **')]
    heading = text.splitlines()[0].split('**: ', 1)[1]
    return text, rows, notes, heading


TRACE_TABLE = '''
return Array.from(document.querySelectorAll('#trace-rows tr'), tr => [tr.dataset.kind,
  tr.classList.contains('current'), ...Array.from(tr.cells, c => c.textContent)]);
'''


def run_pipeline(page):
    """The Viewing Pipeline: the segment traced against `vexilo --trace`, its marks against the
    export's, the choosing by click and keys, a segment of one's own, Copy Trace and the readout
    against the eye's frame worked out from its definition."""
    def panel_open():
        return page.js('return document.getElementById("pipeline").open')

    def said(element):
        return page.js(f'return document.getElementById("{element}").textContent')

    def set_stage_last():
        while page.js('return !document.getElementById("next-stage").disabled'):
            page.driver.find_element(By.ID, 'next-stage').click()

    # The views from outside as large as the picture, whose pixels the trace counts, as the
    # export's are as large as the picture it traces on.
    def square_observer(canvas='observer'):
        page.js(f'const c = document.getElementById("{canvas}");'
                'c.style.width = c.style.height = "394px"; c.style.aspectRatio = "auto";')
        assert wait_for(lambda: page.js(f'const c = document.getElementById("{canvas}");'
                                        'return [c.width, c.height]') == [394, 394])

    # Each with the export's options, the trace last.
    marks = [
        ('an edge of the cube', '#trace=3', ['--trace', '3']),
        ('an edge clipped at both ends', '#distance=3&trace=3', ['--distance', '3', '--trace', '3']),
        ('a line of the football field in parallel', '#figure=Football%20Field&trace=40&projection=parallel',
         ['--figure', 'Football Field', '--projection', 'parallel', '--trace', '40']),
        ('a segment of one\'s own', '#segment=-2,0.5,0,2,-0.5,0.25&trace=segment',
         ['--segment', '-2,0.5,0,2,-0.5,0.25', '--trace', 'segment']),
        # --segment alone marks the segment, and so does the link.
        ('a segment of one\'s own alone', '#segment=-2,0.5,0,2,-0.5,0.25', ['--segment', '-2,0.5,0,2,-0.5,0.25']),
    ]
    for name, link, options in marks:
        def marked_as_exported(link=link, options=options):
            page.open(link)
            assert panel_open(), 'the pipeline stays closed'
            width, height, got = canvas_pixels(page.driver)
            want = decoded_png(page, exported(*options))[2]
            assert differing_pixels(got, want) == 0, f'{differing_pixels(got, want)} pixels differ'
            if options[-2] == '--trace' and options[-1] != 'segment':
                assert got != decoded_png(page, exported(*options[:-2]))[2], 'no mark'
            # The observer marks the stages up to the one shown: at the last, all of them.
            page.open(link + '&view=observer')
            square_observer()
            assert wait_for(lambda: page.js('return window.vexiloPage.glyphsPending()') == 0)
            first = canvas_pixels(page.driver, 'observer')[2]
            set_stage_last()
            got = canvas_pixels(page.driver, 'observer')[2]
            want = decoded_png(page, exported('--view', 'observer', *options))[2]
            assert differing_pixels(got, want) == 0, f'observer: {differing_pixels(got, want)} pixels differ'
            assert first != got, 'the stages mark nothing more'
            # After the Division marks them too, at its own size.
            page.open(link + '&view=divided')
            square_observer('divided')
            set_stage_last()
            assert wait_for(lambda: page.js('return window.vexiloPage.glyphsPending()') == 0)
            got = canvas_pixels(page.driver, 'divided')[2]
            want = decoded_png(page, exported('--view', 'divided', '--size', '394x394',
                                              *options))[2]
            assert differing_pixels(got, want) == 0, f'divided: {differing_pixels(got, want)} pixels differ'
            page.driver.find_element(By.ID, 'clear-segment').click()
            assert canvas_pixels(page.driver, 'divided')[2] != got, 'the mark stays after Clear'
        check('the segment traced is marked as the export marks it, in the picture, the observer and '
              f'After the Division: {name}', marked_as_exported)

    def marked_at_twice_the_pixels():
        metrics(page.driver, 1280, 800, 2.0)
        try:
            page.open('#figure=Sphere&trace=100')
            got = canvas_pixels(page.driver)[2]
            want = decoded_png(page, exported('--figure', 'Sphere', '--trace', '100', '--size', '788'))[2]
            assert differing_pixels(got, want) == 0, f'{differing_pixels(got, want)} pixels differ'
        finally:
            metrics(page.driver, 1280, 800)
    check('at a device pixel ratio of 2 the mark is the export\'s at twice the size', marked_at_twice_the_pixels)

    traces = [('the cube\'s first edge', '#trace=1', ['--trace', '1']),
              ('an edge behind an eye inside the cube', '#distance=1&trace=3', ['--distance', '1', '--trace', '3']),
              ('the football field in parallel', '#figure=Football%20Field&projection=parallel&trace=5',
               ['--figure', 'Football Field', '--projection', 'parallel', '--trace', '5'])]
    for name, link, options in traces:
        def table_is_the_command_lines(link=link, options=options):
            page.open(link)
            text, rows, notes, heading = markdown_trace(*options)
            shown = page.js(TRACE_TABLE)
            assert [r[2:] for r in shown if r[0] == 'numbers'] == \
                [['\u25b6 ' + rows[0][0], *rows[0][1:]], *rows[1:]], shown
            assert [r[2] for r in shown if r[0] == 'note'] == notes
            assert [r[1] for r in shown][:2] == [True, True], 'the first stage is not the current one'
            assert said('trace-outcome').startswith(f'Outcome: {heading}. '), said('trace-outcome')
            label = page.js('return document.getElementById("picture").getAttribute("aria-label")')
            segment = options[options.index('--trace') + 1]
            assert f'. Segment {segment} of ' in label and label.endswith(f': {heading}.'), label
            # Each stage in turn is the current one.
            page.driver.find_element(By.ID, 'next-stage').click()
            current = [r[2] for r in page.js(TRACE_TABLE) if r[1] and r[0] == 'numbers']
            assert current == ['\u25b6 Eye'], current
            page.driver.find_element(By.ID, 'previous-stage').click()
            assert page.js('return document.getElementById("previous-stage").disabled')
        check(f'the page\'s table is the command line\'s trace: {name}', table_is_the_command_lines)

    def copy_trace():
        page.open('#figure=Surface&trace=333')
        origin = page.base.rstrip('/')
        page.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': origin, 'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        try:
            page.driver.find_element(By.ID, 'copy-trace').click()
            assert wait_for(lambda: said('copy-trace-said') != ''), 'Copy Trace says nothing'
            assert said('copy-trace-said') == 'The trace is copied as a Markdown table.'
            copied = page.driver.execute_async_script(
                'navigator.clipboard.readText().then(arguments[0], e => arguments[0](e.message))')
            assert copied == markdown_trace('--figure', 'Surface', '--trace', '333')[0], copied
        finally:
            page.driver.execute_cdp_cmd('Browser.resetPermissions', {})
    check('Copy Trace puts the command line\'s Markdown on the clipboard', copy_trace)

    def choosing_by_click_and_keys():
        page.open()
        picture = page.driver.find_element(By.ID, 'picture')
        trace = json.loads(subprocess.run([VEXILO, '--trace', '5', '--format', 'json'], capture_output=True,
                                          text=True, check=True).stdout)
        (x0, y0), (x1, y1) = trace['pixels']
        # A pixel beside the middle of segment 5's line, from the middle of the canvas's box.
        x, y = (x0 + x1) / 2 + 1, (y0 + y1) / 2
        ActionChains(page.driver).move_to_element_with_offset(picture, round(x - 197), round(y - 197)) \
            .click().perform()
        assert wait_for(lambda: said('trace-segment') == 'Segment 5 of 12, Cube'), said('trace-segment')
        assert panel_open()
        assert 'trace=5' in page.js('return location.hash')
        assert page.js('return window.vexiloPage.values()') == [30, 45, 11, 10, 30], 'the click turned the eye'
        for key, segment in [(']', 6), ('[', 5), ('[', 4)]:
            picture.send_keys(key)
            assert said('trace-segment') == f'Segment {segment} of 12, Cube', said('trace-segment')
        picture.send_keys(Keys.ESCAPE)
        assert said('trace-segment').startswith('Click near a line'), said('trace-segment')
        assert 'trace=' not in page.js('return location.hash')
        assert canvas_pixels(page.driver)[2] == native_pixels([0, 30, 45, 11, 10, 30, 0, 0]), 'the mark stays'
        picture.send_keys('[')
        assert said('trace-segment') == 'Segment 12 of 12, Cube', 'the last one first'
        # A click far from every line chooses nothing new.
        ActionChains(page.driver).move_to_element_with_offset(picture, -190, 190).click().perform()
        assert said('trace-segment') == 'Segment 12 of 12, Cube'
        # The segment stays chosen for another figure, where it may be out of range.
        page.choose('Sphere')
        page.choose('Cube')
        page.js('location.hash = "#figure=Football%20Field&trace=400"')
        assert wait_for(lambda: said('trace-segment') == 'Segment 400 of 415, Football Field')
        page.choose('Cube')
        assert said('trace-segment') == 'Segment 400 is out of range: Cube has 12 segments.', said('trace-segment')
        assert 'trace=' not in page.js('return location.hash')
    check('a click near a line chooses it, ] and [ step, Escape clears it, and the link follows', choosing_by_click_and_keys)

    def own_segment_typed():
        page.open()
        page.js('document.getElementById("pipeline").open = true')
        for end, numbers in [('a', ['-2', '0', '0']), ('b', ['2', '0', 'two'])]:
            for axis, number in zip('xyz', numbers):
                field = page.driver.find_element(By.ID, f'own-{end}-{axis}')
                field.clear()
                field.send_keys(number)
        field.send_keys(Keys.ENTER)
        assert said('own-failure') == 'The segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "-2,0,0,2,0,two"'
        assert 'segment=' not in page.js('return location.hash')
        field.clear()
        field.send_keys(' 1e-1 ')
        page.driver.find_element(By.ID, 'trace-own').click()
        assert page.js('return document.getElementById("own-failure").hidden')
        assert said('trace-segment') == 'Segment 13 of 13, Cube', said('trace-segment')
        assert page.js('return location.hash').endswith('&segment=-2%2C0%2C0%2C2%2C0%2C0.1&trace=segment')
        want = decoded_png(page, exported('--segment', '-2,0,0,2,0,0.1', '--trace', 'segment'))[2]
        assert differing_pixels(canvas_pixels(page.driver)[2], want) == 0
        page.driver.find_element(By.ID, 'remove-own').click()
        assert 'segment=' not in page.js('return location.hash')
        assert canvas_pixels(page.driver)[2] == native_pixels([0, 30, 45, 11, 10, 30, 0, 0])
    check('a segment of one\'s own, typed, is drawn, traced and marked as --segment is, and goes again',
          own_segment_typed)

    def link_leaves_out_a_trace_the_figure_has_not():
        page.open('#trace=13&segment=1,2,3')
        note = said('url-note')
        assert 'trace=13 is out of range: the Cube has 12 segments, 1 to 12' in note, note
        assert 'segment=1,2,3 is not six finite numbers X0,Y0,Z0,X1,Y1,Z1' in note, note
        assert not panel_open()
    check('the link leaves out a trace that the figure does not draw and a segment not of six numbers',
          link_leaves_out_a_trace_the_figure_has_not)

    def readout_is_the_eye_frame():
        views = [([0, 30, 45, 11, 10, 30], (1, 1, 1)), ([1, 200, -30, 7, 12, 25], (0.5, -0.25, 0.75)),
                 ([3, 0, 45, 17, 10, 30], (1, -24, 24)), ([0, 300, 60, 40, 3, 50], (-1, 1, -1))]
        for (figure, azimuth, elevation, distance, screen, to_camera), point in views:
            page.open(link_of([figure, azimuth, elevation, distance, screen, to_camera, 0, 0]))
            page.js('document.getElementById("pipeline").open = true')
            for axis, value in zip('xyz', point):
                field = page.driver.find_element(By.ID, f'point-{axis}')
                field.clear()
                field.send_keys(str(value))
            eye, right, up, ahead = eye_frame(azimuth, elevation, distance)
            where = f'{FIGURES[figure]} from {azimuth}, {elevation}, {distance}'
            assert all(abs(a - b) <= 6e-5 for a, b in zip(numbers_in(said('readout-eye')), eye)), \
                (where, said('readout-eye'))
            # The field of view by its sine, where the engine takes the tangent.
            half = math.degrees(math.asin(screen / math.hypot(screen, 2 * to_camera)))
            assert said('readout-field-of-view') == f'{2 * half:.4f}\u00b0', said('readout-field-of-view')
            scale = 2 * to_camera / screen
            matrix = [[right[i] * scale, up[i] * scale, ahead[i], 0] for i in range(3)]
            matrix.append([-sum(e * a for e, a in zip(eye, axis)) * factor
                           for axis, factor in ((right, scale), (up, scale), (ahead, 1))] + [1])
            shown = page.js('return Array.from(document.querySelectorAll("#readout-matrix td"), c => Number(c.textContent))')
            assert all(abs(a - b) <= 6e-5 for a, b in zip(shown, sum(matrix, []))), (where, shown)
            # The matrix scales the eye's x and y by 2D/W, so that the view's sides are x, y = +-z.
            (x, y, z), (column, row) = seen(point, azimuth, elevation, distance, screen, to_camera)
            assert all(abs(a - b) <= 6e-5 for a, b in zip(numbers_in(said('readout-eye-coordinates')),
                                                           (x * scale, y * scale, z))), \
                (where, said('readout-eye-coordinates'))
            if z > 0:
                assert said('readout-pixel').startswith(f'column {column}, row {row} of the 394 \u00d7 394 picture'), \
                    (where, said('readout-pixel'))
            else:
                assert said('readout-pixel') == 'none: behind the eye', (where, said('readout-pixel'))
                assert said('readout-inside') == 'no: behind the eye', (where, said('readout-inside'))
        page.js('document.getElementById("parallel").click()')
        assert said('readout-projection') == 'parallel, along the line of sight'
        assert said('readout-field-of-view') == 'none (parallel)'
        assert said('readout-question') == 'In the box |x|, |y| \u2264 1:'
        page.type_into('screen', '0')
        assert said('readout-failure').startswith('The redraw failed: '), said('readout-failure')
        assert said('readout-eye') == '\u2014'
    check('the readout\'s eye, field of view, matrix and world point are those of the eye\'s frame',
          readout_is_the_eye_frame)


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


if __name__ == '__main__':
    sys.exit(main())
