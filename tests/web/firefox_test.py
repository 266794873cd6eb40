#!/usr/bin/python3
"""The browser page in Firefox, as its user sees it, against the desktop's export.

    firefox_test.py SITE_DIR NATIVE_PICTURES VEXILO [SCREENSHOT_DIR]

Serves SITE_DIR on 127.0.0.1 and opens a table of links in one headless Firefox. For each link,
Firefox's screenshot of the whole page holds every view that the link shows (the picture, the
Observer View, After the Division) pixel for pixel as `vexilo -o` draws it, each link key taken as
the option of that name, at the size that the view has on the page. Each view is found in the
screenshot where the page lays its canvas out. Debian packages no driver for Firefox, so the test
speaks Firefox's own remote protocol, Marionette, for the few things it asks: a window size, an
address, a script that says where the canvases lie, a screenshot. With SCREENSHOT_DIR, the
screenshots are left there.
"""

import base64
import json
import math
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from served_site import serve  # noqa: E402

SITE, NATIVE, VEXILO = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None

# Each link with the window it is seen in, as wide, as high and of the pixel ratio given: the
# figures at their presets, the parallel projection, a traced segment's mark, a formula's surface,
# the Observer View with its words, After the Division, the page in one column (as on a phone:
# Firefox's window is 500 pixels wide at the least) at one and two pixels a CSS pixel, and a
# projector's screen, where the picture grows.
DESKTOP, NARROW, NARROW_TWICE, PROJECTOR = (1366, 768, 1), (500, 844, 1), (500, 844, 2), (3840, 2160, 1)
LINKS = [
    ('the cube at its presets', DESKTOP, ''),
    ('the football field at its presets', DESKTOP, 'figure=Football%20Field'),
    ('the surface in parallel', DESKTOP, 'figure=Surface&projection=parallel'),
    ('the cube\'s third edge traced', DESKTOP, 'trace=3'),
    ('a segment of one\'s own clipped and traced', DESKTOP,
     'distance=3&segment=-2,0.5,0,2,-0.5,0.25&trace=segment'),
    ('a formula\'s surface', DESKTOP, 'formula=sin(x)%20*%20cos(y)&range=3&grid=30&azimuth=60'),
    ('the sphere in cube from the observer, with its words', DESKTOP,
     'figure=Sphere%20In%20Cube&azimuth=120&elevation=20&view=observer'),
    ('the football field close up, from the observer in parallel', DESKTOP,
     'figure=Football%20Field&azimuth=60&elevation=20&distance=40&projection=parallel&view=observer'),
    ('the cube after half the division, the eye inside it', DESKTOP,
     'distance=3&view=divided&division=0.5&divided-azimuth=330&divided-elevation=25'),
    ('the surface in one column, from the observer', NARROW, 'figure=Surface&view=observer'),
    ('the sphere in one column at twice the pixels, after the division', NARROW_TWICE,
     'figure=Sphere&view=divided&division=0.8'),
    ('the football field on a projector, from the observer', PROJECTOR,
     'figure=Football%20Field&view=observer'),
]

# Which canvas shows which view, and the export's options for it beyond the link's own.
CANVASES = {'picture': [], 'observer': ['--view', 'observer'],
            'divided': ['--view', 'divided']}
VIEW_KEYS = {'view'}  # the link's choice of the views from outside, which the canvas names here

# A profile of the test's own: no first-run pages, no updates, reports or remote settings, and
# every address but the page's own sent to a proxy that is not there, so that nothing leaves the
# machine. Marionette picks a free port and writes it into the profile.
PREFERENCES = {
    'marionette.port': 0,
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.aboutwelcome.enabled': False,
    'app.update.disabledForTesting': True,
    'app.normandy.enabled': False,
    'datareporting.policy.dataSubmissionEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
    'services.settings.server': 'data:,#remote-settings-dummy/v1',
    'network.captive-portal-service.enabled': False,
    'network.connectivity-service.enabled': False,
    'network.dns.disablePrefetch': True,
    'network.proxy.type': 1,
    'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 9,
    'network.proxy.ssl': '127.0.0.1', 'network.proxy.ssl_port': 9,
}
START_SECONDS, ANSWER_SECONDS, READY_SECONDS = 60, 60, 30


