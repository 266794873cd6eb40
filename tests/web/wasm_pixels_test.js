// The browser build's pictures against the desktop's export, in node: the wasm module alone.
//   node --no-experimental-fetch wasm_pixels_test.js SITE_DIR NATIVE_PICTURES VEXILO
'use strict';

const assert = require('assert');
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {table, sweep} = require('./views.js');

const [siteDir, nativePictures, vexiloArg] = process.argv.slice(2);
const vexilo = path.resolve(vexiloArg);
const VexiloModule = require(path.resolve(siteDir, 'vexilo.js'));

function fnv1a(bytes) {
  let hash = 2166136261;
  for (let i = 0; i < bytes.length; ++i)
    hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

// The views' pictures as the desktop draws them; figure 5 is the model of modelFile.
function native(views, hashes, modelFile) {
  const input = views.map(v => v.join(' ')).join('\n') + '\n';
  const args = [...(hashes ? ['--hash'] : []), ...(modelFile ? ['--figure-file', modelFile] : [])];
  return execFileSync(nativePictures, args,
                      {input, maxBuffer: 1 << 30, stdio: ['pipe', 'pipe', 'ignore']});
}

// Hands a model file's name and bytes to the page's engine and opens it: the figure's index, or
// -1 and the reader's message.
function openModel(m, name, text) {
  const nameBytes = new TextEncoder().encode(name);
  const bytes = Buffer.from(text, 'latin1');
  m.HEAPU8.set(nameBytes, m._vexilo_model_name(nameBytes.length));
  const place = m._vexilo_model_text(bytes.length);
  assert.notStrictEqual(place, 0, 'no room for the model');
  m.HEAPU8.set(bytes, place);
  const index = m._vexilo_open_wire_frame();
  return {index, failure: m.UTF8ToString(m._vexilo_model_failure())};
}

function figureNames(m) {
  const names = [];
  for (let i = 0; i < m._vexilo_figure_count(); ++i)
    names.push(m.UTF8ToString(m._vexilo_figure_name(i)));
  return names;
}

function differingPixels(got, want) {
  let differing = 0;
  for (let i = 0; i < want.length; i += 4)
    if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] ||
        got[i + 3] !== want[i + 3])
      ++differing;
  return differing;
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
      const differing = differingPixels(drawn(m, row.view), want);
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
    assert.deepStrictEqual(figureNames(m), ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field']);
  });

  checkTraces(m);
  checkModels(m);

  process.exitCode = failures === 0 ? 0 : 1;
});

// The trace of segment K as the page's engine gives it, and as `vexilo --trace K` prints it for
// the same view, in the four formats. The pixels it counts are those of the picture drawn.
const FigureNames = ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field'];
const Formats = ['text', 'json', 'markdown', 'csv'];

function pageTrace(m, view, segment, format, own) {
  const [figure, az, el, dist, screen, toCamera, parallel, , size] = view;
  if (own !== undefined) {
    const bytes = new TextEncoder().encode(own);
    m.HEAPU8.set(bytes, m._vexilo_own_segment_room(bytes.length));
    assert.notStrictEqual(m._vexilo_set_own_segment(figure), 0, `the page takes no segment ${own}`);
  } else {
    m._vexilo_remove_own_segment();
    m._vexilo_choose_segment(segment);
  }
  m._vexilo_render(figure, az, el, dist, screen, toCamera, parallel, size);
  return m.UTF8ToString(m._vexilo_trace_text(Formats.indexOf(format)));
}

function commandLineTrace(view, segment, format, own) {
  const [figure, az, el, dist, screen, toCamera, parallel, , size] = view;
  const args = ['--trace', own !== undefined ? 'segment' : String(segment), '--format', format,
                '--figure', FigureNames[figure], '--azimuth', az, '--elevation', el,
                '--distance', dist, '--screen', screen, '--to-camera', toCamera,
                '--projection', parallel ? 'parallel' : 'perspective', '--size', size,
                ...(own !== undefined ? ['--segment', own] : [])];
  const traced = spawnSync(vexilo, args.map(String), {encoding: 'utf8'});
  assert.strictEqual(traced.status, 0, traced.stderr);
  return traced.stdout;
}

