"""The page under test and what its checks share: the arguments, the views, the export's
pixels, a served site and a headless Chromium, the page driven through its controls, and the
report of each check."""

import base64
import math
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from served_site import serve  # noqa: F401 (the runner serves the site through it)


SITE, NATIVE, VEXILO = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
AXE = os.environ.get('AXE_SCRIPT')  # axe-core's script, which make web-test installs
BOX_MODEL = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'box.obj')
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


def link_values(page):
    """The values of the page's link, by key."""
    return dict(urllib.parse.parse_qsl(page.js('return location.hash').lstrip('#')))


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