class FirefoxFailed(Exception):
    pass


class Marionette:
    """Firefox's remote protocol: each message is JSON after its length in bytes and a colon;
    a command is [0, id, name, parameters], its answer [1, id, error, result]."""

    def __init__(self, port):
        self.socket = socket.create_connection(('127.0.0.1', port), timeout=ANSWER_SECONDS)
        self.stream = self.socket.makefile('rb')
        self.last = 0
        self.receive()  # Firefox's greeting names the protocol

    def receive(self):
        length = b''
        while not length.endswith(b':'):
            byte = self.stream.read(1)
            if not byte:
                raise FirefoxFailed('Firefox closed its remote connection')
            length += byte
        return json.loads(self.stream.read(int(length[:-1])))

    def __call__(self, command, **parameters):
        self.last += 1
        message = json.dumps([0, self.last, command, parameters]).encode()
        self.socket.sendall(b'%d:%s' % (len(message), message))
        _, _, error, result = self.receive()
        if error:
            raise FirefoxFailed(f'{command}: {error.get("error")}: {error.get("message")}')
        return result

    def script(self, body, *args):
        return self('WebDriver:ExecuteScript', script=body, args=list(args))['value']


def start_firefox(profile, log):
    """Headless Firefox on a profile of its own."""
    firefox = shutil.which('firefox-esr') or shutil.which('firefox')
    if not firefox:
        raise FirefoxFailed('no firefox-esr here (make web-test installs Debian\'s)')
    with open(os.path.join(profile, 'user.js'), 'w') as file:
        file.writelines(f'user_pref({json.dumps(k)}, {json.dumps(v)});\n' for k, v in PREFERENCES.items())
    # System access lets the test set the pixel ratio, a preference, while Firefox runs.
    return subprocess.Popen([firefox, '--headless', '--marionette', '--remote-allow-system-access',
                             '--no-remote', '--profile', profile, 'about:blank'],
                            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                            start_new_session=True)


def connect(process, profile):
    """Firefox's remote connection, once it listens on the port that it writes into the profile."""
    port_file = os.path.join(profile, 'MarionetteActivePort')
    deadline = time.monotonic() + START_SECONDS
    while True:
        try:
            with open(port_file) as file:
                return Marionette(int(file.read()))
        except (OSError, ValueError):
            pass  # not written yet, or written halfway
        if process.poll() is not None:
            raise FirefoxFailed(f'Firefox ended with status {process.returncode} before it listened')
        if time.monotonic() > deadline:
            raise FirefoxFailed(f'Firefox did not listen within {START_SECONDS} s')
        time.sleep(0.05)


def stop_firefox(process, remote):
    try:
        if remote:
            remote('Marionette:Quit', flags=['eForceQuit'])
        process.wait(20)
    except (FirefoxFailed, OSError, subprocess.TimeoutExpired):
        pass
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


# Once the page is ready and the glyphs of the observer's words are in, two frames later (so that
# a canvas that its layout resized has been drawn again): where each view's canvas lies in the
# document, its border left out, in CSS pixels, and its own pixels.
CANVAS_PLACES = '''
const [names, done] = arguments;
const settled = () => document.body.dataset.ready === 'true' && window.vexiloPage.glyphsPending() === 0;
const measure = () => {
  const places = {};
  for (const name of names) {
    const canvas = document.getElementById(name);
    if (canvas.getClientRects().length === 0)
      continue;
    const box = canvas.getBoundingClientRect(), style = getComputedStyle(canvas);
    const border = side => parseFloat(style[`border${side}Width`]);
    places[name] = {left: box.left + scrollX + border('Left'), top: box.top + scrollY + border('Top'),
                    width: box.width - border('Left') - border('Right'),
                    height: box.height - border('Top') - border('Bottom'),
                    pixels: [canvas.width, canvas.height]};
  }
  const failure = document.getElementById('failure');
  done({ratio: devicePixelRatio, places, failure: failure.hidden ? '' : failure.textContent});
};
const wait = () => settled() ? requestAnimationFrame(() => requestAnimationFrame(measure)) : setTimeout(wait, 20);
wait();
'''