// Every number of the JSON, read back: the two builds' sines may part in the last bit.
function sameNumbers(got, want, where = '') {
  if (typeof want === 'number') {
    assert.ok(Math.abs(got - want) <= 1e-12 * Math.max(1, Math.abs(want)), `${where}: ${got} is not ${want}`);
  } else if (want !== null && typeof want === 'object') {
    assert.deepStrictEqual(Object.keys(got), Object.keys(want), where);
    for (const key of Object.keys(want))
      sameNumbers(got[key], want[key], `${where}.${key}`);
  } else {
    assert.strictEqual(got, want, where);
  }
}

function checkTraces(m) {
  const traces = [
    {name: 'the cube\'s first edge at its presets', view: [0, 30, 45, 11, 10, 30, 0, 0, 394], segment: 1},
    {name: 'an edge behind an eye inside the cube', view: [0, 30, 45, 1, 10, 30, 0, 0, 394], segment: 3},
    {name: 'an edge clipped at both ends', view: [0, 30, 45, 3, 10, 30, 0, 0, 394], segment: 3},
    {name: 'the cube in parallel', view: [0, 30, 45, 11, 10, 30, 1, 0, 394], segment: 7},
    {name: 'the football field on a larger picture', view: [4, 90, 30, 225, 5, 2, 0, 0, 788], segment: 40},
    {name: 'the football field in parallel', view: [4, 60, 20, 40, 5, 2, 1, 0, 600], segment: 5},
    {name: 'the surface from below', view: [3, 200, -60, 17, 10, 30, 0, 0, 394], segment: 100},
    {name: 'the sphere close up, dropped beyond two sides', view: [1, 30, 45, 2, 10, 30, 0, 0, 394], segment: 2},
    {name: 'a segment of one\'s own out of the view', view: [0, 30, 45, 11, 10, 30, 0, 0, 394], own: ' 0, 0, 0 , 3,0,0'},
    {name: 'a segment of one\'s own behind the eye', view: [2, 30, 45, 11, 10, 30, 0, 0, 394], own: '0,0,0,20,-40,30'},
  ];
  for (const {name, view, segment, own} of traces) {
    check(`the page's trace is the command line's: ${name}`, () => {
      for (const format of ['text', 'markdown', 'csv']) {
        const got = pageTrace(m, view, segment, format, own);
        assert.notStrictEqual(got, '', `no ${format} trace`);
        assert.strictEqual(got, commandLineTrace(view, segment, format, own), format);
      }
      const json = pageTrace(m, view, segment, 'json', own);
      sameNumbers(JSON.parse(json), JSON.parse(commandLineTrace(view, segment, 'json', own)));
    });
  }
  m._vexilo_remove_own_segment();
  m._vexilo_choose_segment(0);

  check('a segment beyond the figure\'s is traced as none, and the count is the command line\'s', () => {
    m._vexilo_choose_segment(13);
    m._vexilo_render(0, 30, 45, 11, 10, 30, 0, 394);
    assert.strictEqual(m.UTF8ToString(m._vexilo_trace_text(0)), '');
    assert.deepStrictEqual([0, 2, 3].map(k => m._vexilo_trace_value(k)), [13, 12, 0]);
    const traced = spawnSync(vexilo, ['--trace', '13'], {encoding: 'utf8'});
    assert.strictEqual(traced.status, 2);
    assert.ok(traced.stderr.includes('has 12 segments'), traced.stderr);
    m._vexilo_choose_segment(0);
  });

  check('stepping goes through the segments as the window does and stops at their ends', () => {
    const stepped = [];
    m._vexilo_choose_segment(0);
    m._vexilo_render(0, 30, 45, 11, 10, 30, 0, 394);
    for (const step of [-1, 1, -1, -1]) {
      m._vexilo_choose_segment(m._vexilo_stepped_segment(step));
      m._vexilo_render(0, 30, 45, 11, 10, 30, 0, 394);
      stepped.push(m._vexilo_trace_value(0));
    }
    assert.deepStrictEqual(stepped, [12, 12, 11, 10]);
    m._vexilo_choose_segment(0);
  });

  check('a text that is not six finite numbers is no segment of one\'s own', () => {
    for (const text of ['1,2,3,4,5', '1,2,3,4,5,6,7', '1,2,nan,4,5,6', '1,2,1e999,4,5,6', '', '1;2;3;4;5;6']) {
      const bytes = new TextEncoder().encode(text);
      m.HEAPU8.set(bytes, m._vexilo_own_segment_room(bytes.length));
      assert.strictEqual(m._vexilo_set_own_segment(0), 0, text);
      assert.strictEqual(m.UTF8ToString(m._vexilo_own_segment()), '', text);
    }
  });
}

