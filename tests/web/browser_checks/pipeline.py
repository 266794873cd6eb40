"""The Viewing Pipeline in the page against `vexilo --trace` and the eye's frame."""

import json
import math
import subprocess

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_checks.fixture import (VEXILO, FIGURES, native_pixels, link_of, metrics, canvas_pixels,
                                    differing_pixels, wait_for, check, decoded_png, exported)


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
