// The browser build's redraw of each figure at its presets, 394 x 394, in node: the median of
// several rounds, in microseconds, one line per figure ("Cube 11.2"); then After the Division of
// each at the same size, halfway through its sweep, as Play redraws it ("Divided/Cube 40.1").
//   node --no-experimental-fetch bench/web_redraw.js SITE_DIR
'use strict';

const path = require('path');
const VexiloModule = require(path.resolve(process.argv[2], 'vexilo.js'));

function median(redraw) {
  for (let i = 0; i < 200; ++i)
    redraw(); // warm: the engine's tiers compile the hot code first
  const rounds = [];
  for (let round = 0; round < 15; ++round) {
    const count = 200;
    const start = process.hrtime.bigint();
    for (let i = 0; i < count; ++i)
      redraw();
    rounds.push(Number(process.hrtime.bigint() - start) / 1000 / count);
  }
  rounds.sort((a, b) => a - b);
  return rounds[rounds.length >> 1].toFixed(2);
}

VexiloModule().then(m => {
  const figures = [...Array(m._vexilo_figure_count()).keys()].map(figure => ({
    name: m.UTF8ToString(m._vexilo_figure_name(figure)).replace(/ /g, ''),
    scene: [figure, ...[0, 1, 2, 3, 4].map(k => m._vexilo_figure_preset(figure, k)), 0],
  }));
  for (const {name, scene} of figures)
    console.log(`${name} ${median(() => m._vexilo_render(...scene, 394))}`);
  m._vexilo_divided_reset();
  m._vexilo_divided_set_share(0.5);
  for (const {name, scene} of figures)
    console.log(`Divided/${name} ${median(() => m._vexilo_render_divided(...scene, 394, 394, -1))}`);
});
