// The segment followed in the page's engine, traced as `vexilo --trace` traces it.
'use strict';

const assert = require('assert');
const {spawnSync} = require('child_process');
const {vexilo, drawn, check, FigureNames} = require('./fixture.js');

// The trace of segment K as the page's engine gives it, and as `vexilo --trace K` prints it for
// the same view, in the four formats. The pixels it counts are those of the picture drawn.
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

module.exports = {checkTraces};
