// The browser build's redraw of each figure at its presets, 394 x 394, in node: the median of
// several rounds, in microseconds, one line per figure ("Cube 11.2").
//   node --no-experimental-fetch bench/web_redraw.js SITE_DIR
'use strict';

const path = require('path');
const VexiloModule = require(path.resolve(process.argv[2], 'vexilo.js'));

VexiloModule().then(m => {
  for (let figure = 0; figure < m._vexilo_figure_count(); ++figure) {
    const preset = [0, 1, 2, 3, 4].map(k => m._vexilo_figure_preset(figure, k));
    const redraw = () => m._vexilo_render(figure, ...preset, 0, 394);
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
    const name = m.UTF8ToString(m._vexilo_figure_name(figure)).replace(/ /g, '');
    console.log(`${name} ${rounds[rounds.length >> 1].toFixed(2)}`);
  }
});
