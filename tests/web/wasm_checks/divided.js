// After the Division and the plane of the division in the page's engine, against the export.
'use strict';

const assert = require('assert');
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {nativePictures, vexilo, native, differingPixels, check, loadGlyphs, siteDir} = require('./fixture.js');
const {loadGlyphSize} = require('../division_words_test.js');

// After the Division as the export draws it, at the share given and from the camera given: each
// a scene (figure, five values, parallel), a share, a camera (azimuth, elevation, distance) and a
// width and height, and the segment that the export traces, if any.
const figureOptionNames = ['cube', 'sphere', 'sphere in cube', 'surface', 'football field'];
const dividedViews = [
  {name: 'the cube at its presets, after the division', scene: [0, 30, 45, 11, 10, 30, 0], share: 1,
   camera: [330, 25, 50], size: [400, 300]},
  {name: 'the cube clipped at distance 3, half way', scene: [0, 30, 45, 3, 10, 30, 0], share: 0.5,
   camera: [330, 25, 50], size: [394, 394]},
  {name: 'the surface in the pyramid\'s frame', scene: [3, 30, 45, 17, 10, 30, 0], share: 0,
   camera: [20, 40, 60], size: [320, 240]},
  {name: 'the sphere in cube at a share between the slider\'s steps', scene: [2, 200, -30, 5, 10, 30, 0],
   share: 0.123, camera: [200, 60, 30], size: [300, 400]},
  {name: 'the football field in parallel, after the division', scene: [4, 90, 30, 225, 5, 2, 1],
   share: 1, camera: [10, -30, 80], size: [400, 300]},
  {name: 'the surface in parallel, a third of the way', scene: [3, 30, 45, 17, 10, 30, 1],
   share: 0.35, camera: [330, 25, 50], size: [394, 394]},
  {name: 'a camera past the pole and beyond its farthest', scene: [1, 30, 45, 11, 10, 30, 0],
   share: 0.75, camera: [-400, 120, 100000], size: [300, 300]},
];

// The export's PNG files, decoded by the desktop to bytes R, G, B, A one after the other.
function decodedPngs(files) {
  return execFileSync(nativePictures, ['--decode'],
                      {input: files.join('\n') + '\n', maxBuffer: 1 << 30, stdio: ['pipe', 'pipe', 'ignore']});
}

function dividedExport(folder, view, k) {
  const [figure, azimuth, elevation, distance, screen, toCamera, parallel] = view.scene;
  const file = path.join(folder, `divided-${k}.png`);
  const exported = spawnSync(vexilo, [
    '-o', file, '--view', 'divided', '--size', view.size.join('x'),
    ...(view.segment ? ['--trace', String(view.segment)] : []),
    '--figure', figureOptionNames[figure], '--azimuth', String(azimuth), '--elevation', String(elevation),
    '--distance', String(distance), '--screen', String(screen), '--to-camera', String(toCamera),
    '--projection', parallel ? 'parallel' : 'perspective', '--division', String(view.share),
    '--divided-azimuth', String(view.camera[0]), '--divided-elevation', String(view.camera[1]),
    '--divided-distance', String(view.camera[2])], {encoding: 'utf8'});
  assert.strictEqual(exported.status, 0, exported.stderr);
  return file;
}

function drawnDivided(m, scene, share, camera, [width, height], stage = -1) {
  m._vexilo_divided_place(...camera);
  m._vexilo_divided_set_share(share);
  const pointer = m._vexilo_render_divided(...scene, width, height, stage);
  return m.HEAPU8.subarray(pointer, pointer + width * height * 4);
}

function drawnPlane(m, stage, size) {
  const pointer = m._vexilo_render_plane(stage, size);
  return m.HEAPU8.subarray(pointer, pointer + size * size * 4);
}

