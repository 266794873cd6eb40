"""The page's pictures against the export's pixels: each view, Save Picture, the keys, a drag
and the wheel, and twice the pixels on a sharp screen."""

import os

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By

from browser_checks.fixture import (VIEWS, native_pixels, link_of, metrics, canvas_pixels,
                                    differing_pixels, wait_for, check, picture_matches, decoded_png)


def check_pictures_against_the_export(page):
    """Each view of the table, on the picture or the observer's canvas."""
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


def check_saving_keys_and_sharpness(page, downloads):
    """Save Picture, the keys and a drag on the picture, and a device pixel ratio of 2."""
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
