"""The plane of the division in the page's Viewing Pipeline, in headless Chromium: its pixels
against the desktop's drawing of the same plane at the canvas's size, stage by stage as the stage
buttons step it, at one and two device pixels to the page's; its note and text alternative; that
it goes with the segment; and its place at the sizes of phones, a laptop and a projector.

browser_test.py runs it, handing over itself for its helpers (check, wait_for, metrics and the
rest), and with a folder of screenshots leaves the plane there at each size.
"""

import os
import subprocess

from selenium.webdriver.common.by import By

# The cube at distance 3, whose edge 3 is clipped at both ends, in 7 stages.
CLIPPED = [0, 30, 45, 3, 10, 30, 0]
CLIPPED_LINK = '#figure=Cube&distance=3&trace=3'


def desktop_plane(t, scene, segment, stage, side):
    """The desktop's drawing of the segment's plane of the division, with its words."""
    line = ' '.join(str(v) for v in ['plane', *scene, segment, stage, side]) + '\n'
    return subprocess.run([t.NATIVE], input=line.encode(), capture_output=True, check=True).stdout


def plane_state(page):
    return page.js('''
        const c = document.getElementById("plane"), note = document.getElementById("plane-note");
        return {hidden: document.getElementById("division-plane").hidden, width: c.width,
                height: c.height, css: c.clientWidth, cssHeight: c.clientHeight,
                said: c.getAttribute("aria-label"), note: note.hidden ? "" : note.textContent};''')


def run_plane(page, t):
    def next_stage():
        page.driver.find_element(By.ID, 'next-stage').click()

    def plane_is_the_desktops(stage):
        assert t.wait_for(lambda: page.js('return window.vexiloPage.glyphsPending()') == 0)
        state = plane_state(page)
        width, height, got = t.canvas_pixels(page.driver, 'plane')
        want = desktop_plane(t, CLIPPED, 3, stage, width)
        differing = t.differing_pixels(got, want)
        assert differing == 0, f'at stage {stage} {differing} of {width} x {height} pixels differ'
        return state, got

    for ratio in [1, 2]:
        def steps_with_the_stages(ratio=ratio):
            t.metrics(page.driver, 1280, 800, ratio)
            try:
                page.open(CLIPPED_LINK)
                state = plane_state(page)
                assert not state['hidden'], 'the plane is hidden with a segment traced'
                assert state['width'] == state['height'] == round(state['css'] * ratio), state
                assert state['css'] == state['cssHeight'] and 160 <= state['css'] <= 260, state
                # A lies beyond the plane's edge, where the pyramid's frame puts it: x/z, y/z of
                # the table's numbers there.
                x, y, z = page.js('''return Array.from(document.querySelectorAll("#trace-rows tr"))
                    .find(r => r.cells[0].textContent.endsWith("Pyramid's frame")).cells[1].textContent''') \
                    .strip('()').split(', ')
                beyond = f'A lies at ({float(x) / float(z):.2f}, {float(y) / float(z):.2f}), beyond the edge.'
                pictures, said = [], []
                for stage in range(7):
                    state, got = plane_is_the_desktops(stage)
                    pictures.append(got)
                    said.append(state['said'])
                    assert state['note'] == ('' if stage == 0 else beyond), (stage, state['note'], beyond)
                    if stage < 6:
                        next_stage()
                assert page.js('return document.getElementById("next-stage").disabled')
                # Each round moves an end, and the plane shows it; the eye's stage places the
                # ends; the screen's and the pixels' stages show what the last round left.
                assert len({bytes(p) for p in pictures}) == 4, 'the plane does not step with the stages'
                assert said[0].startswith('The plane of the division, x/z across and y/z up'), said[0]
                assert 'A, code ' in said[1] and 'Round' not in said[2], said[1:3]
                assert 'Round 1 moves' in said[3] and 'Round 2 moves' in said[4], said[3:5]
                page.driver.find_element(By.ID, 'previous-stage').click()
                plane_is_the_desktops(5)
            finally:
                t.metrics(page.driver, 1280, 800)
        t.check(f'the plane of the division is the desktop\'s at each stage the buttons step to, '
                f'at a device pixel ratio of {ratio}', steps_with_the_stages)

    def behind_the_eye():
        page.open('#figure=Cube&distance=1&trace=3')
        page.driver.find_element(By.ID, 'next-stage').click()
        state = plane_state(page)
        assert 'behind the eye' in state['note'], state['note']
        assert 'lies behind the eye.' in state['said'], state['said']
        assert page.js('return document.getElementById("plane").getAttribute("aria-describedby")') == 'plane-note'
    t.check('the plane says of an end behind the eye that it has no place there, in its note and '
            'its text alternative', behind_the_eye)

    def goes_with_the_segment():
        page.open('#figure=Cube')
        page.js('document.getElementById("pipeline").open = true')
        assert plane_state(page)['hidden'], 'a plane with no segment traced'
        page.driver.find_element(By.ID, 'picture').send_keys(']')
        assert not plane_state(page)['hidden']
        page.js('location.hash = "#figure=Cube&trace=13"')  # out of range: no trace
        assert t.wait_for(lambda: plane_state(page)['hidden'])
        page.js('location.hash = "#figure=Cube&trace=2"')
        assert t.wait_for(lambda: not plane_state(page)['hidden'])
        page.driver.find_element(By.ID, 'clear-segment').click()
        assert plane_state(page)['hidden']
    t.check('the plane shows only while a segment is traced', goes_with_the_segment)

    def laid_out_well():
        try:
            for width, height in [(320, 568), (390, 844), (1366, 768), (3840, 2160)]:
                t.metrics(page.driver, width, height)
                page.open(CLIPPED_LINK)
                box, panel, wide = page.js('''
                    const r = e => { const b = e.getBoundingClientRect(); return [b.left, b.right, b.width, b.height]; };
                    return [r(document.getElementById("plane")), r(document.getElementById("pipeline")),
                            document.documentElement.scrollWidth];''')
                left, right, w, h = box
                assert wide <= width, f'at {width} the page is {wide} pixels wide'
                assert panel[0] <= left and right <= panel[1], f'at {width} the plane {box} leaves the pipeline {panel}'
                assert abs(w - h) <= 1 and 160 <= w <= min(width - 32, 400), f'at {width} the plane is {w} x {h}'
        finally:
            t.metrics(page.driver, 1280, 800)
    t.check('the plane lies square inside the pipeline at the sizes of phones, a laptop and a projector',
            laid_out_well)

    if t.SHOTS:
        for width, height in [(320, 568), (390, 844), (1366, 768), (3840, 2160)]:
            t.metrics(page.driver, width, height)
            page.open(CLIPPED_LINK)
            for _ in range(4):
                next_stage()
            page.js('document.getElementById("division-plane").scrollIntoView({block: "center"})')
            t.wait_for(lambda: page.js('return window.vexiloPage.glyphsPending()') == 0)
            page.driver.save_screenshot(os.path.join(t.SHOTS, f'page-plane-{width}x{height}.png'))
        t.metrics(page.driver, 1280, 800)
