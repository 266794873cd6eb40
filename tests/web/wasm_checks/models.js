// Models of the user's own in the page's engine, read and refused as the desktop reads them.
'use strict';

const assert = require('assert');
const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {vexilo, native, openModel, figureNames, differingPixels, drawn, check} = require('./fixture.js');

// A model of the user's own (a box of lines and a face across it), and then the same file changed.
const boxModel = fs.readFileSync(path.join(__dirname, '..', 'box.obj'), 'latin1');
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

module.exports = {checkModels};
