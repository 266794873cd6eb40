"""The page's link: a view restored, garbage left out, a figure chosen, read as options are."""

import os
import tempfile


from browser_checks.fixture import (BOX_MODEL, wait_for, check, picture_matches)


def check_links(page):
    """The link read and written as the command line reads its options."""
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
