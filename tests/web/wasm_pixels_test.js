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

// The views' pictures as the desktop draws them; figure 5 is the model of modelFile, or the
// surface of formula = [expression, range, grid].
function native(views, hashes, modelFile, formula) {
  const input = views.map(v => v.join(' ')).join('\n') + '\n';
  const args = [...(hashes ? ['--hash'] : []), ...(modelFile ? ['--figure-file', modelFile] : []),
                ...(formula ? ['--formula', formula[0], formula[1], String(formula[2])] : [])];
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

// Hands the engine the glyphs of the observer's words on a width x height picture, as the page
// fetches them.
// A size past those the site ships has no file, and its words stay out, as in the page.
function loadGlyphs(m, width, height) {
  const file = path.join(siteDir, 'glyphs', `${m._vexilo_label_size(width, height)}.bin`);
  if (!fs.existsSync(file))
    return 0;
  const bytes = fs.readFileSync(file);
  m.HEAPU8.set(bytes, m._vexilo_glyph_bytes(bytes.length));
  return m._vexilo_load_glyphs();
}

function drawn(m, view) {
  const [figure, az, el, dist, screen, toCamera, parallel, observer, size] = view;
  let pointer;
  if (observer) {
    loadGlyphs(m, size, size);
    m._vexilo_observer_start(figure, az, el, dist, screen, toCamera, parallel);
    pointer = m._vexilo_render_observer(figure, az, el, dist, screen, toCamera, parallel, size,
                                        size, 1);
  } else {
    pointer = m._vexilo_render(figure, az, el, dist, screen, toCamera, parallel, size);
  }
  return m.HEAPU8.subarray(pointer, pointer + size * size * 4);
}

let failures = 0;
// A test that returns a promise is told once it settles; the run waits for all of them.
const pending = [];
function check(name, test) {
  const pass = () => console.log(`ok   ${name}`);
  const fail = error => {
    ++failures;
    console.log(`FAIL ${name}: ${error.message}`);
  };
  try {
    const result = test();
    if (result instanceof Promise)
      pending.push(result.then(pass, fail));
    else
      pass();
  } catch (error) {
    fail(error);
  }
}

VexiloModule().then(async m => {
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

  checkDividedView(m);
  checkWords();
  checkModels(m);
  await checkFormulas(m);
  await Promise.all(pending);
  checkAnimations(m);

  check('glyphs that end too soon are refused, and those of a size are taken whole', () => {
    const bytes = fs.readFileSync(path.join(siteDir, 'glyphs', '20.bin'));
    for (const cut of [bytes.subarray(0, bytes.length - 1), Buffer.concat([bytes, Buffer.from([0])])]) {
      m.HEAPU8.set(cut, m._vexilo_glyph_bytes(cut.length));
      assert.strictEqual(m._vexilo_load_glyphs(), -1);
    }
    m.HEAPU8.set(bytes, m._vexilo_glyph_bytes(bytes.length));
    assert.strictEqual(m._vexilo_load_glyphs(), 20);
  });

  process.exitCode = failures === 0 ? 0 : 1;
});

// After the Division as the export draws it without words, at the share given and from the
// camera given: each a scene (figure, five values, parallel), a share, a camera (azimuth,
// elevation, distance) and a width and height.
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
    '-o', file, '--view', 'divided', '--no-labels', '--size', view.size.join('x'),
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

// Surfaces of formulas, each the first figure of the user's own in a module of its own: smooth,
// with points where the formula has no value (where the pen is lifted), with infinities, with a
// range and a grid of their own.
const formulas = [
  {name: 'a saddle of sines', formula: ['sin(x) * cos(y)', '2', 40]},
  {name: 'a hemisphere with no value outside it', formula: ['sqrt(1 - x^2 - y^2)', '1.5', 61]},
  {name: 'a surface that is infinite on the axes', formula: ['1 / (x * y)', '2', 40]},
  {name: 'a coarse saddle over a wide range', formula: ['x^2 - y^2', '7.5', 9]},
  {name: 'the finest grid', formula: ['exp(-(x^2 + y^2)) * cos(3 * x)', '2', 400]},
];

async function checkFormulas(m) {
  const views = [
    {name: 'at the cube\'s presets', view: [5, 30, 45, 11, 10, 30, 0, 0, 394]},
    {name: 'in parallel, larger', view: [5, 120, 20, 11, 10, 30, 1, 0, 788]},
    {name: 'from the observer', view: [5, 30, 45, 11, 10, 30, 0, 1, 394]},
  ];
  for (const {name, formula} of formulas) {
    const own = await VexiloModule();
    const index = own.ccall('vexilo_formula_figure', 'number', ['string', 'string', 'number'], formula);
    check(`the formula of ${name} is the sixth figure, named as the export names it`, () => {
      assert.strictEqual(own.UTF8ToString(own._vexilo_formula_failure()), '');
      assert.strictEqual(index, 5);
      const [expression, range, grid] = formula;
      const named = Number(range) === 2 && grid === 40 ? expression
        : `${expression} (range ${Number(range)}, grid ${grid})`;
      assert.strictEqual(own.UTF8ToString(own._vexilo_figure_name(5)), named);
    });
    const expected = native(views.map(v => v.view), false, undefined, formula);
    let offset = 0;
    for (const {name: viewName, view} of views) {
      const want = expected.subarray(offset, offset + view[8] * view[8] * 4);
      offset += want.length;
      check(`pixels of the formula of ${name} ${viewName}`, () => {
        const differing = differingPixels(drawn(own, view), want);
        assert.strictEqual(differing, 0, `${differing} pixels differ`);
        assert.ok(want.some((b, i) => i % 4 !== 3 && b !== 255), 'the desktop drew nothing');
      });
    }
  }

  // Each refused by the page with the message that the export gives for it, which the export
  // follows with the formula over a caret where the parser names a place.
  const refused = [
    {name: 'a missing parenthesis', formula: ['sin(x', '2', 40]},
    {name: 'an unknown name', formula: ['sin(z) + x', '2', 40]},
    {name: 'two values', formula: ['x, y', '2', 40]},
    {name: 'an operator at the end', formula: ['x +', '2', 40]},
    {name: 'no finite value anywhere', formula: ['1 / 0', '2', 40]},
  ];
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vexilo-formula-'));
  try {
    for (const {name, formula} of refused) {
      check(`a formula with ${name} is refused with the export's message`, () => {
        const [expression, range, grid] = formula;
        const exported = spawnSync(vexilo, ['-o', 'bad.png', '--formula', expression, '--range', range,
                                            '--grid', String(grid)], {cwd: folder, encoding: 'utf8'});
        assert.notStrictEqual(exported.status, 0);
        const before = figureNames(m);
        assert.strictEqual(m.ccall('vexilo_formula_figure', 'number', ['string', 'string', 'number'], formula), -1);
        const failure = m.UTF8ToString(m._vexilo_formula_failure());
        const caret = m.UTF8ToString(m._vexilo_formula_caret());
        const told = exported.stderr.split('\n\n')[0].replace(/^vexilo: /, '').trimEnd();
        const indented = caret.split('\n').filter(Boolean).map(line => `\n  ${line}`).join('');
        assert.ok([`The formula "${expression}" does not parse: ${failure}${indented}`, failure].includes(told),
                  `the page says "${failure}", the export "${told}"`);
        assert.deepStrictEqual(figureNames(m), before);
      });
    }
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }

  // Where the export refuses a range or grid, so does the page.
  for (const [rangeText, grid] of [['0', 40], ['-1', 40], ['abc', 40], [' 2', 40], ['+2', 40], ['1e999', 40],
                                   ['inf', 40], ['2', 1], ['2', 401]]) {
    check(`the range ${JSON.stringify(rangeText)} with the grid ${grid} is refused as the export refuses it`, () => {
      const exported = spawnSync(vexilo, ['-o', '-', '--format', 'png', '--formula', 'x', `--range=${rangeText}`,
                                          '--grid', String(grid)], {encoding: 'utf8'});
      assert.strictEqual(exported.status, 2);
      assert.strictEqual(m.ccall('vexilo_formula_figure', 'number', ['string', 'string', 'number'],
                                 ['x', rangeText, grid]), -1);
      assert.match(m.UTF8ToString(m._vexilo_formula_failure()), /^The (range|grid) must/);
    });
  }
}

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

const FigureNames = ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field'];
