// After the Division's words and the plane of the division's, in the page's engine in node,
// against the desktop's: the words of `vexilo -o --view divided --size WxH` at the sizes of a
// phone's, a laptop's and a projector's views, and the plane at the window's side and at twice and
// three times its pixels, each in every stage.
'use strict';

const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');

// Hands the engine the glyphs of one size of words, as the page fetches them; a size past those
// the site ships has no file, and its words stay out, as in the page. Returns the size loaded,
// or 0.
function loadGlyphSize(m, siteDir, size) {
  const file = path.join(siteDir, 'glyphs', `${size}.bin`);
  if (!fs.existsSync(file))
    return 0;
  const bytes = fs.readFileSync(file);
  m.HEAPU8.set(bytes, m._vexilo_glyph_bytes(bytes.length));
  return m._vexilo_load_glyphs();
}

// Each state that After the Division's words name: after the division, on the way, the
// pyramid's frame, with a part nearer the eye left out, in parallel, and with a traced end behind
// the eye; at sizes from the least with words to a projector's.
const views = [
  {name: 'the cube after the division, on a laptop', scene: [0, 30, 45, 11, 10, 30, 0], share: 1,
   camera: [330, 25, 50], size: [525, 394]},
  {name: 'the cube cut at distance 3, on the way', scene: [0, 30, 45, 3, 10, 30, 0], share: 0.6,
   camera: [330, 25, 50], size: [1024, 768]},
  {name: 'the sphere in the pyramid\'s frame, on a projector', scene: [1, 30, 45, 11, 10, 30, 0],
   share: 0, camera: [20, 40, 60], size: [2100, 1575]},
  {name: 'the surface in parallel before the division', scene: [3, 30, 45, 17, 10, 30, 1], share: 0,
   camera: [330, 25, 50], size: [800, 600]},
  {name: 'the football field stretched in parallel', scene: [4, 90, 30, 225, 5, 2, 1], share: 0.35,
   camera: [10, -30, 80], size: [700, 700]},
  {name: 'an eye inside the cube, the traced edge behind it', scene: [0, 30, 45, 1, 10, 30, 0],
   share: 1, camera: [330, 25, 50], size: [400, 300], segment: 3},
  {name: 'the least picture with words, a share between the slider\'s steps', scene: [2, 200, -30, 5, 10, 30, 0],
   share: 0.123, camera: [200, 60, 30], size: [333, 250]},
];

// The segment of the cube at distance 3 clipped in the most rounds, and the plane's sides: the
// window's, and twice and three times its pixels.
const clipped = [0, 30, 45, 3, 10, 30, 0];
const planeSides = [170, 340, 510];

// Draws in a module of its own, so that the words are seen to wait for their glyphs: the first
// picture with words of each size is drawn before its glyphs come, and then after.
async function checkDivisionWords({VexiloModule, check, differingPixels, dividedExport, decodedPngs, native,
                                   siteDir}) {
  const m = await VexiloModule();
  const loaded = new Set();
  // The picture that render() draws, before the glyphs of its words' size come if they have not
  // come yet, and after: the first is null where they had.
  const beforeAndAfter = (size, render) => {
    const unlettered = loaded.has(size) ? null : render();
    if (!loaded.has(size))
      assert.strictEqual(loadGlyphSize(m, siteDir, size), size, `no glyphs of size ${size}`);
    loaded.add(size);
    return [unlettered, render()];
  };

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vexilo-words-'));
  let expected;
  try {
    expected = decodedPngs(views.map((view, k) => dividedExport(folder, view, k)));
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
  let offset = 0;
  for (const view of views) {
    const [width, height] = view.size;
    const want = expected.subarray(offset, offset + width * height * 4);
    offset += want.length;
    check(`After the Division's words are the export's: ${view.name}`, () => {
      // The export traces on a square picture of the view's shorter side, and marks the last stage.
      const side = Math.min(width, height);
      const stages = m._vexilo_trace_segment(...view.scene, view.segment ?? 0, side);
      assert.strictEqual(stages > 0, view.segment !== undefined, 'the segment is not traced');
      m._vexilo_divided_place(...view.camera);
      m._vexilo_divided_set_share(view.share);
      const [unlettered, got] = beforeAndAfter(m._vexilo_label_size(width, height), () => {
        const pointer = m._vexilo_render_divided(...view.scene, width, height, stages - 1);
        return m.HEAPU8.slice(pointer, pointer + width * height * 4);
      });
      const differing = differingPixels(got, want);
      assert.strictEqual(differing, 0, `${differing} pixels differ`);
      assert.ok(unlettered === null || differingPixels(unlettered, want) > 100,
                'the words were drawn before their glyphs came');
      assert.strictEqual(m.UTF8ToString(m._vexilo_divided_note()), '');
    });
  }

  check('the plane of the division\'s words are the desktop\'s at 1, 2 and 3 times the window\'s pixels, ' +
        'and its text alternative follows the stages', () => {
    const stagesOf = segment => m._vexilo_trace_segment(...clipped, segment, 394);
    const segment = [...Array(12).keys()].map(k => k + 1).reduce((a, b) => (stagesOf(b) > stagesOf(a) ? b : a));
    const stages = stagesOf(segment);
    assert.ok(stages >= 6 && m._vexilo_trace_value(4) === 1, `segment ${segment} has ${stages} stages`);
    const lines = [];
    for (const side of planeSides)
      for (let stage = 0; stage < stages; ++stage)
        lines.push(['plane', ...clipped, segment, stage, side]);
    const desktop = native(lines, false);
    let at = 0;
    for (const side of planeSides) {
      const said = new Set();
      for (let stage = 0; stage < stages; ++stage) {
        const [unlettered, got] = beforeAndAfter(m._vexilo_plane_word_size(side, side), () => {
          const pointer = m._vexilo_render_plane(stage, side);
          return m.HEAPU8.slice(pointer, pointer + side * side * 4);
        });
        const want = desktop.subarray(at, at + got.length);
        at += got.length;
        assert.strictEqual(differingPixels(got, want), 0, `at ${side} pixels the plane at stage ${stage} differs`);
        assert.ok(unlettered === null || differingPixels(unlettered, want) > 20,
                  `at ${side} pixels the codes came before their glyphs`);
        said.add(m.UTF8ToString(m._vexilo_plane_said()));
      }
      // The ends are placed from the eye's stage on, each round adds its end, and the stages of
      // a segment drawn, on the screen and in pixels, add nothing.
      assert.strictEqual(said.size, stages - 3, [...said].join('\n'));
      assert.ok([...said].every(words => words.startsWith('The plane of the division, x/z across and y/z up')));
    }
    m._vexilo_choose_segment(0);
    m._vexilo_render(...clipped, 394);
    m._vexilo_render_plane(0, 170);
    assert.strictEqual(m.UTF8ToString(m._vexilo_plane_said()), '', 'words for the plane of no segment');
  });
}

module.exports = {checkDivisionWords, loadGlyphSize};