// A model of the user's own (a box of lines and a face across it), and then the same file changed.
const boxModel = fs.readFileSync(path.join(__dirname, 'box.obj'), 'latin1');
const changedModel = `v 0 0 0
v 1 0.5 0
v 0.25 1 0.75
f 1 2 3
l 3 1
`;

// Each a model file that the reader refuses, for the message that the export gives too.
const badModels = [
  {name: 'a coordinate that is no number', text: 'v 0 0 0\nv 1 0,5 0\nl 1 2\n'},
  {name: 'a hexadecimal coordinate', text: 'v 0 0 0\nv 0x1 0 0\nl 1 2\n'},
  {name: 'a coordinate too large', text: 'v 0 0 0\nv 1e999 0 0\nl 1 2\n'},
  {name: 'a corner beyond the vertices', text: 'v 0 0 0\nv 1 0 0\nf 1 2 3\n'},
  {name: 'no edge', text: 'v 0 0 0\nv 1 0 0\n'},
  {name: 'an empty file', text: ''},
  {name: 'no text', text: 'v 0 0 0\n\x00\x01\x02'},
  {name: 'the most negative corner index', text: 'v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nf 1 2 -9223372036854775808\n'},
  {name: 'a word too long to quote whole', text: `v 0 0 0\nv 1 ${'x'.repeat(100)} 0\nl 1 2\n`},
];

function modelViews() {
  const at = [5, 30, 45, 11, 10, 30];
  return [
    {name: 'at the cube\'s presets', view: [...at, 0, 0, 394]},
    {name: 'in parallel', view: [...at, 1, 0, 394]},
    {name: 'from the observer', view: [...at, 0, 1, 394]},
    {name: 'with the eye inside', view: [5, 120, 10, 1, 10, 30, 0, 0, 394]},
    {name: 'four times larger', view: [...at, 0, 0, 1576]},
  ];
}

