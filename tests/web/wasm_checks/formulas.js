// Formulas' surfaces in the page's engine, against the desktop's.
'use strict';

const assert = require('assert');
const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {vexilo, VexiloModule, native, figureNames, differingPixels, drawn, check} = require('./fixture.js');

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

module.exports = {checkFormulas};