function checkDividedView(m) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vexilo-divided-'));
  try {
    const files = dividedViews.map((view, k) => dividedExport(folder, view, k));
    const expected = decodedPngs(files);
    let offset = 0;
    for (const view of dividedViews) {
      const want = expected.subarray(offset, offset + view.size[0] * view.size[1] * 4);
      offset += want.length;
      check(`pixels of After the Division: ${view.name}`, () => {
        m._vexilo_trace_segment(0, 30, 45, 11, 10, 30, 0, 0, 394); // nothing traced
        loadGlyphs(m, ...view.size);
        const differing = differingPixels(drawnDivided(m, view.scene, view.share, view.camera, view.size), want);
        assert.strictEqual(differing, 0, `${differing} pixels differ`);
        assert.ok(want.some((b, i) => i % 4 !== 3 && b !== 255), 'the desktop drew nothing');
        assert.strictEqual(m.UTF8ToString(m._vexilo_divided_note()), '');
      });
    }
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }

  // The cube at distance 3 cuts its segments; the one of most stages is clipped in the most
  // rounds. Its plane and its marks step with the stages, as the desktop draws them.
  const clipped = [0, 30, 45, 3, 10, 30, 0];
  const stagesOf = segment => m._vexilo_trace_segment(...clipped, segment, 394);
  const segment = [...Array(12).keys()].map(k => k + 1).reduce((a, b) => (stagesOf(b) > stagesOf(a) ? b : a));
  const stages = stagesOf(segment);
  check(`the plane of the division and the marks of segment ${segment}, in ${stages} stages, are the desktop's`, () => {
    assert.ok(stages >= 6, `segment ${segment} has only ${stages} stages`);
    const lines = [];
    for (let stage = 0; stage < stages; ++stage)
      lines.push(['plane', ...clipped, segment, stage, 300]);
    const marked = [0, 3, stages - 1];
    for (const stage of marked)
      lines.push(['divided', ...clipped, 0.6, 330, 25, 50, 394, 300, segment, stage]);
    const expected = native(lines, false);
    loadGlyphSize(m, siteDir, m._vexilo_plane_word_size(300, 300));
    loadGlyphs(m, 394, 300);
    let offset = 0, first = null, last = null;
    for (let stage = 0; stage < stages; ++stage) {
      stagesOf(segment);
      const got = drawnPlane(m, stage, 300);
      const want = expected.subarray(offset, offset + got.length);
      offset += got.length;
      assert.strictEqual(differingPixels(got, want), 0, `the plane at stage ${stage} differs`);
      if (stage === 0)
        first = Buffer.from(got);
      last = Buffer.from(got);
    }
    assert.ok(differingPixels(first, last) > 0, 'the plane does not step with the stages');
    const unmarked = Buffer.from(drawnDivided(m, clipped, 0.6, [330, 25, 50], [394, 300]));
    for (const stage of marked) {
      const got = drawnDivided(m, clipped, 0.6, [330, 25, 50], [394, 300], stage);
      const want = expected.subarray(offset, offset + got.length);
      offset += got.length;
      assert.strictEqual(differingPixels(got, want), 0, `the marks at stage ${stage} differ`);
      assert.ok(differingPixels(got, unmarked) > 0, `nothing is marked at stage ${stage}`);
    }
  });

  check('the plane says so of an end behind the eye, and is white with no segment traced', () => {
    const inside = [0, 30, 45, 1, 10, 30, 0]; // the eye inside the cube: edges pass behind it
    let behind = 0;
    for (let k = 1; k <= 12 && behind === 0; ++k)
      if (m._vexilo_trace_segment(...inside, k, 300) > 0) {
        drawnPlane(m, 2, 300);
        if (m.UTF8ToString(m._vexilo_plane_note()).includes('behind the eye'))
          behind = k;
      }
    assert.ok(behind > 0, 'no segment has an end behind the eye');
    assert.strictEqual(m._vexilo_trace_segment(...inside, 13, 300), 0, 'the cube has a thirteenth segment');
    assert.ok(drawnPlane(m, 0, 50).every(b => b === 255));
    assert.strictEqual(m.UTF8ToString(m._vexilo_plane_note()), '');
  });

  check('After the Division\'s camera turns, zooms, is placed and starts again as the window\'s does', () => {
    const eye = () => [0, 1, 2].map(k => m._vexilo_divided_eye(k));
    m._vexilo_divided_reset();
    assert.deepStrictEqual(eye(), [330, 25, 50]);
    m._vexilo_divided_place(355, 85, 50);
    m._vexilo_divided_turn(10, 10); // round past 359, and no further up than the pole
    assert.deepStrictEqual(eye(), [5, 90, 50]);
    m._vexilo_divided_zoom(1); // a tenth of the distance closer
    assert.deepStrictEqual(eye(), [5, 90, 45]);
    m._vexilo_divided_place(-400, 120, 0); // as the command line places it: the distance kept in range
    assert.deepStrictEqual(eye(), [-400, 120, m._vexilo_range_min(5)]);
    for (const [given, kept] of [[-1, 0], [2, 1], [0.35, 0.35], [NaN, 1]]) {
      m._vexilo_divided_set_share(given);
      assert.strictEqual(m._vexilo_divided_share(), kept, `share ${given}`);
    }
  });

  check('the link carries After the Division as the command line names it', () => {
    const read = text => {
      const bytes = new TextEncoder().encode(text);
      m.HEAPU8.set(bytes, m._vexilo_link_room(bytes.length));
      m._vexilo_read_link();
    };
    read('figure=Surface&view=DIVIDED&division=.35&divided-azimuth=10&divided-elevation=-5&divided-distance=99999');
    assert.strictEqual(m._vexilo_link_value(8), 1);
    assert.strictEqual(m._vexilo_link_value(7), 0);
    assert.strictEqual(m._vexilo_divided_share(), 0.35);
    assert.deepStrictEqual([0, 1, 2].map(k => m._vexilo_divided_eye(k)), [10, -5, m._vexilo_range_max(5)]);
    assert.strictEqual(m.UTF8ToString(m._vexilo_link_note()), '');
    const link = m.UTF8ToString(m._vexilo_link_of(3, 30, 45, 17, 10, 30, 0, 0, 1));
    assert.ok(link.endsWith(`&view=divided&division=0.35&divided-azimuth=10&divided-elevation=-5&divided-distance=${m._vexilo_range_max(5)}`), link);
    // Without the view, nor its values.
    assert.ok(!m.UTF8ToString(m._vexilo_link_of(3, 30, 45, 17, 10, 30, 0, 0, 0)).includes('divid'));

    read('division=1.5&divided-azimuth=x');
    assert.strictEqual(m._vexilo_link_value(8), 0);
    assert.strictEqual(m._vexilo_divided_share(), 1);
    assert.deepStrictEqual([0, 1, 2].map(k => m._vexilo_divided_eye(k)), [330, 25, 50]);
    assert.strictEqual(m.UTF8ToString(m._vexilo_link_note()),
                       'division=1.5 is not a number from 0 to 1\ndivided-azimuth=x is not an integer');
  });
}

module.exports = {checkDividedView, dividedExport, decodedPngs};