function checkModels(m) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vexilo-model-'));
  try {
    const file = path.join(folder, 'box.obj');
    for (const [stage, text] of [['box.obj', boxModel], ['box.obj read again, changed', changedModel]]) {
      fs.writeFileSync(file, text, 'latin1');
      const opened = openModel(m, 'box.obj', text);
      check(`${stage} is the sixth figure of the list`, () => {
        assert.strictEqual(opened.failure, '');
        assert.strictEqual(opened.index, 5);
        assert.deepStrictEqual(figureNames(m).slice(5), ['box.obj']);
        for (let k = 0; k < 5; ++k)
          assert.strictEqual(m._vexilo_figure_preset(5, k), m._vexilo_figure_preset(0, k));
      });
      const views = modelViews();
      const expected = native(views.map(v => v.view), false, file);
      let offset = 0;
      for (const {name, view} of views) {
        const want = expected.subarray(offset, offset + view[8] * view[8] * 4);
        offset += want.length;
        check(`pixels of ${stage} ${name}`, () => {
          const differing = differingPixels(drawn(m, view), want);
          assert.strictEqual(differing, 0, `${differing} pixels differ`);
          assert.ok(want.some((b, i) => i % 4 !== 3 && b !== 255), 'the desktop drew nothing');
        });
      }
    }

    for (const bad of badModels) {
      check(`a model file with ${bad.name} is refused with the export's message`, () => {
        fs.writeFileSync(path.join(folder, 'bad.obj'), bad.text, 'latin1');
        const exported = spawnSync(vexilo, ['-o', 'bad.png', '--figure-file', 'bad.obj'],
                                   {cwd: folder, encoding: 'utf8'});
        assert.strictEqual(exported.status, 1);
        const message = exported.stderr.trim().replace(/^vexilo: /, '');
        const before = figureNames(m);
        const opened = openModel(m, 'bad.obj', bad.text);
        assert.strictEqual(opened.index, -1);
        assert.strictEqual(opened.failure, message);
        assert.deepStrictEqual(figureNames(m), before);
      });
    }

    check('a model file larger than the page can hold is refused before it is read, with its size', () => {
      for (const [bytes, size] of [[512 * 2 ** 20 + 1, '513 MiB'], [2 ** 31, '2048 MiB']]) {
        const nameBytes = new TextEncoder().encode('huge.obj');
        m.HEAPU8.set(nameBytes, m._vexilo_model_name(nameBytes.length));
        assert.strictEqual(m._vexilo_model_text(bytes), 0);
        assert.strictEqual(m._vexilo_open_wire_frame(), -1);
        assert.strictEqual(m.UTF8ToString(m._vexilo_model_failure()),
                           `huge.obj: ${size} is more than the page can hold (512 MiB); ` +
                           'the desktop program opens models up to 1024 MiB');
      }
    });

    check('a model written by the page is refused where an edge names no vertex or a vertex lies outside the cube', () => {
      const before = figureNames(m);
      for (const [vertices, edges] of [[[0, 0, 0, 1, 1, 1], [0, 2]], [[0, 0, 0, 2, 0, 0], [0, 1]],
                                       [[0, 0, 0, NaN, 0, 0], [0, 1]], [[0, 0, 0], []]]) {
        const nameBytes = new TextEncoder().encode('written.obj');
        m.HEAPU8.set(nameBytes, m._vexilo_model_name(nameBytes.length));
        assert.strictEqual(m._vexilo_wire_frame_room(vertices.length / 3, edges.length / 2), 0);
        new Float64Array(m.HEAPU8.buffer, m._vexilo_wire_frame_vertices(), vertices.length).set(vertices);
        new Uint32Array(m.HEAPU8.buffer, m._vexilo_wire_frame_edges(), edges.length).set(edges);
        assert.strictEqual(m._vexilo_add_wire_frame(), -1);
        assert.strictEqual(m.UTF8ToString(m._vexilo_model_failure()), 'written.obj: cannot be read as a model');
      }
      assert.deepStrictEqual(figureNames(m), before);
    });
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }

  // Last, for the memory a picture took stays the engine's.
  check('a model that memory cannot hold beside a large picture is refused naming the file', () => {
    const before = figureNames(m);
    drawn(m, [0, 30, 45, 11, 10, 30, 0, 1, 20000]); // 1.6 GB of pixels
    const nameBytes = new TextEncoder().encode('large.obj');
    m.HEAPU8.set(nameBytes, m._vexilo_model_name(nameBytes.length));
    assert.strictEqual(m._vexilo_check_model_size(300 * 2 ** 20), 0);
    assert.strictEqual(m._vexilo_wire_frame_room(20e6, 10e6), -1);
    assert.strictEqual(m.UTF8ToString(m._vexilo_model_failure()),
                       'large.obj: the page\'s memory ran out while it was read (300 MiB)');
    assert.deepStrictEqual(figureNames(m), before);
  });
}
