"""Models of the user's own in the page: opened, refused, large, read beside the page."""

import os
import shutil
import subprocess
import tempfile
import time

from selenium.webdriver.common.by import By

from browser_checks.fixture import (VEXILO, BOX_MODEL, FIGURES, write_large_model, wait_for, check,
                                    picture_matches)


def check_models(page):
    """Open Wire Frame... and the reading of models large and small."""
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
