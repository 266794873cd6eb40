// Save Animation in the page's engine against the export's GIF.
'use strict';

const assert = require('assert');
const {spawnSync} = require('child_process');
const {vexilo, check, FigureNames} = require('./fixture.js');

// Save Animation against the export's GIF, byte for byte: the rotation at the preset speed and
// on both axes, a swing of the elevation alone in parallel, a rotation close up whose frames
// land partly outside a smaller picture, and a formula's surface.
function pageGif(m, view, speeds, size) {
  const count = m._vexilo_gif_begin(...view, ...speeds, size);
  const parts = [];
  for (let k = 0; k < count; ++k) {
    const bytes = m._vexilo_gif_next();
    if (bytes === 0)
      return {failure: m.UTF8ToString(m._vexilo_gif_failure())};
    parts.push(Buffer.from(m.HEAPU8.slice(bytes, bytes + m._vexilo_gif_length())));
  }
  return {bytes: Buffer.concat(parts), count};
}

function exportedGif(args) {
  return spawnSync(vexilo, ['-o', '-', '--format', 'gif', ...args], {maxBuffer: 1 << 28});
}

function checkAnimations(m) {
  const rows = [
    {name: 'the cube turning at the preset speed', view: [0, 30, 45, 11, 10, 30, 0], speeds: [0, 0], size: 394},
    {name: 'the surface on both axes', view: [3, 30, 45, 17, 10, 30, 0], speeds: [7, 3], size: 394},
    {name: 'the football field swinging in parallel', view: [4, 90, 30, 225, 5, 2, 1], speeds: [0, 10], size: 394},
    {name: 'the sphere close up, partly outside', view: [1, 10, -20, 3, 10, 30, 0], speeds: [10, 0], size: 200},
  ];
  for (const {name, view, speeds, size} of rows) {
    check(`Save Animation of ${name} is the export's GIF, byte for byte`, () => {
      const [figure, azimuth, elevation, distance, screen, toCamera, parallel] = view;
      const exported = exportedGif(['--figure', FigureNames[figure], '--azimuth', azimuth, '--elevation', elevation,
                                    '--distance', distance, '--screen', screen, '--to-camera', toCamera,
                                    '--projection', parallel ? 'parallel' : 'perspective',
                                    '--azimuth-speed', speeds[0], '--elevation-speed', speeds[1],
                                    '--size', size].map(String));
      assert.strictEqual(exported.status, 0, exported.stderr.toString());
      const page = pageGif(m, view, speeds, size);
      assert.strictEqual(page.failure, undefined, page.failure);
      assert.ok(page.count > 1);
      assert.ok(page.bytes.equals(exported.stdout),
                `${page.bytes.length} bytes against the export's ${exported.stdout.length}`);
    });
  }

  check('Save Animation of a formula\'s surface is the export\'s GIF', () => {
    const index = m.ccall('vexilo_formula_figure', 'number', ['string', 'string', 'number'], ['x * y', '2', 12]);
    const exported = exportedGif(['--formula', 'x * y', '--grid', '12', '--azimuth-speed', '10']);
    assert.strictEqual(exported.status, 0, exported.stderr.toString());
    assert.ok(pageGif(m, [index, 30, 45, 11, 10, 30, 0], [10, 0], 394).bytes.equals(exported.stdout));
  });

  check('Save Animation with a screen of width 0 fails with the export\'s reason', () => {
    const exported = exportedGif(['--screen', '0']);
    assert.notStrictEqual(exported.status, 0);
    const page = pageGif(m, [0, 30, 45, 11, 0, 30, 0], [0, 0], 394);
    assert.ok(page.failure !== undefined && page.failure !== '');
    assert.ok(exported.stderr.toString().trim().endsWith(page.failure.split('\r').pop()),
              `the page says "${page.failure}", the export "${exported.stderr}"`);
    assert.strictEqual(m._vexilo_gif_next(), 0, 'a failed animation goes no further');
  });
}

module.exports = {checkAnimations};
