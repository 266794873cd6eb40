#!/usr/bin/python3
"""The browser page in headless Chromium, against the desktop's export.

    browser_test.py SITE_DIR NATIVE_PICTURES VEXILO [SCREENSHOT_DIR]

Serves SITE_DIR on 127.0.0.1, loads the page and checks its pictures, its fields, the
animation, a failed redraw, the link and a model file of the user's own. With SCREENSHOT_DIR, it also leaves there the page at
1280 x 800 and at a phone's 390 x 844 and prints the animation's pace.
"""

import base64
import functools
import http.server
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SITE, NATIVE, VEXILO = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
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


def native_pixels(view, size=394, model=None):
    """The export's pixels; figure 5 is the model file given."""
    line = ' '.join(str(v) for v in [*view, size]) + '\n'
    return subprocess.run([NATIVE, *(['--figure-file', model] if model else [])],
                          input=line.encode(), capture_output=True, check=True).stdout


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


def picture_matches(page, view, canvas='picture', model=None):
    width, height, got = canvas_pixels(page.driver, canvas)
    assert (width, height) == (394, 394), f'the canvas is {width} x {height}'
    want = native_pixels(view, model=model)
    assert any(b != 255 for i, b in enumerate(want) if i % 4 != 3), 'the export drew nothing'
    differing = differing_pixels(got, want)
    assert differing == 0, f'{differing} pixels differ'


def run(page, downloads):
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

    def screen_zero_shows_the_error():
        page.open()
        page.type_into('screen', '0')
        assert page.failure() == 'Floating point division by zero', repr(page.failure())
        assert set(canvas_pixels(page.driver)[2]) == {255}, 'the picture is not cleared'
        page.type_into('screen', '10')
        assert page.failure() == '', 'the error stays'
        picture_matches(page, [0, 30, 45, 11, 10, 30, 0, 0])
    check('screen 0 shows the error in the page and a good value takes it away', screen_zero_shows_the_error)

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

    def save_picture_is_the_export():
        page.open('#figure=Surface&azimuth=75')
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        page.driver.find_element(By.ID, 'save').click()
        assert wait_for(lambda: any(n.endswith('.png') for n in os.listdir(downloads)), 15), \
            f'no picture among {os.listdir(downloads)}'
        name = next(n for n in os.listdir(downloads) if n.endswith('.png'))
        with open(os.path.join(downloads, name), 'rb') as file:
            png = base64.b64encode(file.read()).decode()
        # The browser decodes the file into a canvas of the page, which is then read as the
        # picture's canvas is.
        page.driver.execute_async_script('''
            const done = arguments[1];
            const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
            createImageBitmap(new Blob([bytes], {type: 'image/png'})).then(bitmap => {
              const c = document.createElement('canvas');
              c.id = 'decoded';
              c.width = bitmap.width; c.height = bitmap.height;
              c.getContext('2d').drawImage(bitmap, 0, 0);
              document.body.appendChild(c);
              done();
            });''', png)
        width, height, data = canvas_pixels(page.driver, 'decoded')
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

    if SHOTS:
        redraw_in_the_browser(page)
        pace(page)
        screenshots(page)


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
    for width, height, name, link in [(1280, 800, 'page-1280x800.png', '#figure=Football%20Field&azimuth=60&distance=40&view=observer'),
                                      (390, 844, 'page-390x844.png', '#figure=Sphere%20In%20Cube')]:
        metrics(page.driver, width, height)
        page.open(link)
        time.sleep(0.3)
        page.driver.save_screenshot(os.path.join(SHOTS, name))
    metrics(page.driver, 1280, 800)


if __name__ == '__main__':
    sys.exit(main())
