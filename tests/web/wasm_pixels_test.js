// The browser build's pictures against the desktop's export, in node: the wasm module alone.
//   node --no-experimental-fetch wasm_pixels_test.js SITE_DIR NATIVE_PICTURES
'use strict';

const assert = require('assert');
const {execFileSync} = require('child_process');
const path = require('path');
const {table, sweep} = require('./views.js');

const [siteDir, nativePictures] = process.argv.slice(2);
const VexiloModule = require(path.resolve(siteDir, 'vexilo.js'));

function fnv1a(bytes) {
  let hash = 2166136261;
  for (let i = 0; i < bytes.length; ++i)
    hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

function native(views, hashes) {
  const input = views.map(v => v.join(' ')).join('\n') + '\n';
  return execFileSync(nativePictures, hashes ? ['--hash'] : [],
                      {input, maxBuffer: 1 << 30, stdio: ['pipe', 'pipe', 'ignore']});
}

function drawn(m, view) {
  const [figure, az, el, dist, screen, toCamera, parallel, observer, size] = view;
  let pointer;
  if (observer) {
    m._vexilo_observer_start(figure, az, el, dist, screen, toCamera, parallel);
    pointer = m._vexilo_render_observer(figure, az, el, dist, screen, toCamera, parallel, size,
                                        size, 1);
  } else {
    pointer = m._vexilo_render(figure, az, el, dist, screen, toCamera, parallel, size);
  }
  return m.HEAPU8.subarray(pointer, pointer + size * size * 4);
}

let failures = 0;
function check(name, test) {
  try {
    test();
    console.log(`ok   ${name}`);
  } catch (error) {
    ++failures;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

VexiloModule().then(m => {
  const expected = native(table.map(row => row.view), false);
  let offset = 0;
  for (const row of table) {
    const bytes = row.view[8] * row.view[8] * 4;
    const want = expected.subarray(offset, offset + bytes);
    offset += bytes;
    check(`pixels of ${row.name}`, () => {
      const got = drawn(m, row.view);
      let differing = 0;
      for (let i = 0; i < bytes; i += 4)
        if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] ||
            got[i + 3] !== want[i + 3])
          ++differing;
      assert.strictEqual(differing, 0, `${differing} pixels differ`);
      assert.ok(want.some((b, i) => i % 4 !== 3 && b !== 255), 'the desktop drew nothing');
    });
  }

  // Sine and cosine come from the C library of each build, and the two differ in the last bit
  // for some arguments (31 of the whole degrees from -90 to 359): a view of the sweep may then
  // differ where a line's end rounds the other way. A fault of the engine's own shows in most
  // views; the named views above must match exactly.
  const views = sweep(30);
  const hashes = native(views, true).toString().trim().split('\n');
  check(`pixels of a sweep of ${views.length} views, all but a few the same`, () => {
    const differing = views.filter((view, i) => hashes[i] !== fnv1a(drawn(m, view)));
    console.log(`     ${differing.length} of ${views.length} views differ`);
    assert.ok(differing.length * 100 <= views.length, `${differing.length} views differ`);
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
    const names = [];
    for (let i = 0; i < m._vexilo_figure_count(); ++i)
      names.push(m.UTF8ToString(m._vexilo_figure_name(i)));
    assert.deepStrictEqual(names, ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field']);
  });

  process.exitCode = failures === 0 ? 0 : 1;
});
