"""The page on phones and projectors, by touch, for the keyboard and for axe-core; its notices."""

import os

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_checks.fixture import (AXE, metrics, NOTICES, TOUCH_TARGETS_BELOW_44, wait_for, check,
                                    picture_matches)


def check_phones_and_large_screens(page):
    """Phones upright and on their side, a pinch and a turn, a projector's screen."""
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


def check_accessibility_and_notices(page):
    """axe-core, the focus seen on every control, the licences page."""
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
        own = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'LICENSE')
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