def png_size(png):
    assert png[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    return struct.unpack('>II', png[16:24])


def decoded(png_files):
    """The pixels of PNG files, R, G, B, A each, as the desktop decodes them."""
    text = ''.join(f'{name}\n' for name in png_files)
    return subprocess.run([NATIVE, '--decode'], input=text.encode(), capture_output=True,
                          check=True, timeout=ANSWER_SECONDS).stdout


def pairs(link):
    """The link's keys and values, percent-decoded as the page reads them (a + stays a +)."""
    return [tuple(map(urllib.parse.unquote, pair.partition('=')[::2])) for pair in link.split('&') if pair]


def export_options(link):
    """The command line's options for a link: each key is the option of that name."""
    return [part for key, value in pairs(link) if key not in VIEW_KEYS for part in (f'--{key}', value)]


def views_of(link):
    """The canvases that the link shows: the picture, and the view from outside that it names."""
    view = dict(pairs(link)).get('view')
    return ['picture'] + ([view] if view in CANVASES else [])


def differing(screen, row, x, y, want, w, h):
    """How many pixels of the w x h picture want differ from the screenshot's at (x, y)."""
    count = 0
    for j in range(h):
        got = screen[(y + j) * row + x * 4:(y + j) * row + (x + w) * 4]
        line = want[j * w * 4:(j + 1) * w * 4]
        if got != line:
            count += sum(1 for i in range(0, w * 4, 4) if got[i:i + 3] != line[i:i + 3])
    return count


def set_ratio(remote, ratio):
    """The device pixel ratio, as a screen of that density gives it."""
    remote('Marionette:SetContext', value='chrome')
    try:
        remote.script('Services.prefs.setStringPref("layout.css.devPixelsPerPx", arguments[0])', f'{ratio:.2f}')
    finally:
        remote('Marionette:SetContext', value='content')


def check_link(remote, base, folder, name, window, link):
    """Firefox's screenshot of the page at the link, each view's canvas in it against the export:
    the differences found, in words."""
    width, height, ratio = window
    set_ratio(remote, ratio)
    # The window takes its new size a moment after it is asked, or stays at its least.
    remote('WebDriver:SetWindowRect', width=width, height=height)
    deadline = time.monotonic() + READY_SECONDS
    while remote.script('return [outerWidth, outerHeight]') != [width, height]:
        if time.monotonic() > deadline:
            return [f'the window is {remote.script("return `${outerWidth} x ${outerHeight}`")}, '
                    f'not {width} x {height}']
        time.sleep(0.05)
    remote('WebDriver:Navigate', url='about:blank')  # a new document, also for the same address
    remote('WebDriver:Navigate', url=f'{base}#{link}')
    found = remote('WebDriver:ExecuteAsyncScript', script=CANVAS_PLACES, args=[list(CANVASES)])['value']
    shot = os.path.join(folder, 'shot.png')
    with open(shot, 'wb') as file:
        file.write(base64.b64decode(remote('WebDriver:TakeScreenshot', full=True, hash=False)['value']))
    if SHOTS:
        shutil.copy(shot, os.path.join(SHOTS, f'firefox {name}.png'))
    faults = [f'the page says: {found["failure"]}'] if found['failure'] else []
    if found['ratio'] != ratio:
        faults.append(f'a pixel ratio of {found["ratio"]:g}, not {ratio:g}')
    shown = list(found['places'])
    if sorted(shown) != sorted(views_of(link)):
        faults.append(f'the page shows {", ".join(shown)}, where the link names {", ".join(views_of(link))}')
    with open(shot, 'rb') as file:
        shot_width, shot_height = png_size(file.read(24))
    views = []
    for canvas in shown:
        place = found['places'][canvas]
        w, h = place['pixels']
        # A canvas whose pixels are not its size on the screen is stretched, unless the browser
        # snaps it to them.
        stretched = (round(place['width'] * ratio, 3), round(place['height'] * ratio, 3)) != (w, h)
        why = f' (shown at {place["width"]:g} x {place["height"]:g} CSS pixels)' if stretched else ''
        size = f'{w}' if canvas == 'picture' else f'{w}x{h}'
        export = os.path.join(folder, f'{canvas}.png')
        subprocess.run([VEXILO, '-o', export, '--size', size, *CANVASES[canvas], *export_options(link)],
                       check=True, capture_output=True, timeout=ANSWER_SECONDS)
        views.append((canvas, place['left'] * ratio, place['top'] * ratio, w, h, why, export))
    pixels = decoded([shot] + [view[-1] for view in views])
    row = shot_width * 4
    screen, at = pixels[:row * shot_height], row * shot_height
    for canvas, x, y, w, h, why, _ in views:
        want = pixels[at:at + w * h * 4]
        at += w * h * 4
        if all(b == 255 for i, b in enumerate(want) if i % 4 != 3):
            faults.append(f'{canvas}: the export drew nothing')
        # Where the layout puts a canvas between two pixels, the browser draws it on one of them.
        places = {(left, top) for left in {math.floor(x), math.ceil(x)} for top in {math.floor(y), math.ceil(y)}
                  if 0 <= left and left + w <= shot_width and 0 <= top and top + h <= shot_height}
        least = min((differing(screen, row, left, top, want, w, h) for left, top in places), default=None)
        if least is None:
            faults.append(f'{canvas}: at ({x:g}, {y:g}), outside the {shot_width} x {shot_height} screenshot')
        elif least:
            faults.append(f'{canvas}: {least} of {w} x {h} pixels differ from the export{why}')
    return faults


def main():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
    # Firefox's profile, caches and crash reports lie in one folder that goes with the run.
    with tempfile.TemporaryDirectory(prefix='vexilo-firefox-', ignore_cleanup_errors=True) as top:
        os.environ.update(HOME=top, TMPDIR=top, XDG_CONFIG_HOME=top, XDG_CACHE_HOME=top,
                          MOZ_CRASHREPORTER_DISABLE='1')
        profile = os.path.join(top, 'profile')
        os.mkdir(profile)
        server = serve(SITE)
        log_name = os.path.join(top, 'firefox.log')
        process = remote = None
        failures = 0
        try:
            with open(log_name, 'wb') as log:
                process = start_firefox(profile, log)
                remote = connect(process, profile)
                remote('WebDriver:NewSession', capabilities={})
                remote('WebDriver:SetTimeouts', pageLoad=READY_SECONDS * 1000, script=READY_SECONDS * 1000)
                base = f'http://127.0.0.1:{server.server_address[1]}/'
                for name, window, link in LINKS:
                    try:
                        faults = check_link(remote, base, top, name, window, link)
                    except subprocess.CalledProcessError as error:
                        faults = [f'{error.cmd[0]} failed: {error.stderr.decode(errors="replace").strip()}']
                    except FirefoxFailed as error:
                        if process.poll() is not None:
                            raise
                        faults = [str(error)]  # a page that never got ready, say: the next may
                    print(f'{"FAIL" if faults else "ok  "} Firefox draws {name} as the export '
                          f'(#{link}){": " if faults else ""}{"; ".join(faults)}')
                    failures += bool(faults)
        except (FirefoxFailed, OSError, subprocess.SubprocessError) as error:
            with open(log_name, errors='replace') as log:
                said = log.read().strip().splitlines()[-15:]
            print(f'FAIL Firefox: {error}', *(['Firefox said:', *said] if said else []), sep='\n     ')
            return 1
        finally:
            if process:
                stop_firefox(process, remote)
            server.shutdown()
    print(f'{len(LINKS) - failures} passed, {failures} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
