// The engine's pictures against the desktop's export: the named views, a sweep of views, and a
// redraw that fails as the desktop's does.
'use strict';

const assert = require('assert');
const {table, sweep} = require('../views.js');
const {fnv1a, native, figureNames, differingPixels, drawn, check} = require('./fixture.js');

function checkPictures(m) {
  const expected = native(table.map(row => row.view), false);
  let offset = 0;
  for (const row of table) {
    const bytes = row.view[8] * row.view[8] * 4;
    const want = expected.subarray(offset, offset + bytes);
    offset += bytes;
    check(`pixels of ${row.name}`, () => {
      const differing = differingPixels(drawn(m, row.view), want);
      assert.strictEqual(differing, 0, `${differing} pixels differ`);
      assert.ok(want.some((b, i) => i % 4 !== 3 && b !== 255), 'the desktop drew nothing');
    });
  }

  // Both builds take their sines from the engine's own, never from their C libraries, whose
  // last bits differ for some angles: a line's end that rounds the other way shows here.
  const views = sweep(30);
  const hashes = native(views, true).toString().trim().split('\n');
  check(`pixels of a sweep of ${views.length} views, every one the same`, () => {
    const differing = views.filter((view, i) => hashes[i] !== fnv1a(drawn(m, view)));
    assert.strictEqual(differing.length, 0,
                       `${differing.length} of ${views.length} views differ, the first ${differing[0]}`);
  });

  check('a screen of width 0 fails with the desktop\'s error and leaves the picture white', () => {
    const pixels = drawn(m, [0, 30, 45, 11, 0, 30, 0, 0, 16]);
    assert.strictEqual(m.UTF8ToString(m._vexilo_failure()), 'Floating point division by zero');
    assert.ok(pixels.every(b => b === 255));
    drawn(m, [0, 30, 45, 11, 10, 30, 0, 0, 16]);
    assert.strictEqual(m.UTF8ToString(m._vexilo_failure()), '');
  });

  check('the parallel view of an eye at the origin fails with the scene\'s message', () => {
    // The parallel view of an eye at the origin cannot be made.
    drawn(m, [0, 30, 45, 0, 10, 30, 1, 0, 16]);
    assert.strictEqual(m.UTF8ToString(m._vexilo_failure()),
                       'The parallel projection needs the eye away from the origin');
  });

  check('the figure list is the desktop\'s', () => {
    assert.deepStrictEqual(figureNames(m), ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field']);
  });
}

module.exports = {checkPictures};
