// The observer's words in the page's engine, from the glyphs that the desktop drew.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {siteDir, VexiloModule, native, differingPixels, loadGlyphs, drawn, check} = require('./fixture.js');

// The observer's words, from glyphs that the desktop's font code drew at build time, at sizes
// from the least to those of large pictures, each picture in a module of its own: one whose
// words' glyphs are not loaded yet is drawn without them.
function checkWords() {
  const views = [
    {name: 'the cube at 394 pixels', view: [0, 30, 45, 11, 10, 30, 0, 1, 394]},
    {name: 'the football field at 700 pixels', view: [4, 90, 30, 225, 5, 2, 0, 1, 700]},
    {name: 'the surface in parallel at 1311 pixels', view: [3, 30, 45, 17, 10, 30, 1, 1, 1311]},
    {name: 'the sphere from below at 2100 pixels', view: [1, 200, -60, 11, 10, 30, 0, 1, 2100]},
  ];
  const expected = native(views.map(v => v.view), false);
  let offset = 0;
  for (const {name, view} of views) {
    const want = expected.subarray(offset, offset + view[8] * view[8] * 4);
    offset += want.length;
    check(`the observer's words on ${name} are the export's`, async () => {
      const own = await VexiloModule();
      const [figure, az, el, dist, screen, toCamera, parallel, , size] = view;
      own._vexilo_observer_start(figure, az, el, dist, screen, toCamera, parallel);
      const render = () => {
        const pointer = own._vexilo_render_observer(figure, az, el, dist, screen, toCamera, parallel,
                                                    size, size, 1);
        return own.HEAPU8.slice(pointer, pointer + size * size * 4);
      };
      const unlettered = render();
      assert.strictEqual(loadGlyphs(own, size, size), own._vexilo_label_size(size, size));
      const differing = differingPixels(render(), want);
      assert.strictEqual(differing, 0, `${differing} pixels differ`);
      assert.ok(differingPixels(unlettered, want) > 100, 'the words were drawn before their glyphs came');
    });
  }
}

function checkGlyphBytes(m) {
  check('glyphs that end too soon are refused, and those of a size are taken whole', () => {
    const bytes = fs.readFileSync(path.join(siteDir, 'glyphs', '20.bin'));
    for (const cut of [bytes.subarray(0, bytes.length - 1), Buffer.concat([bytes, Buffer.from([0])])]) {
      m.HEAPU8.set(cut, m._vexilo_glyph_bytes(cut.length));
      assert.strictEqual(m._vexilo_load_glyphs(), -1);
    }
    m.HEAPU8.set(bytes, m._vexilo_glyph_bytes(bytes.length));
    assert.strictEqual(m._vexilo_load_glyphs(), 20);
  });
}

module.exports = {checkWords, checkGlyphBytes};
